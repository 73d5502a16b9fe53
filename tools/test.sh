#!/usr/bin/env bash
# Installs what is missing, builds and runs every test (screens headless).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --timeout 600 -j2
