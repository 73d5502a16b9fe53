#!/usr/bin/env bash
# Installs what is missing, builds and runs every test (screens headless), then the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, the fuzz targets for a bounded time, and clang-tidy.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --timeout 600 -j2
echo "== sanitizers"
tools/sanitize.sh
echo "== thread sanitizer"
tools/tsan.sh
echo "== fuzzing"
tools/fuzz.sh
echo "== clang-tidy"
tools/tidy.sh
