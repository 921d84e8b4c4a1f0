#!/usr/bin/env bash
# Builds the fuzz targets with clang, or runs one of them for a bounded time
# from its seed corpus, under a memory limit.
# usage: run-fuzz.sh build SOURCE_DIR BUILD_DIR
#        run-fuzz.sh run SOURCE_DIR BUILD_DIR TARGET SECONDS
set -euo pipefail
action="$1"; src="$2"; build="$3"
case "$action" in
  build)
    cxx="$(command -v clang++-14 || command -v clang++ || true)"
    [ -n "$cxx" ] || { echo "clang++ not found: the fuzz targets need clang and libclang-rt" >&2; exit 1; }
    # A folder configured by another generator is started afresh.
    if [ -f "$build/CMakeCache.txt" ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$build/CMakeCache.txt"; then
      rm -rf "$build"
    fi
    cmake -S "$src/tests/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DSTELVAN_WERROR=ON >/dev/null
    cmake --build "$build" --parallel "$(nproc)" >"$build/build.log" 2>&1 || { tail -n 60 "$build/build.log" >&2; exit 1; }
    ;;
  run)
    target="$4"; seconds="$5"
    corpus="$build/corpus-$target"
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
    "$build/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1536 -max_len=262144 \
      -print_final_stats=1 "$corpus" 2>&1 | tail -n 25
    exit "${PIPESTATUS[0]}"
    ;;
  *)
    echo "usage: $0 build SOURCE_DIR BUILD_DIR | run SOURCE_DIR BUILD_DIR TARGET SECONDS" >&2
    exit 2
    ;;
esac
