#!/usr/bin/env bash
# The main job after a build: for now it lists what was built.
set -euo pipefail
build=${1:-build}
find "$build" -maxdepth 2 -name '*.vst3' -print 2>/dev/null || true
