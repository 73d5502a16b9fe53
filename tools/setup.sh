#!/usr/bin/env bash
# Installs the Debian packages Siravox builds, runs and tests with, when any is missing.
set -euo pipefail

packages=(g++ cmake ninja-build qt6-base-dev qt6-charts-dev qt6-svg-dev libqt6opengl6-dev libgtest-dev libgmock-dev googletest libbenchmark-dev desktop-file-utils shared-mime-info lintian clang libclang-rt-dev clang-tidy libdxflib-dev python3-ezdxf pkg-config
          fonts-ipafont-gothic qt6-translations-l10n poppler-utils python3)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
