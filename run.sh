#!/usr/bin/env bash
# One entry point for people and CI: installs what is missing, builds, then
# opens the demo host or runs every test.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$here/build"

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  libqt6sql6-sqlite libqt6sql6-psql libgl1-mesa-dev
  libpugixml-dev libxlsxwriter-dev libzint-dev libharfbuzz-dev libdeflate-dev zbar-tools
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation fonts-dejavu-core fonts-droid-fallback fonts-urw-base35 xvfb xauth poppler-utils qpdf mupdf-tools unzip lintian desktop-file-utils appstream clang-format-14
  postgresql
  cups printer-driver-cups-pdf libcups2-dev
  clang-14 libclang-rt-14-dev
)

# The programs exports are checked in, and the packages' hardening check, without what they merely
# recommend.
lean_packages=(libreoffice-writer-nogui libreoffice-calc-nogui chromium devscripts)

# Each phase of a run is timed, and the times are the run's last lines, so a slow step shows.
phase_names=()
phase_seconds=()
phase_started=$SECONDS
phase_current=""
phase() {
  if [ -n "$phase_current" ]; then
    phase_names+=("$phase_current")
    phase_seconds+=($((SECONDS - phase_started)))
  fi
  phase_current="$1"
  phase_started=$SECONDS
}
phase_report() {
  phase ""
  [ "${#phase_names[@]}" -gt 0 ] || return 0
  echo "Time per phase:"
  local i
  for i in "${!phase_names[@]}"; do
    printf '  %-32s %4d s\n' "${phase_names[$i]}" "${phase_seconds[$i]}"
  done
  printf '  %-32s %4d s\n' "in all" "$SECONDS"
}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  local lean=()
  for p in "${lean_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || lean+=("$p")
  done
  if [ "${#missing[@]}" -gt 0 ] || [ "${#lean[@]}" -gt 0 ]; then
    echo "Installing: ${missing[*]} ${lean[*]}"
    as_root apt-get update -qq
  fi
  if [ "${#missing[@]}" -gt 0 ]; then
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  fi
  if [ "${#lean[@]}" -gt 0 ]; then
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${lean[@]}"
  fi
}

configure_and_build() {
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${STELVAN_CMAKE_ARGS:-}
  elif [ -n "${STELVAN_CMAKE_ARGS:-}" ]; then
    cmake -B "$build" ${STELVAN_CMAKE_ARGS} >/dev/null
  fi
  cmake --build "$build" --parallel "$(nproc)"
}

cmd="${1:-}"
case "$cmd" in
  demo)
    install_missing
    configure_and_build
    exec "$build/bin/stelvan-demo"
    ;;
  test)
    trap phase_report EXIT
    phase "packages"
    install_missing
    # A new warning fails the run, and so does a file off the house format.
    export STELVAN_CMAKE_ARGS="-DSTELVAN_WERROR=ON -DSTELVAN_LINE_TABLES_ONLY=ON -DSTELVAN_UNITY_BUILD=ON"
    phase "format check"
    "$here/tools/check-format.sh"
    phase "build (gcc)"
    configure_and_build
    phase "test servers and queues"
    export QT_QPA_PLATFORM=offscreen
    # Every database test runs on PostgreSQL too: a private server for this run only. Its folder is
    # under /tmp, which the server's account can always enter, wherever the checkout lives; one
    # folder per checkout, so a server left by a killed run is stopped here.
    pgdir="/tmp/stelvan-pgtest-$(printf '%s' "$here" | md5sum | cut -c1-12)"
    "$here/tools/pg-test-server.sh" stop "$pgdir"
    port=55432
    while (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do port=$((port + 1)); done
    STELVAN_TEST_PG_URL="$("$here/tools/pg-test-server.sh" start "$pgdir" "$port")"
    export STELVAN_TEST_PG_URL
    trap '"$here/tools/pg-test-server.sh" stop "$pgdir" --remove; phase_report' EXIT
    # Printing is checked on a real queue of the print service: a CUPS-PDF printer set to A4 with
    # 1/4-inch margins, whose PDFs land in the user's ~/PDF.
    STELVAN_TEST_CUPS_QUEUE="$(as_root "$here/tools/cups-test-queue.sh" StelvanTestPDF)"
    STELVAN_TEST_CUPS_OUTPUT="$HOME/PDF"
    # And one that refuses every job, as a queue an administrator closed does.
    STELVAN_TEST_CUPS_REJECTING="$(as_root "$here/tools/cups-test-queue.sh" StelvanTestRejecting)"
    as_root cupsreject -r "closed for the tests" "$STELVAN_TEST_CUPS_REJECTING"
    export STELVAN_TEST_CUPS_QUEUE STELVAN_TEST_CUPS_OUTPUT STELVAN_TEST_CUPS_REJECTING
    phase "tests (gcc)"
    (cd "$build" && ctest --output-on-failure --parallel "$(nproc)" --timeout 600)
    # The suite once more, built by clang with AddressSanitizer and UndefinedBehaviorSanitizer, and the
    # fuzz targets, from the same build: any finding fails the run. Optimised as the sanitizers advise,
    # with line tables for their reports.
    phase "build (clang, sanitizers)"
    sanitized="$here/build-sanitize"
    if [ ! -f "$sanitized/build.ninja" ]; then
      cmake -S "$here" -B "$sanitized" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
        "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG" \
        -DSTELVAN_SANITIZE=ON -DSTELVAN_BUILD_BENCHMARKS=OFF -DSTELVAN_WERROR=ON -DSTELVAN_UNITY_BUILD=ON
    else
      cmake -B "$sanitized" -DSTELVAN_WERROR=ON >/dev/null
    fi
    cmake --build "$sanitized" --parallel "$(nproc)"
    phase "tests and fuzzing (sanitizers)"
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
    export LSAN_OPTIONS="suppressions=$here/tests/fuzz/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
    (cd "$sanitized" && ctest -L 'suite|fuzz' --output-on-failure --parallel "$(nproc)" --timeout 900)
    ;;
  build)
    install_missing
    configure_and_build
    ;;
  *)
    echo "usage: ./run.sh demo | test | build" >&2
    exit 2
    ;;
esac
