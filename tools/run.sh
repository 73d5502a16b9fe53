#!/usr/bin/env bash
# Installs what is missing, builds and starts Siravox.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build.sh
exec build/app/siravox "$@"
