#!/usr/bin/env bash
# The town: /s shows the scene, not the frame's blue, and it moves; with every shot cut short
# (VASTREL_TEST_SHOT_MS) a cut is seen whose cross-fade is caught mid-way; the music reaches
# an ALSA file device; no copy of the audio library stays in the temporary folder, also
# after the test window's close box; a device lost and reset is survived and the town comes
# back.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/integration.sh"
bench_init "$WORKROOT/scene" 800x600x24 || exit 1

# Music into a file: the bench has no sound card otherwise.
cat >"$BENCH_WORK/asound.conf" <<CONF
</usr/share/alsa/alsa.conf>
pcm.!default {
  type file
  slave.pcm "null"
  file "$BENCH_WORK/music.wav"
  format "wav"
}
CONF
export ALSA_CONFIG_PATH=$BENCH_WORK/asound.conf
bench_reg_add 'HKCU\Software\Wine\Drivers' Audio REG_SZ alsa
export VASTREL_TEST_SHOT_MS=1500

# RMS difference of two pictures, 0 to 1.
difference() { compare -metric RMSE "$1" "$2" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p'; }
not_blue() { ! bench_near "$(bench_mean "$1" "$2")" "0 0 255" 40; }
moving() { python3 -c "import sys; sys.exit(0 if float('${1:-0}') > 0.01 else 1)"; }
temp_copies() { find "$WINEPREFIX/drive_c" -iname 'bas*.tmp' 2>/dev/null | wc -l; }
# moved_from EARLIER LATER: the later picture differs from the earlier one (CHANGE is the RMS).
moved_from() {
  CHANGE=$(difference "$1" "$2")
  moving "$CHANGE"
}
# check_town_moving NAME DRAWN MOVING: once the scene is drawn, its picture (NAME-a) shows the
# town, not the frame's blue, in many colours, and a picture a second or more later (NAME-b)
# differs from it; DRAWN and MOVING name the checks. The first frames may come well after the
# log's line, and a busy machine may hold a frame for over a second: both are waited for.
check_town_moving() {
  bench_wait_drawn saver "$BENCH_WORK/$1-a.png" 60 800x600+0+0
  bench_check "$2" not_blue "$BENCH_WORK/$1-a.png" 800x600+0+0
  bench_check "  ... in many colours" many_colours "$BENCH_WORK/$1-a.png" 800x600+0+0
  sleep 1
  CHANGE=
  bench_check "$3" bench_wait_screen saver "$BENCH_WORK/$1-b.png" 10 moved_from "$BENCH_WORK/$1-a.png"
  echo "  ... by RMS ${CHANGE:-none}"
}

start_saver /s
bench_check "/s reaches its main loop" wait_loaded
check_town_moving town "the town is drawn, not the frame's blue" "the picture moves"

# Rounds of pictures of two shots and their cuts, made small afterwards. A round lasts 4 s,
# longer than two shots of 1.5 s and a fade of 850 ms whatever the speed of the machine, with
# pictures at most ten a second, so the 20 pictures that a blend may span reach across a whole
# fade. A cut between two shots that look alike shows no clear change, and on a busy machine the
# saver may draw too few frames of a fade to show it (beside nproc busy loops a third of the
# rounds did not): rounds follow one another, each judged on its own, until one shows a blend,
# while the saver runs and for at most BLEND_SECONDS. More rounds cannot make a saver that does
# not dissolve pass: with its fade left out, no round of 70, idle or busy, came below 0.17 of
# residual, where a blend needs 0.10.
ROUND_MS=4000
PICTURE_MS=100
BLEND_SECONDS=90
blend_round() {
  local n=0 i start now next frames=()
  start=$(date +%s%N)
  now=$start
  while ((now < start + ROUND_MS * 1000000)); do
    n=$((n + 1))
    import -display "$DISPLAY" -window root "$BENCH_WORK/frame-$n.ppm"
    next=$((start + n * PICTURE_MS * 1000000))
    now=$(date +%s%N)
    if ((now < next)); then
      sleep "$(printf '0.%09d' $((next - now)))"
      now=$next
    fi
  done
  for i in $(seq 1 "$n"); do
    convert "$BENCH_WORK/frame-$i.ppm" -scale '40x30!' -depth 8 "$BENCH_WORK/small-$i.ppm" && frames+=("$BENCH_WORK/small-$i.ppm")
    rm -f "$BENCH_WORK/frame-$i.ppm"
  done
  python3 "$here/scene_frames.py" blend "${frames[@]}"
}
bench_check "a cut dissolves: a picture blends the ending shot over the new one" \
  bench_wait_for saver "$BLEND_SECONDS" blend_round

bench_key space
bench_check "a key ends it through its close path" saver_closed
level=$(python3 "$here/../sound-wine/pcm-level.py" "$BENCH_WORK/music.wav" 2 2>/dev/null | cut -d' ' -f1)
bench_check "the music reached the audio device (RMS ${level:-none})" \
  python3 -c "import sys; sys.exit(0 if float('${level:-0}') > 0.01 else 1)"
bench_check "no copy of the audio library is left in the temporary folder" test "$(temp_copies)" -eq 0

unset VASTREL_TEST_SHOT_MS
start_saver /t
if bench_find_window saver 30000 && wait_loaded; then
  bench_helper post close >/dev/null
  bench_check "the test window's close box ends it" saver_gone
  bench_check "  ... and leaves no copy of the audio library" test "$(temp_copies)" -eq 0
else
  bench_check "the test window starts" false
fi

# A lost device: on "Windows 98" with a password the double refuses, deactivation loses the
# full-screen device without ending the saver, and reactivation lets it be reset.
bench_reg_add 'HKCU\Software\Wine' Version REG_SZ win98
bench_reg_add 'HKCU\Control Panel\Desktop' ScreenSaveUsePassword REG_DWORD 1
cp "$PASSWORD_CPL" "$BENCH_RUN/PASSWORD.CPL"
start_saver /s
if bench_find_window saver 30000 && wait_loaded; then
  bench_helper post --send activateapp 0 >/dev/null
  bench_helper post --send activateapp 1 >/dev/null
  bench_helper post --send raw 274 61728 0 >/dev/null # SC_RESTORE: Wine leaves it minimised
  bench_check "a lost device is reset" bench_wait_line saver "$BENCH_RUN/$SAVER_LOG_NAME" 'Restore state to complete.' 20
  check_town_moving reset "  ... and the town comes back" "  ... still moving"
else
  bench_check "the saver with a password starts" false
fi
bench_finish
