#!/usr/bin/env bash
# The main job after a build: installs the built bundles where Linux hosts look for VST 3 plug-ins
# (~/.vst3) and renders a short demo through the dirty delay (or, until that bundle is built, the
# test effect) with the host tool, into a WAV file under the build folder.
#
#   scripts/main-job.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
host=$build/tools/host/vorlano-host
target=${VST3_INSTALL_DIR:-$HOME/.vst3}

shopt -s nullglob
bundles=("$build"/vst3/*.vst3)
if [ ${#bundles[@]} -eq 0 ]; then
  echo "main job: no bundles in $build/vst3 (build first)"
  exit 1
fi
mkdir -p "$target"
for bundle in "${bundles[@]}"; do
  name=$(basename "$bundle")
  [ -f "$bundle/Contents/x86_64-linux/${name%.vst3}.so" ] || continue  # not built
  rm -rf "${target:?}/$name"
  cp -r "$bundle" "$target/"
  echo "installed $name into $target"
done

demo_bundle=""
for product in Murkett TestEffect; do
  if [ -d "$target/$product.vst3" ]; then
    demo_bundle=$target/$product.vst3
    break
  fi
done
if [ -z "$demo_bundle" ]; then
  echo "main job: no effect bundle to render the demo through"
  exit 1
fi

demo=$build/demo
mkdir -p "$demo"
python3 "$here/ardour/wavtool.py" demo "$demo/input.wav" 6
echo "wrote a 6-second phrase of plucked notes to $demo/input.wav"
"$host" render "$demo_bundle" --in "$demo/input.wav" --out "$demo/$(basename "$demo_bundle" .vst3).wav" \
  --rate 48000 --block 512 --tempo 120 --tail 3
if [ -d "$target/Murkett.vst3" ]; then
  "$host" snapshot "$target/Murkett.vst3" --out "$demo/Murkett-editor.png"
  echo "wrote a picture of Murkett's editor to $demo/Murkett-editor.png"
fi
echo "main job done: listen to $demo/$(basename "$demo_bundle" .vst3).wav"
