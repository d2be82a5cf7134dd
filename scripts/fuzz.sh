#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one briefly from its seed corpus: the
# committed seeds in fuzz/corpus/<name>/ and whatever the target writes itself into the folder
# VORLANO_FUZZ_SEEDS names (the state target writes real saved states of every plug-in there).
# An input that takes longer than FUZZ_TIMEOUT seconds counts as a hang.
#
#   FUZZ_SECONDS=30 FUZZ_TIMEOUT=20 scripts/fuzz.sh
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-30}
timeout=${FUZZ_TIMEOUT:-20}
jobs=${VORLANO_JOBS:-$(nproc)}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLANO_FUZZ=ON \
  -DVORLANO_WERROR=ON
cmake --build build-fuzz -j "$jobs"
shopt -s nullglob
for target in build-fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus=$(mktemp -d)
  if [ -d "fuzz/corpus/${name#fuzz_}" ]; then cp -r "fuzz/corpus/${name#fuzz_}/." "$corpus/"; fi
  echo "fuzzing $name for ${seconds}s"
  status=0
  VORLANO_FUZZ_SEEDS="$corpus" "$target" -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2048 \
    -max_len=65536 "$corpus" > "$corpus.log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    cat "$corpus.log"
    echo "$name failed (status $status); the input that did it is in the current folder"
    rm -rf "$corpus" "$corpus.log"
    exit 1
  fi
  tail -n 3 "$corpus.log"
  rm -rf "$corpus" "$corpus.log"
done
