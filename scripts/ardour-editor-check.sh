#!/usr/bin/env bash
# A plug-in editor in Debian's Ardour 7 GUI, unattended, under a private Xvfb (no window manager).
#
#   scripts/ardour-editor-check.sh BUILD_DIR [PRODUCT]      (default Murkett)
#
# Scans the bundle, makes a session whose saved window list shows the plug-in's window with its
# own editor (editor-session.lua), starts Ardour's GUI on it, waits for the window titled
# "T: <plug-in> (by <maker>) [VST3]" and tells which window Ardour showed: the plug-in's own editor
# (a window of another X client, the plug-in's own connection, inside Ardour's window) or Ardour's
# generic parameter window. Then it quits Ardour with Ctrl+Q (TERM, then KILL, by PID, if it stays).
# The generic window fails the check (VORLANO_X11_EDITORS=0 only reports it); anything that stops
# before a window appears always fails. With VORLANO_KEEP_HOST_CHECKS set, the work folder (logs, session, picture) is kept.
set -uo pipefail
build=$(cd "${1:-build}" && pwd) || { echo "no build folder ${1:-build}"; exit 1; }
arch=$(sed -n 's/^VORLANO_VST3_ARCH_DIR:INTERNAL=//p' "$build/CMakeCache.txt")  # the bundles' architecture folder
product=${2:-Murkett}
here=$(cd "$(dirname "$0")" && pwd)
wait_s=60

fail() { echo "FAIL: Ardour's GUI with $product: $*"; exit 1; }
for c in Xvfb xwininfo xdpyinfo xdotool import convert ardour ardour7-lua; do
  command -v $c >/dev/null || fail "$c is not installed (scripts/install-deps.sh installs it)"
done
src=$build/vst3/$product.vst3
[ -f "$src/Contents/$arch/$product.so" ] || fail "$product.vst3 is not built in $build/vst3"

# shellcheck source=scripts/xvfb.sh
. "$here/xvfb.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/vorlano-ardour-gui.XXXXXX")
ardour_pid=""
quit_ardour() {
  [ -n "$ardour_pid" ] && kill -0 "$ardour_pid" 2>/dev/null || return 0
  local main _
  main=$(xwininfo -root -children 2>/dev/null | awk '/"t - Ardour"/ {print $1; exit}')
  [ -n "$main" ] && { xdotool windowfocus "$main"; xdotool key ctrl+q; } 2>/dev/null
  for _ in $(seq 200); do
    kill -0 "$ardour_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$ardour_pid" 2>/dev/null; then
    echo "note: Ardour did not quit on Ctrl+Q; terminating it"
    stop_pid "$ardour_pid" 5
  else
    wait "$ardour_pid"
    local status=$?
    [ $status -ne 0 ] && echo "note: Ardour exited with status $status on quit"
  fi
  ardour_pid=""
}
trap 'quit_ardour; xvfb_stop; [ -n "${VORLANO_KEEP_HOST_CHECKS:-}" ] || rm -rf "$work"' EXIT

# Ardour's configuration, caches and plug-in path, all fresh and inside the work folder; the config
# gets past the first-run dialogs and starts the Dummy backend by itself.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_CACHE_HOME=$work/home/cache
export VST3_PATH=$work/vst3 ARDOUR_TRY_AUTOSTART_ENGINE=1
mkdir -p "$XDG_CONFIG_HOME/ardour7" "$XDG_CACHE_HOME" "$HOME/.local/share" "$VST3_PATH"
cp -r "$src" "$VST3_PATH/"
bundle=$VST3_PATH/$product.vst3
so=$bundle/Contents/$arch/$product.so
touch -d '-10 seconds' "$so"  # Ardour trusts a scan cache only when it is newer than the module
LD_BIND_NOW=1 LD_LIBRARY_PATH=/usr/lib/ardour7 timeout 30 /usr/lib/ardour7/ardour-vst3-scanner -f "$bundle" \
  >"$work/scan.log" 2>&1
grep -qs '<VST3Info ' "$XDG_CACHE_HOME/ardour7/vst/$(printf %s "$so" | sha1sum | cut -c1-40).v3i" ||
  fail "the scanner wrote no cache entry ($(tail -1 "$work/scan.log"))"
touch "$XDG_CONFIG_HOME/ardour7/.a7"  # "been here before": no new-user wizard
cat >"$XDG_CONFIG_HOME/ardour7/config" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="try-autostart-engine" value="1"/>
    <Option name="hide-dummy-backend" value="0"/>
    <Option name="discover-plugins-on-start" value="0"/>
  </Config>
  <Extra>
    <AudioMIDISetup>
      <EngineStates>
        <State backend="None (Dummy)" driver="" device="Silence" input-device="" output-device="" sample-rate="48000" buffer-size="1024" n-periods="0" input-latency="0" output-latency="0" active="1" use-buffered-io="0" midi-option="" lm-input="" lm-output="" lru="0"/>
      </EngineStates>
    </AudioMIDISetup>
  </Extra>
</Ardour>
XML

timeout 120 ardour7-lua "$here/ardour/editor-session.lua" "$work/session" "$bundle" </dev/null >"$work/session.log" 2>&1
grep -q '^PREP-OK' "$work/session.log" || fail "no session ($(grep -v '^\[' "$work/session.log" | tail -1))"

xvfb_start "$work" || fail "no X server"
ardour --no-splash "$work/session/t.ardour" </dev/null >"$work/ardour.log" 2>&1 &
ardour_pid=$!

window=""
for _ in $(seq $((wait_s * 2))); do
  window=$(xwininfo -root -children | awk '/"T: .*\[VST3\]"/ {print $1; exit}')
  [ -n "$window" ] && break
  kill -0 "$ardour_pid" 2>/dev/null || { ardour_pid=""; fail "Ardour died before the plug-in window appeared ($(tail -1 "$work/ardour.log"))"; }
  sleep 0.5
done
[ -n "$window" ] || fail "no plug-in window within $wait_s s"
sleep 2  # let the window and the plug-in paint
title=$(xwininfo -id "$window" | sed -n 's/^xwininfo: Window id: [^ ]* //p')
size=$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
mask=$(xdpyinfo | awk '/resource mask/ {print $NF; exit}')
mask=${mask:-0x1fffff}
editor=$(xwininfo -tree -id "$window" | awk '$1 ~ /^0x/ {print $1}' | while read -r id; do
  [ $((id & ~mask)) -ne $((window & ~mask)) ] && { echo "$id"; break; }
done)
timeout 30 import -window "$window" "$work/$product-ardour.png" 2>/dev/null
if [ -n "$editor" ]; then
  esize=$(xwininfo -id "$editor" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
  timeout 30 import -window "$editor" "$work/editor.png" 2>/dev/null
  colours=$(timeout 30 convert "$work/editor.png" -format %k info: 2>/dev/null || echo 0)
  echo "Ardour's GUI shows $product's own editor: window $editor ($esize, $colours colours) inside $window $title ($size)"
  [ "${colours:-0}" -gt 1 ] || fail "the editor's window is one flat colour: nothing was drawn into it"
  echo "ok: Ardour's GUI with $product: the plug-in's own editor"
  exit 0
fi
echo "note: Ardour's GUI shows its generic parameter window for $product: $window $title ($size) holds no window of the plug-in's own"
if [ "${VORLANO_X11_EDITORS:-1}" = 1 ]; then
  fail "the plug-in's own editor did not open"
fi
exit 0
