#!/usr/bin/env bash
# The game's look in sixteen screenshots, each from a fixed start, at 540x960:
#
#   scripts/screenshots.sh [BUILD_DIR] [OUT_DIR]
#
# first.png          a new game's first screen
# ghost_rooms.png    a new game beside the rooms that open later, as locked ghosts
# cell_block.png     the cell block after the tutorial's second cell: two cells
#                    bought, the next one's sale pad, the rest locked
# laundry_before.png the laundry's pad, then laundry_after.png once bought
# pile.png           the same, the avatar walking up the screen with a pile of clothes
# raid.png           the tutorial's first raid
# full_prison.png    every cell, zone, helper and upgrade bought: the cell block
# full_prison_intake.png  the same prison's busy intake
# full_prison_rooms.png    its laundry and shower at work
# full_prison_kitchen.png  its kitchen and the helpers' rooms
# second_arrival.png the second prison just after the move: the pad back
#                    between the wash rooms, the hall's wings still bare
# second_prison.png  the second prison a quarter of an hour after the autoplay moved there
# second_full_hall.png     the second prison complete: its hall
# second_full_canteen.png  its canteen wing and the far west cells
# second_full_staff.png    its staff wing and the far east cells
#
# SHOT_DISPLAY=:N draws on that X display instead of one of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build/release}
OUT=${2:-/tmp/cellblock-shots}
WORK="$OUT/games"
source scripts/shots/common.sh
rm -rf "$WORK"
mkdir -p "$WORK"

fresh() {  # a copy of a prepared game, so every shot starts from the same record
    rm -rf "$WORK/$2"
    cp -r "$WORK/$1" "$WORK/$2"
    echo "$WORK/$2"
}

mkdir -p "$WORK/new"
window "$WORK/new" "$NOW" "$OUT/first.png"
mkdir -p "$WORK/ghosts"
window "$WORK/ghosts" "$NOW" "$OUT/ghost_rooms.png" --script scripts/shots/ghost_rooms.txt

tutorial=$(sim_until "$WORK/tutorial" "$NOW" --script tests/sim/scripts/tutorial_to_second_cell.txt)
for shot in cell_block laundry_before laundry_after pile; do
    window "$(fresh tutorial "$shot")" "$tutorial" "$OUT/$shot.png" --script "scripts/shots/$shot.txt"
done

# Autoplay stops shortly before the tutorial's raid lesson.
raid=$(sim_until "$WORK/raid" "$NOW" --autoplay --seconds 1060 --fps 30)
window "$WORK/raid" "$raid" "$OUT/raid.png" --script scripts/shots/raid.txt --frames 30

full=$(make_full_prison "$WORK/full")
for shot in full_prison full_prison_intake full_prison_rooms full_prison_kitchen; do
    window "$(fresh full "$shot")" "$full" "$OUT/$shot.png" --script "scripts/shots/$shot.txt"
done

# Autoplay buys the whole first prison and moves on to the second (at about 7,450 s).
arrival=$(make_autoplay "$WORK/arrival" "$SECOND_SECONDS")
window "$WORK/arrival" "$arrival" "$OUT/second_arrival.png" --script scripts/shots/second_arrival.txt
second=$(sim_until "$WORK/second" "$NOW" --autoplay --seconds 8400 --fps 30)
window "$WORK/second" "$second" "$OUT/second_prison.png" --script scripts/shots/second_prison.txt
second_full=$(make_autoplay "$WORK/second_full" "$SECOND_FULL_SECONDS")
for shot in second_full_hall second_full_canteen second_full_staff; do
    window "$(fresh second_full "$shot")" "$second_full" "$OUT/$shot.png" --script "scripts/shots/$shot.txt"
done

ls "$OUT"/*.png
