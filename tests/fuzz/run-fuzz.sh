#!/usr/bin/env bash
# Builds the RTF reader's fuzz target with clang and runs it for a bounded time.
# usage: run-fuzz.sh SOURCE_DIR BUILD_DIR SECONDS
set -euo pipefail
src="$1"; build="$2"; seconds="$3"
cxx="$(command -v clang++-14 || command -v clang++ || true)"
[ -n "$cxx" ] || { echo "clang++ not found: the fuzz target needs clang and libclang-rt" >&2; exit 1; }
cmake -S "$src/tests/fuzz" -B "$build" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" >/dev/null
mkdir -p "$build/corpus"
cp "$src"/tests/data/rtf/*.rtf "$build/corpus/"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1"
export LSAN_OPTIONS="suppressions=$src/tests/fuzz/lsan.supp:print_suppressions=0"
"$build/rtf_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
  "$build/corpus" 2>&1 | tail -n 25
exit "${PIPESTATUS[0]}"
