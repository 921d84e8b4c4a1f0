#!/usr/bin/env bash
# Every C++ file of the tree in the house format (.clang-format); names the
# files that are not and fails. usage: check-format.sh [--fix]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
format="$(command -v clang-format-14 || command -v clang-format || true)"
[ -n "$format" ] || { echo "clang-format not found" >&2; exit 1; }
cd "$here"
mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  "$format" -i "${files[@]}"
else
  "$format" --dry-run -Werror "${files[@]}"
fi
