#!/usr/bin/env bash
# Formatting and static checks over the project's own sources; needs the release build's compile database.
set -euo pipefail
cd "$(dirname "$0")/.."
sources=$(git ls-files '*.h' '*.cpp')
# shellcheck disable=SC2086
clang-format --dry-run --Werror $sources
[[ -f build/release/compile_commands.json ]] || { echo "lint: build the release preset first" >&2; exit 1; }
# GCC's warning flags in the database mean nothing to clang; only our own files are checked.
run-clang-tidy -p build/release -j "$(nproc)" -quiet -extra-arg=-Wno-unknown-warning-option \
  "$PWD/(src|apps|tools|tests|bench|fuzz)/" > build/clang-tidy.log 2>&1 || {
  sed 's/\x1b\[[0-9;]*m//g' build/clang-tidy.log | grep -E '^/.*(error|warning):' | sort -u >&2
  echo "lint: clang-tidy reported the lines above (full log: build/clang-tidy.log)" >&2
  exit 1
}
echo "lint: clean"
