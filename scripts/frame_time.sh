#!/usr/bin/env bash
# Frame time of the window with the full prison under the software
# rasteriser on two cores, as a phone-sized budget check:
#
#   scripts/frame_time.sh [BUILD_DIR] [RUNS]      (CORES=2,3 to pin elsewhere than 0,1)
#
# Builds the full prison once (build/frame_time/full; delete it to rebuild),
# then draws 300 frames at 540x960 of two views (the cell block, the intake)
# RUNS times each (default 3), each run on a fresh copy, and prints each
# run's --stats lines. The machine should be quiet.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build/release}
RUNS=${2:-3}
CORES=${CORES:-0,1}
OUT=build/frame_time
source scripts/shots/common.sh
mkdir -p "$OUT"
if [[ ! -f "$OUT/full/prefs.json" || ! -f "$OUT/full.closed" ]]; then
    make_full_prison "$OUT/full" >"$OUT/full.closed"
fi
closed=$(cat "$OUT/full.closed")
# Two views: the cell block, and the intake (the busiest).
for view in full_prison full_prison_intake; do
    for run in $(seq "$RUNS"); do
        rm -rf "$OUT/run"
        cp -r "$OUT/full" "$OUT/run"
        WINDOW_PREFIX=(env LP_NUM_THREADS=2 taskset -c "$CORES")
        window "$OUT/run" "$closed" "$OUT/$view.png" --script "scripts/shots/$view.txt" --frames 300 --stats |
            grep -E "frame time|last frame" | sed "s/^/$view run $run: /"
    done
done
ls "$OUT"/*.png
