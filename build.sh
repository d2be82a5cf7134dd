#!/usr/bin/env bash
# Installs what building and the demo need, builds the plug-in bundles and runs the main job.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
scripts/main-job.sh build
