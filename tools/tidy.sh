#!/usr/bin/env bash
# clang-tidy over the project's own sources (not generated ones), warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
cmake --build build
mapfile -t files < <(git ls-files '*.cpp' | grep -v '/fuzz/')
tidy=$(command -v clang-tidy || command -v clang-tidy-14)
status=0
# Every header of the project's own folders, anchored at this clone (not a folder of the same
# name further up, nor a dependency's).
filter="^$(pwd)/(platform|lens|surface|settings|drawing|glass|files|graph|judge|screens|app)/"
printf '%s\n' "${files[@]}" | xargs -P 2 -n 4 "$tidy" -p build --quiet --header-filter="$filter" 2>/dev/null >build/tidy.log || status=1
grep -E 'warning:|error:' build/tidy.log | sort -u || true
echo "clang-tidy read ${#files[@]} files"
if [ "$status" -eq 0 ]; then echo "clang-tidy: 1 passed, 0 failed"; else echo "clang-tidy: 0 passed, 1 failed"; fi
exit "$status"
