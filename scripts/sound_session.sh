#!/usr/bin/env bash
# Records what the game sounds like in play, through SDL's disk audio driver,
# and checks the mix never clips:
#
#   scripts/sound_session.sh [BUILD_DIR] [OUT_DIR]     (needs Xvfb, xdotool, sox)
#
# Three sessions in the window on an X display of its own (SHOT_DISPLAY=:N
# to pick one), each from a game prepared by the simulator and steered with
# keys and clicks by xdotool:
#   full   the full prison: collecting a run of coins at the money stock,
#          the pile filled at the clothes stock and dropped at the bin, the
#          pause panel opened, its pages dragged and flicked, closed; helpers
#          dress, clean and repair, prisoners break furniture, police come
#   buy    after the tutorial's second cell: the laundry's window opens on its
#          pad, Buy, the window closes
#   raid   the tutorial's first raid: the alarm
#   away   a game closed an hour ago (by the real clock): the away window,
#          Collect, the coins flying into the balance as a rising run of notes
# For each it prints sox's statistics and the count of clipped samples (at
# full scale), and draws a spectrogram (OUT_DIR/NAME.png). Exit status 1 when
# a sample clips or a peak passes -3 dBFS.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build/release}
OUT=${2:-/tmp/cellblock-sound}
for tool in xdotool sox Xvfb; do
    command -v "$tool" >/dev/null || { echo "sound_session.sh needs $tool (apt-get install xdotool sox xvfb)" >&2; exit 2; }
done
source scripts/shots/common.sh
WORK="$OUT/games"
rm -rf "$WORK"
mkdir -p "$WORK"
display=${SHOT_DISPLAY:-}
xvfb_pid=
if [[ -z "$display" ]]; then
    display=:$((200 + RANDOM % 50))
    Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
    xvfb_pid=$!
    sleep 1
fi
cleanup() { [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT

# play NAME DATA SCRIPT FRAMES ACTIONS: runs the window for FRAMES frames after
# SCRIPT, recording into OUT/NAME.raw, while ACTIONS (a function) steers it.
play() {
    local name=$1 data=$2 script=$3 frames=$4 actions=$5
    rm -f "$OUT/$name.raw"
    DISPLAY=$display SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$OUT/$name.raw" \
        "$BUILD/cellblock" --data-dir "$data" --script "$script" --frames "$frames" >"$OUT/$name.log" 2>&1 &
    local pid=$!
    local win=
    for _ in $(seq 100); do
        win=$(DISPLAY=$display xdotool search --pid "$pid" 2>/dev/null | tail -1 || true)
        [[ -n "$win" ]] && break
        sleep 0.1
    done
    if [[ -n "$win" ]]; then
        sleep 1.5
        DISPLAY=$display "$actions" "$win" || true
    fi
    wait "$pid" || true
}

key() {  # key WINDOW KEY SECONDS: holds a key
    xdotool keydown --window "$1" "$2"
    sleep "$3"
    xdotool keyup --window "$1" "$2"
}

full_actions() {
    local w=$1
    sleep 3                      # collecting at the money stock
    key "$w" d 1.6; sleep 3      # to the clothes stock: the pile fills
    key "$w" d 0.5; key "$w" s 0.3; sleep 2  # to the bin
    xdotool key --window "$w" Escape; sleep 0.6
    xdotool mousemove --window "$w" 400 480 mousedown 1
    for x in 360 300 240 180 140; do xdotool mousemove --window "$w" "$x" 480; sleep 0.05; done
    xdotool mouseup 1; sleep 1   # a slow drag
    xdotool mousemove --window "$w" 400 480 mousedown 1 mousemove --window "$w" 330 480 mouseup 1; sleep 1  # a flick
    xdotool key --window "$w" Escape; sleep 1
    key "$w" a 1.2; sleep 2
}

buy_actions() {
    local w=$1
    sleep 4
    xdotool mousemove --window "$w" 270 700 click 1; sleep 1   # Buy
    sleep 3
}

raid_actions() {
    sleep 10
}

away_actions() {
    local w=$1
    sleep 2
    xdotool mousemove --window "$w" 270 737 click 1; sleep 4   # Collect
}

full=$(make_full_prison "$WORK/full")
printf 'goto MoneyStock\nwait 1\n' >"$WORK/at_money.txt"
play full "$WORK/full" "$WORK/at_money.txt" 9000 full_actions

sim_until "$WORK/buy" "$NOW" --script tests/sim/scripts/tutorial_to_second_cell.txt >/dev/null
printf 'goto MoneyStock\nwait 3\ngoto LaundryZone\n' >"$WORK/to_laundry.txt"
play buy "$WORK/buy" "$WORK/to_laundry.txt" 3000 buy_actions

sim_until "$WORK/raid" "$NOW" --autoplay --seconds 1030 --fps 30 >/dev/null
# One more prisoner to his cell starts the raid lesson; the raid comes live.
printf 'goto SelectZone\nwait 3\ngoto ClothesStock\nwait 5\ngoto @queue-head\n' >"$WORK/to_raid.txt"
play raid "$WORK/raid" "$WORK/to_raid.txt" 4000 raid_actions

# Closed an hour before now: the window opens with the away window.
"$BUILD/cellblock-sim" --data-dir "$WORK/away" --autoplay --seconds 2400 --fps 30 \
    --now $(($(date +%s) - 3600 - 2400)) >/dev/null
printf 'wait 0.1\n' >"$WORK/away.txt"
play away "$WORK/away" "$WORK/away.txt" 900 away_actions

ok=0
for name in full buy raid away; do
    raw="$OUT/$name.raw"
    echo "== $name"
    sox -t raw -r 44100 -e signed -b 16 -c 2 "$raw" -n stats 2>&1 | grep -E "Pk lev dB|RMS lev dB|Length s"
    sox -t raw -r 44100 -e signed -b 16 -c 2 "$raw" -n spectrogram -x 1200 -y 400 -t "$name" -o "$OUT/$name.png"
    python3 - "$raw" <<'PY' || ok=1
import array, math, sys
a = array.array("h")
with open(sys.argv[1], "rb") as f:
    a.frombytes(f.read())
clipped = sum(1 for v in a if v >= 32767 or v <= -32768)
peak = max((abs(v) for v in a), default=0) / 32768
db = 20 * math.log10(peak) if peak > 0 else float("-inf")
print("samples %d, clipped %d, peak %.4f (%.2f dBFS)" % (len(a), clipped, peak, db))
sys.exit(1 if clipped or db > -3.0 else 0)
PY
done
exit $ok
