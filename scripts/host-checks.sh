#!/usr/bin/env bash
# The plug-in bundles in a real third-party host: Debian's Ardour 7.
#
#   scripts/host-checks.sh BUILD_DIR
#
# For every bundle in the table below: Ardour's VST 3 scanner loads it (fresh cache, every symbol
# bound at load, a time limit) and the cache entry it writes must describe the class as built. For
# the bundles with render settings: the Dummy backend renders a deterministic source (effects) or
# deterministic notes (instruments) through the plug-in with those settings via ardour7-lua and
# exports a float WAV, which must equal, sample by sample, vorlano-host's render of the same input
# with the same settings; the saved session is
# reopened and must render the same again. A listed bundle the tree does not build yet is noted;
# bundles built but missing from the table are scanned too, with the checks that need no table. Exits non-zero on any failure. With
# VORLANO_KEEP_HOST_CHECKS set, the work folder (logs, sessions, renders) is kept.
set -uo pipefail

# Render settings (empty: scanned only) are INDEX=VALUE pairs (parameter ID, plain value); choose values whose
# normalised form is exact in binary (Ardour hands the plug-in single-precision values). They may
# also hold tempo=BPM (the session's one tempo; default 120) and start=SAMPLE (where the export
# starts; default 0): Ardour hands the plug-in its musical position in ticks of 1/1920 beat, so
# choose a tempo and start whose every block of $block samples begins on a whole tick (93.75 per
# minute: 16 samples a tick).
# HotVorlano: its flanger's sweep and "HOT" run on while the engine idles before the export, so
# both stay off; its 64-sample latency must be the one Ardour takes. Ritmello: "Com o DAW"
# (its default) runs the groove with Ardour's transport, at Ardour's tempo and position.
# One line per bundle, PRODUCT;SETTINGS. What the bundle says it is (class identifier, title,
# subcategories, version, effect or instrument) comes from the bundle itself through
# vorlano-host info, so this table is no third copy of it.
BUNDLES=(
  "Murkett;0=515 2=47.5 3=20 5=50"
  "TestEffect;0=6 2=50"
  "TestInstrument;0=50"
  "Umbravel;9=50"
  "HotVorlano;4=75 6=0 10=7.5 12=-7.5"
  "Ritmello;tempo=93.75 start=60000"
  "Slidora;0=50 5=0 7=0 9=0 12=0"
  "Tinela;0=50 4=0"
)

build=$(cd "${1:-build}" && pwd) || { echo "no build folder ${1:-build}"; exit 1; }
arch=$(sed -n 's/^VORLANO_VST3_ARCH_DIR:INTERNAL=//p' "$build/CMakeCache.txt")  # the bundles' architecture folder
here=$(cd "$(dirname "$0")" && pwd)
host=$build/tools/host/vorlano-host
wavtool="python3 $here/ardour/wavtool.py"
scanner=/usr/lib/ardour7/ardour-vst3-scanner
frames=48000
block=1024

passed=0
failed=0
fresh=""
ok() { echo "ok: $*"; passed=$((passed + 1)); }
bad() { echo "FAIL: $*"; failed=$((failed + 1)); }

if [ ! -x "$scanner" ] || ! command -v ardour7-lua >/dev/null; then
  bad "Ardour 7 is not installed (scripts/install-deps.sh installs it)"
  echo "$passed passed, $failed failed"
  exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/vorlano-host-checks.XXXXXX")
trap '[ -n "${VORLANO_KEEP_HOST_CHECKS:-}" ] || rm -rf "$work"' EXIT
# Ardour keeps its configuration and caches under HOME and the XDG folders: all fresh here.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_CACHE_HOME=$work/home/cache
export VST3_PATH=$work/vst3 VORLANO_ARDOUR_SCRIPTS=$here/ardour
mkdir -p "$XDG_CONFIG_HOME/ardour7/scripts" "$XDG_CONFIG_HOME/ardour7/export" "$XDG_CACHE_HOME" "$VST3_PATH"
cp "$here/ardour/source.lua" "$here/ardour/notes.lua" "$XDG_CONFIG_HOME/ardour7/scripts/"
cp "$here/ardour/float-wav.preset" "$XDG_CONFIG_HOME/ardour7/export/"

# What the bundle tells a host about its one class, read through VST 3 by vorlano-host:
# "CID<TAB>TITLE<TAB>SUBCATEGORIES<TAB>VERSION".
class_of() {
  "$host" info "$1" 2>/dev/null | python3 -c '
import re, sys
for line in sys.stdin:
    if line.startswith("class "):
        f = dict(re.findall(r"(\w+)=\"([^\"]*)\"", line))
        cid = re.search(r"cid=([0-9A-F]+)", line).group(1)
        print("\t".join([cid, f["name"], f["subcategories"], f["version"]]))
        break
'
}

# Scans one bundle; further arguments are KEY=VALUE attributes its cache entry must have.
scan() {
  local product=$1
  shift
  local bundle=$VST3_PATH/$product.vst3
  local so=$bundle/Contents/$arch/$product.so
  # Ardour trusts a cache entry only when it is newer than the module.
  touch -d '-10 seconds' "$so"
  LD_BIND_NOW=1 LD_LIBRARY_PATH=/usr/lib/ardour7 timeout 30 "$scanner" -f -v "$bundle" \
    >"$work/scan-$product.log" 2>&1
  local rc=$?
  local cache
  cache=$XDG_CACHE_HOME/ardour7/vst/$(printf %s "$so" | sha1sum | cut -c1-40).v3i
  # The scanner's exit code says little: the entry it wrote is what counts.
  if [ $rc -ne 0 ] || [ ! -s "$cache" ]; then
    bad "scan $product (exit $rc, no cache entry)"
    sed 's/^/    /' "$work/scan-$product.log"
  elif ! $wavtool scan "$cache" vendor=VORLANO sdk-version="VST 3.8.1" "$@"; then
    bad "scan $product: the cache entry does not describe the class as built"
    sed 's/^/    /' "$cache"
  else
    ok "scan $product"
  fi
}

# Runs one ardour7-lua session script: ardour LOG_NAME WHAT SCRIPT ARGS...; false (and the end of
# its log shown) when it fails or does not report a saved session and a finished export. The
# folders named in $fresh are removed first.
# Ardour 7.3's session tool sometimes dies in its own heap around an export: glibc's "double free
# or corruption" or "corrupted size vs. prev_size" after it, and now and then "free(): invalid
# size", a malloc assertion or a segmentation fault during it. The same deaths come with only
# Ardour's own plug-ins in the session (its built-in synth died 2 times in 20 runs), while our
# bundles are clean under the sanitizers and valgrind in our own host. The scripts save first,
# export, and leave without the teardown (export.lua), which makes them rarer. So:
#   - the heap abort after the save and the finished export is forgiven, and noted;
#   - a death by SIGSEGV or SIGABRT with glibc's heap message is run again, at most three runs in
#     all, and noted; a fault of ours would die every time and so still fails;
#   - anything else (an exit code, no export, a time-out, a death of another kind) fails at once.
known_abort() {  # LOG RC: the run died of glibc's heap abort after its save and export
  [ "$2" -eq 134 ] && grep -q RENDER-SAVED "$1" && grep -q RENDER-OK "$1" &&
    grep -Eq 'double free or corruption|corrupted size vs\. prev_size' "$1"
}
heap_death() {  # LOG RC: a death of the kinds Ardour's own sessions show
  [ "$2" -eq 139 ] ||
    { [ "$2" -eq 134 ] && grep -Eq 'double free or corruption|corrupted size vs\. prev_size|free\(\): invalid|malloc\(\)|malloc.c|munmap_chunk\(\)' "$1"; }
}
ardour() {
  local log=$work/$1.log what=$2 script=$3
  shift 3
  local rc attempt
  for attempt in 1 2 3; do
    # shellcheck disable=SC2086
    rm -rf $fresh
    timeout 180 ardour7-lua "$here/ardour/$script" "$@" </dev/null >"$log" 2>&1
    rc=$?
    if [ $rc -eq 0 ] && grep -q RENDER-SAVED "$log" && grep -q RENDER-OK "$log"; then
      return 0
    fi
    if known_abort "$log" $rc; then
      echo "note: $what: Ardour aborted in its heap (exit $rc) after the save and the export: $(grep -Eo 'double free or corruption[^ ]*|corrupted size vs\. prev_size' "$log" | head -1)"
      return 0
    fi
    if heap_death "$log" $rc && [ $attempt -lt 3 ]; then
      echo "note: $what: Ardour died (exit $rc: $(grep -Eo 'double free or corruption[^ ]*|corrupted size vs\. prev_size|free\(\): invalid[^ ]*( [a-z]+)?|malloc[^ ]*|munmap_chunk\(\)[^ ]*( [a-z]+)*' "$log" | head -1)); running it again"
      cp "$log" "$log.$attempt"
      continue
    fi
    break
  done
  [ $rc -eq 124 ] && what="$what: no end within 180 s"
  bad "$what (exit $rc)"
  grep -v '^\s*$' "$log" | tail -20 | sed 's/^/    /'
  return 1
}

# Renders through Ardour and through vorlano-host, then compares; reopens the session once more.
# Effects hear the source of source.lua (wavtool.py source), instruments play the notes of
# notes.lua (the same notes as --note arguments, those after the export's start). Both hosts run
# the plug-in idle with the transport stopped for Ardour's export pre-roll (export.lua) first,
# then roll at the same tempo from the same position.
render_check() {
  local product=$1 title=$2 kind=$3 settings=$4
  local host_args=() script=render.lua pair tempo=120 start=0
  for pair in $settings; do
    case $pair in
      tempo=*) tempo=${pair#tempo=} ;;
      start=*) start=${pair#start=} ;;
      *) host_args+=(--set "$pair") ;;
    esac
  done
  if [ "$kind" = instrument ]; then
    # notes.lua's notes, START:PITCH:VELOCITY:LENGTH in seconds of the transport at 48 kHz
    local note at
    for note in 0.1:60:100:0.4 0.625:64:64:0.125; do
      at=$(awk -v s="${note%%:*}" -v from="$start" 'BEGIN { printf "%.9g", s - from / 48000 }')
      case $at in -*) continue ;; esac  # before the export: Ardour plays it before it listens
      host_args+=(--note "$at:${note#*:}")
    done
    host_args+=(--seconds 1)
    script=render_midi.lua
  else
    [ -f "$work/source-$start.wav" ] || $wavtool source "$work/source-$start.wav" $frames 48000 "$start"
    host_args+=(--in "$work/source-$start.wav")
  fi
  local latency
  latency=$(timeout 60 "$host" info "$VST3_PATH/$product.vst3" --rate 48000 2>/dev/null |
    sed -n 's/^processor latency=\([0-9]*\).*/\1/p')
  if ! timeout 120 "$host" render "$VST3_PATH/$product.vst3" --out "$work/$product-host.wav" \
      --rate 48000 --block $block --tempo "$tempo" --position "$start" --preroll 2 \
      "${host_args[@]}" >"$work/$product-host.log" 2>&1; then
    bad "vorlano-host render $product"
    sed 's/^/    /' "$work/$product-host.log"
    return
  fi
  fresh="$work/session-$product $work/ardour-$product"
  # shellcheck disable=SC2086
  ardour "$product-ardour" "Ardour render $product" $script "$work/session-$product" "$title" \
    "$work/ardour-$product" $frames $settings || return
  # A latency Ardour did not take would shift the tracks around the plug-in against each other.
  local taken
  taken=$(sed -n 's/^latency \([0-9]*\)$/\1/p' "$work/$product-ardour.log")
  if [ -z "$latency" ] || [ "$taken" != "$latency" ]; then
    bad "Ardour took a latency of ${taken:-nothing} from $product, which reports ${latency:-nothing} samples"
  elif [ "$latency" -ne 0 ]; then
    ok "Ardour took $product's latency of $latency samples"
  fi
  # The source here is made inside the track on the transport's clock, which Ardour's latency
  # compensation (reading a track's recordings ahead) does not reach: the export holds the
  # plug-in's delay just as vorlano-host's render does, and the two are compared as they stand.
  # compensated_check hears the compensation.
  if $wavtool compare "$work/ardour-$product/out.wav" "$work/$product-host.wav"; then
    ok "Ardour's render of $product equals vorlano-host's ($settings)"
  else
    bad "Ardour's render of $product differs from vorlano-host's"
  fi
  reload_check "$product" "$work/session-$product" "$work/$product-host.wav" "start=$start"
  [ -n "$latency" ] && [ "$latency" -gt 0 ] && compensated_check "$product" "$title" "$settings" "$latency"
}

# Reopens a saved session and exports it again: the same as REFERENCE.
reload_check() {
  local product=$1 session=$2 reference=$3 option=$4
  fresh="$work/reload-$product"
  ardour "$product-reload" "Ardour reopening the session of $product" reload.lua \
    "$session" "$work/reload-$product" $frames "$option" || return
  if $wavtool compare "$work/reload-$product/out.wav" "$reference"; then
    ok "the reopened session of $product renders the same"
  else
    bad "the reopened session of $product renders differently"
  fi
}

# An effect with latency on a track that plays a recording (render_recorded.lua records the source
# there first): Ardour reads the recording ahead by the latency it took, so its export is
# vorlano-host's render of the same recording, LATENCY frames earlier.
compensated_check() {
  local product=$1 title=$2 settings=$3 latency=$4 pair host_args=() attempt
  for pair in $settings; do host_args+=(--set "$pair"); done
  # The take is recorded in real time on the Dummy backend; now and then (about one run in six)
  # Ardour's playback of it comes out of step with the take's files, so a mismatch is recorded
  # once more before it counts.
  for attempt in 1 2; do
    fresh="$work/recorded-$product $work/ardour-recorded-$product"
    # shellcheck disable=SC2086
    ardour "$product-recorded" "Ardour render of $product on a recording" render_recorded.lua \
      "$work/recorded-$product" "$title" "$work/ardour-recorded-$product" $frames $settings || return
    local left right offset
    read -r _ left right offset < <(grep '^RECORDED ' "$work/$product-recorded.log")
    if ! $wavtool join "$left" "$right" "$work/$product-take.wav" "$offset" $((frames + latency)) ||
       ! timeout 120 "$host" render "$VST3_PATH/$product.vst3" --in "$work/$product-take.wav" \
         --out "$work/$product-take-host.wav" --rate 48000 --block $block --preroll 2 \
         "${host_args[@]}" >"$work/$product-take-host.log" 2>&1; then
      bad "vorlano-host render of the recording $product heard in Ardour"
      sed 's/^/    /' "$work/$product-take-host.log" 2>/dev/null
      return
    fi
    if $wavtool compare "$work/ardour-recorded-$product/out.wav" "$work/$product-take-host.wav" 1e-6 \
        --shift "$latency"; then
      ok "Ardour compensates $product's latency: its render of a recording equals vorlano-host's, $latency samples earlier"
      return
    fi
    [ $attempt -eq 1 ] && echo "note: Ardour's render of the recording through $product differs; recording it once more"
  done
  bad "Ardour's render of a recording through $product is not vorlano-host's $latency samples earlier"
}

if [ ! -x "$host" ]; then
  bad "vorlano-host is not built in $build"
fi

declare -A listed=()
for line in "${BUNDLES[@]}"; do
  IFS=';' read -r product settings <<<"$line"
  listed[$product]=1
  if [ ! -f "$build/vst3/$product.vst3/Contents/$arch/$product.so" ]; then
    # A bundle the tree defines is built with it (a failing one fails the build); this one is
    # not defined yet.
    echo "note: $product.vst3 is not built in $build/vst3 (not defined yet?)"
    continue
  fi
  cp -r "$build/vst3/$product.vst3" "$VST3_PATH/"
  IFS=$'\t' read -r cid title subcategories version < <(class_of "$VST3_PATH/$product.vst3")
  if [ -z "${cid:-}" ]; then
    bad "vorlano-host info $product: no class"
    continue
  fi
  kind=effect
  case $subcategories in Instrument*) kind=instrument ;; esac
  if [ "$kind" = instrument ]; then
    buses=(n_inputs=0 n_outputs=2 n_midi_inputs=1 n_midi_outputs=0)
  else
    buses=(n_inputs=2 n_outputs=2 n_midi_inputs=0 n_midi_outputs=0)
  fi
  scan "$product" uid="$cid" name="$title" category="$subcategories" \
    version="$version" "${buses[@]}"
  if [ -n "$settings" ] && [ -x "$host" ]; then
    render_check "$product" "$title" "$kind" "$settings"
  fi
done

for bundle in "$build"/vst3/*.vst3; do
  [ -d "$bundle" ] || continue
  product=$(basename "$bundle" .vst3)
  [ -n "${listed[$product]:-}" ] && continue
  [ -f "$bundle/Contents/$arch/$product.so" ] || continue  # not built
  echo "note: $product.vst3 is not in the table of scripts/host-checks.sh; scanning it with the common checks"
  cp -r "$bundle" "$VST3_PATH/"
  scan "$product"
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
