#!/usr/bin/env bash
# Starts the print service when it is not running and adds a CUPS-PDF queue for the tests that is set
# to A4 and whose driver reports 1/4-inch margins on every paper, as many office printers do: a job that
# lands right there lands right anywhere. Run as root. usage: cups-test-queue.sh QUEUE
set -euo pipefail
queue="$1"
command -v cupsd >/dev/null || { echo "cupsd not found (Debian's cups package)" >&2; exit 1; }
original=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -f "$original" ] || { echo "$original not found (Debian's printer-driver-cups-pdf)" >&2; exit 1; }
if ! lpstat -r 2>/dev/null | grep -q "is running"; then
  cupsd
  for _ in $(seq 100); do
    lpstat -r 2>/dev/null | grep -q "is running" && break
    sleep 0.1
  done
fi
ppd="$(mktemp --suffix=.ppd)"
trap 'rm -f "$ppd"' EXIT
# Every paper's imageable area 18 pt in from each edge.
awk '/^\*ImageableArea / {
       match($0, /"[^"]*"/); split(substr($0, RSTART + 1, RLENGTH - 2), a, " ");
       printf "%s\"18 18 %g %g\"\n", substr($0, 1, RSTART - 1), a[3] - 18, a[4] - 18; next }
     { print }' "$original" > "$ppd"
lpadmin -p "$queue" -E -v cups-pdf:/ -P "$ppd" -o PageSize=A4 2>/dev/null
cupsenable "$queue"
cupsaccept "$queue"
echo "$queue"
