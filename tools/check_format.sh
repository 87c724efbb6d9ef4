#!/usr/bin/env bash
# Every C++ file of the tree is formatted as .clang-format says; lists the files that are not and how to
# mend them. Run by `make test` (the "format" test) so an unformatted change never lands.
set -uo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "check_format: clang-format is not installed (make deps installs it)"; exit 1; }
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
else
    mapfile -d '' files < <(find src tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0)
fi
# One clang-format for the whole tree: it names each file that would change in its warnings.
mapfile -t bad < <(clang-format --dry-run "${files[@]}" 2>&1 | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning:.*/\1/p' | sort -u)
if [ ${#bad[@]} -gt 0 ]; then
    echo "${#bad[@]} file(s) differ from .clang-format; run: clang-format -i ${bad[*]}"
    exit 1
fi
echo "all ${#files[@]} C++ files follow .clang-format"
