#!/usr/bin/env bash
# check_format.sh SOURCE_DIR: every tracked C and C++ source is formatted as .clang-format says.
set -euo pipefail
cd "$1"
if ! command -v clang-format >/dev/null; then
  echo "clang-format is missing (./x setup installs it)"; exit 1
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  list() { git ls-files -z -- '*.c' '*.cc' '*.cpp' '*.h'; }
else  # a source tree without git (an unpacked archive)
  list() { find . -path ./build -prune -o \( -name '*.c' -o -name '*.cc' -o -name '*.cpp' -o -name '*.h' \) -print0; }
fi
# --dry-run -Werror names every file and line that would change; no file is touched.
list | xargs -0 clang-format --dry-run -Werror
echo "every source is formatted"
