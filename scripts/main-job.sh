#!/usr/bin/env bash
# The main job after a build: installs the six plug-in bundles where Linux hosts look for VST 3
# plug-ins (~/.vst3, or VST3_INSTALL_DIR), renders a short demo through each of them with the host
# tool (the effects play the demo phrase, Slidora and Tinela a short melody, Ritmello its groove)
# and draws each editor, headless, beside its demo, all under BUILD_DIR/demo/.
#
#   scripts/main-job.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
host=$build/tools/host/vorlano-host
target=${VST3_INSTALL_DIR:-$HOME/.vst3}
effects=(Murkett Umbravel HotVorlano)
instruments=(Ritmello Slidora Tinela)
products=("${effects[@]}" "${instruments[@]}")

if [ ! -x "$host" ]; then
  echo "main job: no host tool at $host (build first)"
  exit 1
fi
# The bundles' architecture folder, as the build named it.
arch=$(sed -n 's/^VORLANO_VST3_ARCH_DIR:INTERNAL=//p' "$build/CMakeCache.txt")
for product in "${products[@]}"; do
  if [ ! -f "$build/vst3/$product.vst3/Contents/$arch/$product.so" ]; then
    echo "main job: $product.vst3 is not built in $build/vst3 (build first)"
    exit 1
  fi
done

# Through the build's install rules (the product bundles only), into a staging prefix first:
# hosts look in ~/.vst3 itself, not in a lib/vst3 below it.
staging=$(mktemp -d "${TMPDIR:-/tmp}/vorlano-install.XXXXXX")
trap 'rm -rf "$staging"' EXIT
cmake --install "$build" --component plugins --prefix "$staging" > /dev/null
mkdir -p "$target"
for product in "${products[@]}"; do
  rm -rf "${target:?}/$product.vst3"
  cp -r "$staging/lib/vst3/$product.vst3" "$target/"
  echo "installed $product.vst3 into $target"
done
# Earlier main jobs installed the framework's test bundles too; every host would list them.
for test_bundle in TestEffect TestInstrument; do
  if [ -d "$target/$test_bundle.vst3" ] && "$host" info "$target/$test_bundle.vst3" 2>/dev/null | grep -q 'vendor="VORLANO"'; then
    rm -rf "${target:?}/$test_bundle.vst3"
    echo "removed the test bundle $test_bundle.vst3 from $target"
  fi
done

demo=$build/demo
mkdir -p "$demo"
python3 "$here/ardour/wavtool.py" demo "$demo/input.wav" 6 > /dev/null
# A melody in C at 120 beats per minute: START PITCH VELOCITY LENGTH, times in seconds.
cat > "$demo/melody.txt" <<'NOTES'
0.0 60 100 0.45
0.5 64 90 0.45
1.0 67 100 0.45
1.5 69 80 0.45
2.0 67 100 0.9
3.0 64 90 0.45
3.5 62 80 0.45
4.0 60 110 1.5
NOTES

render() {
  local product=$1
  shift
  "$host" render "$target/$product.vst3" --out "$demo/$product.wav" --rate 48000 --block 512 --tempo 120 "$@" > /dev/null
  "$host" snapshot "$target/$product.vst3" --out "$demo/$product-editor.png" > /dev/null
  # A demo must be heard: its peak, and a refusal when it is silent.
  python3 - "$here/ardour" "$demo/$product.wav" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
import wavtool
rate, channels = wavtool.read_float_wav(sys.argv[2])
peak = max(abs(x) for channel in channels for x in channel)
print('  %s: %.1f s, peak %.3f' % (sys.argv[2], len(channels[0]) / rate, peak))
sys.exit(0 if peak > 1e-4 else 1)
PY
}

echo "rendering the demos into $demo:"
for product in "${effects[@]}"; do render "$product" --in "$demo/input.wav" --tail 3; done
render Ritmello --seconds 8
render Slidora --notes "$demo/melody.txt" --tail 2
render Tinela --notes "$demo/melody.txt" --tail 3

echo "main job done. Listen to the demos and look at the editors:"
for product in "${products[@]}"; do
  echo "  $demo/$product.wav    $demo/$product-editor.png"
done
