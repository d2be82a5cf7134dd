#!/usr/bin/env bash
# Installs what the project builds and tests with, then builds and runs the whole test suite: the
# plain build, the packagers' Release build, the address and thread sanitizer builds, the fuzz
# targets for a short run, and the real-host checks (Ardour headless and in its GUI, and a test
# host on JUCE's VST 3 hosting). Warnings are errors in every build but the Release one, which is
# built the way a distribution builds it.
#
#   VORLANO_JOBS=N ./test.sh     (build and test jobs; the number of processors by default)
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh --tests
jobs=${VORLANO_JOBS:-$(nproc)}
export VORLANO_JOBS=$jobs
started=$SECONDS
step() { echo "== $1 ($(( (SECONDS - started) / 60 )) min in)"; }

step "plain build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLANO_WERROR=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

step "Release build"
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build-release -j "$jobs"
ctest --test-dir build-release --output-on-failure -j "$jobs"

step "address and undefined-behaviour sanitizer build"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORLANO_SANITIZE=ON -DVORLANO_BENCH=OFF \
  -DVORLANO_WERROR=ON
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

# The programs whose threads meet (component, platform queues and lock, bridge, bundles, the
# reverb's worker, the concurrent-host test): tests/CMakeLists.txt names them.
step "thread sanitizer build"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLANO_SANITIZE=thread \
  -DVORLANO_BENCH=OFF -DVORLANO_WERROR=ON
cmake --build build-tsan -j "$jobs" --target vorlano_thread_checked_tests
TSAN_OPTIONS="second_deadlock_stack=1" ctest --test-dir build-tsan -L threads --output-on-failure -j "$jobs"

step "fuzz targets"
scripts/fuzz.sh

# The hosts the project did not write: every check runs, and any failure fails the suite.
step "real-host checks"
hosts=0
scripts/host-checks.sh build || hosts=1
scripts/juce-host-checks.sh build || hosts=1
for product in Murkett Umbravel HotVorlano Ritmello Slidora Tinela; do
  scripts/ardour-editor-check.sh build "$product" || hosts=1
done
step "all done"
exit $hosts
