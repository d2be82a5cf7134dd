#!/usr/bin/env bash
# The six plug-in bundles in a host the project did not write: JUCE's VST 3 hosting (Debian's
# juce-modules-source-data) built with its debug assertions on (tools/juce-host).
#
#   scripts/juce-host-checks.sh BUILD_DIR
#
# Builds vorlano-juce-host into BUILD_DIR/juce-host, starts a private Xvfb, and for each bundle:
# JUCE loads it, an audio thread processes it at three rates and block sizes with host automation,
# a moving transport and (instruments) notes while the message thread saves and loads its state;
# the saved state must show the same values in a second instance; its editor opens in a JUCE
# window for two seconds of audio. Any JUCE assertion, JUCE-reported leak or X error fails the
# check; two checks have a switch:
#   VORLANO_STRICT_HOST_THREADS=0   only reports (instead of failing) calls VST 3 wants on the
#                                   host's UI thread (restartComponent, the edit calls) that came
#                                   from another thread.
#   VORLANO_X11_EDITORS=0           only reports whether each editor embedded itself in JUCE's
#                                   X11 window (the "X11EmbedWindowID" platform type) instead of
#                                   failing when one did not.
# Every run has a time limit. With VORLANO_KEEP_HOST_CHECKS set, the work folder is kept.
set -uo pipefail
build=$(cd "${1:-build}" && pwd) || { echo "no build folder ${1:-build}"; exit 1; }
arch=$(sed -n 's/^VORLANO_VST3_ARCH_DIR:INTERNAL=//p' "$build/CMakeCache.txt")  # the bundles' architecture folder
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/.." && pwd)
products=(Murkett Umbravel HotVorlano Ritmello Slidora Tinela)
strict=${VORLANO_STRICT_HOST_THREADS:-1}
x11=${VORLANO_X11_EDITORS:-1}

passed=0
failed=0
ok() { echo "ok: $*"; passed=$((passed + 1)); }
bad() { echo "FAIL: $*"; failed=$((failed + 1)); }

# shellcheck source=scripts/xvfb.sh
. "$here/xvfb.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/vorlano-juce-host.XXXXXX")
trap 'xvfb_stop; [ -n "${VORLANO_KEEP_HOST_CHECKS:-}" ] || rm -rf "$work"' EXIT

jobs=$(nproc)
[ "$jobs" -gt 6 ] && jobs=6
if ! { timeout 120 cmake -S "$source_dir/tools/juce-host" -B "$build/juce-host" -G Ninja -DCMAKE_BUILD_TYPE=Debug &&
       timeout 1800 cmake --build "$build/juce-host" -j "$jobs"; } >"$work/build.log" 2>&1; then
  bad "building vorlano-juce-host"
  tail -30 "$work/build.log" | sed 's/^/    /'
  echo "$passed passed, $failed failed"
  exit 1
fi
host=$build/juce-host/vorlano-juce-host
xvfb_start "$work" || { bad "no X server for the editors"; echo "$passed passed, $failed failed"; exit 1; }

declare -A threads=()
for product in "${products[@]}"; do
  bundle=$build/vst3/$product.vst3
  so=$bundle/Contents/$arch/$product.so
  if [ ! -f "$so" ]; then
    echo "note: $product.vst3 is not built in $build/vst3"
    continue
  fi
  args=(--seconds 3 --editor)
  [ "$strict" = 1 ] && args+=(--strict-threads)
  [ "$x11" = 1 ] && args+=(--require-embedded)
  log=$work/$product.log
  timeout -k 5 120 "$host" "$bundle" "${args[@]}" >"$log" 2>"$work/$product.stderr"
  rc=$?
  grep -E '^(plug-in|latency|process|state|editor|note):|^assertion |^  ' "$log" | sed "s/^/  $product: /"
  threads[$product]=$(sed -n 's/^assertions: \([0-9]*\) thread checks.*/\1/p' "$log")
  # JUCE's leak detector speaks after the host's report, when the process ends.
  leaks=$(grep -c 'Leaked objects detected' "$work/$product.stderr")
  if [ $rc -eq 0 ] && [ "$leaks" -gt 0 ]; then
    rc=1
    echo "  $product: JUCE's leak detector: $(grep 'Leaked objects detected' "$work/$product.stderr" | head -3 | tr '\n' ';')"
  fi
  if [ $rc -eq 0 ]; then
    ok "$product in JUCE's host (${args[*]})"
  else
    [ $rc -eq 124 ] && echo "  $product: no end within 120 s"
    bad "$product in JUCE's host (exit $rc): $(sed -n 's/^result: //p' "$log")"
    grep -v '^JUCE Assertion failure' "$work/$product.stderr" | tail -5 | sed 's/^/    /'
  fi
done

summary=""
for product in "${!threads[@]}"; do summary+=" $product=${threads[$product]:-?}"; done
echo "calls from a thread other than the UI thread, per bundle:${summary:- none run}"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
