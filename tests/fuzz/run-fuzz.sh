#!/usr/bin/env bash
# Runs one fuzz target for a bounded time from its seed corpus, under a memory limit.
# usage: run-fuzz.sh SOURCE_DIR FUZZER CORPUS_DIR TARGET SECONDS
set -euo pipefail
[ "$#" -eq 5 ] || { echo "usage: $0 SOURCE_DIR FUZZER CORPUS_DIR TARGET SECONDS" >&2; exit 2; }
src="$1"; fuzzer="$2"; corpus="$3"; target="$4"; seconds="$5"
mkdir -p "$corpus"
case "$target" in
  rtf) cp "$src"/tests/data/rtf/*.rtf "$corpus/" ;;
  catalogue) cp "$src/data/Labels.xml" "$src"/tests/fuzz/seeds/catalogue/* "$corpus/" ;;
  layout) cp "$src"/data/etc/*.lyt "$corpus/" ;;
  settings) cp "$src"/tests/fuzz/seeds/settings/* "$corpus/" ;;
  registry) cp "$src"/tests/fuzz/seeds/registry/* "$corpus/" ;;
  *) echo "no such fuzz target: $target" >&2; exit 2 ;;
esac
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1"
export LSAN_OPTIONS="suppressions=$src/tests/fuzz/lsan.supp:print_suppressions=0"
"$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1536 -max_len=262144 \
  -print_final_stats=1 "$corpus" 2>&1 | tail -n 25
exit "${PIPESTATUS[0]}"
