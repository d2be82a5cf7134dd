#!/usr/bin/env bash
# Installs the Debian 12 packages the project builds with; with --tests also what only the tests
# need. Safe to run again.
#
#   scripts/install-deps.sh           what ./build.sh needs: building the bundles, their tests and
#                                     benchmarks, and the main job's demo
#   scripts/install-deps.sh --tests   and what ./test.sh needs besides: clang and its fuzzing
#                                     runtime, Ardour and the JUCE test host for the real-host
#                                     checks, zita-convolver for the convolution comparison
#                                     benchmark, an X server, XTest and the X tools of the checks
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config python3
  libgtest-dev libgmock-dev libbenchmark-dev
  juce-modules-source-data
  libsndfile1-dev libsoxr-dev
  libcairo2-dev libfreetype-dev libfontconfig-dev fonts-cantarell fonts-lato fonts-dejavu-core
  # Xlib for the editors' X11 windows and their file drops; libdbus-1 for the file chooser of the
  # desktop portal
  libx11-dev libdbus-1-dev
  # the X input extension for smooth scrolling in the editors' windows
  libxi-dev
)
case "${1:-}" in
  "") ;;
  --tests)
    # the fuzz targets, the real-host checks and the benchmark against zita-convolver
    packages+=(clang libclang-rt-14-dev ardour libzita-convolver-dev)
    # an X server the tests start and stop themselves, and XTest to move its pointer
    packages+=(xvfb libxtst-dev)
    # the JUCE test host (tools/juce-host) and the host editor checks under Xvfb
    packages+=(x11-utils xdotool imagemagick libxext-dev libxrandr-dev libxinerama-dev libxcursor-dev
      libpng-dev zlib1g-dev libjpeg62-turbo-dev)
    ;;
  *) echo "usage: $0 [--tests]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
