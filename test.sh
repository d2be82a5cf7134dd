#!/usr/bin/env bash
# Installs what the project needs, then builds and runs the whole test suite: the plain build,
# the sanitizer build, the fuzz targets for a short run, and the real-host checks (Ardour headless
# and in its GUI, and a test host on JUCE's VST 3 hosting).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh --tests
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORLANO_SANITIZE=ON -DVORLANO_BENCH=OFF
cmake --build build-asan
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

scripts/fuzz.sh
# The hosts the project did not write: every check runs, and any failure fails the suite.
hosts=0
scripts/host-checks.sh build || hosts=1
scripts/juce-host-checks.sh build || hosts=1
for product in Murkett Umbravel HotVorlano Ritmello Slidora Tinela; do
  scripts/ardour-editor-check.sh build "$product" || hosts=1
done
exit $hosts
