#!/bin/bash
# Formats the C++ sources of the tree with clang-format and the .clang-format files (the root one, and those of
# framework/, benchmarks/ and controller/menu/ that adjust it). The .def tables are left alone: their rows are
# aligned by hand.
#   scripts/format.sh           rewrite every file that differs
#   scripts/format.sh --check   list the files that differ, change nothing; exit 1 if any does
set -euo pipefail
cd "$(dirname "$0")/.."

check=0
case "${1:-}" in
  --check) check=1 ;;
  "") ;;
  *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac

if ! command -v clang-format >/dev/null; then
  echo "clang-format not found (apt-get install clang-format)" >&2
  exit 2
fi

mapfile -t files < <(git ls-files '*.h' '*.cpp')

if [ "$check" -eq 0 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 20 -P 4 clang-format -i --style=file
  exit 0
fi

differing=0
for f in "${files[@]}"; do
  if ! clang-format --style=file "$f" | cmp -s "$f" -; then
    echo "$f"
    differing=$((differing + 1))
  fi
done
if [ "$differing" -ne 0 ]; then
  echo "$differing file(s) differ from the format (scripts/format.sh rewrites them)" >&2
  exit 1
fi
