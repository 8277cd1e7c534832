#!/usr/bin/env bash
# The music path under Wine into an ALSA "file" device: the stored music plays (non-silent),
# its level follows MusicVolume (250 is clamped to 100), a short stream loops past its end,
# and after shut-down the temporary copy of the audio library is gone.
# Usage: alsa-playback.sh PROBE.exe WORKDIR
set -euo pipefail
probe=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$work"

export WINEPREFIX=$work/prefix WINEDEBUG=-all,err+all
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe,winedbg.exe=d"
"$here/../wine/prefix.sh" "$WINEPREFIX"
source "$here/../wine/server.sh"
run_windows=$here/../wine/run-windows.py

fail() { echo "FAIL: $*" >&2; wineserver -k || true; exit 1; }
"$run_windows" reg add 'HKCU\Software\Wine\Drivers' /v Audio /t REG_SZ /d alsa /f >/dev/null 2>"$work/reg.err" ||
  fail "the audio driver could not be set: $(cat "$work/reg.err")"

# Plays with MusicVolume $1 for $2 ms (optionally the Ogg file $3) into $work/$4.wav.
play() {
  local volume=$1 ms=$2 file=$3 name=$4
  cat >"$work/asound.conf" <<CONF
</usr/share/alsa/alsa.conf>
pcm.!default {
  type file
  slave.pcm "null"
  file "$work/$name.wav"
  format "wav"
}
CONF
  rm -f "$work/$name.wav"
  # A session of its own for each play, on a server that cannot wind down between its steps.
  wine_server_start "$work/wineserver.log" || fail "$name: no Wine session"
  local args=("$volume" "$ms")
  [ -n "$file" ] && args+=("$(winepath -w "$file")")
  local started=$EPOCHREALTIME status=0
  ALSA_CONFIG_PATH=$work/asound.conf "$run_windows" --code-file "$work/$name.code" "$probe" "${args[@]}" \
    2>"$work/$name.err" | tr -d '\r' >"$work/$name.log" || status=$?
  local ended=$EPOCHREALTIME
  wine_server_stop
  [ "$status" -eq 0 ] || fail "$name: the probe ended with exit code $(cat "$work/$name.code" 2>/dev/null || echo "none from Windows") after" \
    "$(awk -v a="$started" -v b="$ended" 'BEGIN { printf "%.2f", b - a }') s; its output:" \
    "$(cat "$work/$name.log")" "its stderr (Wine's own errors among them): $(tail -n 8 "$work/$name.err")"
  grep -qx "initialised 1" "$work/$name.log" || fail "$name: the device did not open: $(cat "$work/$name.log")"
  grep -qx "loaded 1" "$work/$name.log" || fail "$name: the stream was refused"
  grep -q '^temp .*\\bas[^\\]*\.tmp$' "$work/$name.log" || fail "$name: no \"bas\" temporary file"
  grep -qx "temp_exists_after 0" "$work/$name.log" || fail "$name: the temporary library outlived the shut-down"
  [ -s "$work/$name.wav" ] || fail "$name: the device wrote nothing"
}

level() { python3 "$here/pcm-level.py" "$work/$1.wav" 2 | cut -d' ' -f1; }
sounding() { python3 "$here/pcm-level.py" "$work/$1.wav" 2 | cut -d' ' -f2; }

play 100 2500 "" full
play 40 2500 "" quiet
play 250 2500 "" clamped
full=$(level full) quiet=$(level quiet) clamped=$(level clamped)
echo "music RMS at MusicVolume 100: $full, 40: $quiet, 250: $clamped"
python3 - "$full" "$quiet" "$clamped" <<'PY' || fail "levels do not follow MusicVolume"
import sys
full, quiet, clamped = map(float, sys.argv[1:])
assert full > 0.02, "silent"
assert abs(quiet / full - 0.4) < 0.04, quiet / full
assert abs(clamped / full - 1.0) < 0.04, clamped / full
PY

# A half-second tone, looped: it sounds far longer than itself.
sox -V1 -n -r 44100 -c 2 -b 16 "$work/tone.wav" synth 0.5 sine 441 vol 0.5
oggenc -Q -q 6 -o "$work/tone.ogg" "$work/tone.wav"
play 100 2500 "$work/tone.ogg" loop
loop=$(sounding loop)
echo "the 0.5 s stream sounded for $loop s"
python3 -c "import sys; sys.exit(0 if float('$loop') >= 1.5 else 1)" || fail "the stream did not loop past its end"
wineserver -k || true
echo "PASS"
