#!/usr/bin/env bash
# Pictures of the demo for a person to look at, at 96 and 144 dpi, taken on a
# virtual X display: each list kind's panel, the grid with a found row, the
# preview. usage: tools/screenshots.sh [OUT_DIR] [DEMO_BINARY]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$here/build/screenshots}"
demo="${2:-$here/build/bin/stelvan-demo}"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT

# At 96 and 144 dpi on a large screen, at 96 dpi on the smallest screen a front desk has (720p), and at
# 144 dpi on a 1600x1000 laptop screen (1067x667 logical pixels: the view scrolls there).
for run in 96:1920x1200 144:1920x1200 96:1280x720 144:1600x1000; do
  dpi="${run%%:*}"
  screen="${run#*:}"
  folder="$out/$dpi"
  [ "$screen" = 1920x1200 ] || folder="$out/$screen"
  [ "$run" = 144:1600x1000 ] && folder="$out/144-1600x1000"
  mkdir -p "$folder"
  # The demo's own copy of the application folder and sample practice live in this throw-away home.
  env -u XDG_DATA_HOME HOME="$home" QT_QPA_PLATFORM=xcb QT_FONT_DPI="$dpi" \
    xvfb-run -a -s "-screen 0 ${screen}x24 -dpi $dpi" \
    "$demo" --screenshots "$folder"
done
