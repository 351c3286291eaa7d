# Shared by screenshots.sh and frame_time.sh: games prepared with the
# simulator on a fixed calendar, so the window later finds each one just
# closed (no time away to catch up) and every run is the same.
NOW=1800000000
FULL_SECONDS=7100  # autoplay long enough to buy every cell, zone and upgrade of the first prison (done by 6,818 s; seed 1 moves on to the second at 7,451 s)
SECOND_SECONDS=7580  # a little after that move: the second prison as the player first finds it
SECOND_FULL_SECONDS=17200  # the second prison complete too (seed 1's last purchase there is at about 16,390 s)

# sim DATA_DIR NOW ARGS...: runs the simulator; prints the calendar time its
# game ended at (NOW plus the simulated time of the last state line, or plus
# --seconds for autoplay).
sim_until() {
    local data=$1 now=$2
    shift 2
    local out
    out=$("$BUILD/cellblock-sim" --data-dir "$data" --now "$now" "$@")
    if [[ " $* " == *" --autoplay "* ]]; then
        local seconds
        seconds=$(printf '%s\n' "$@" | awk 'f{print;exit} /^--seconds$/{f=1}')
        echo $((now + seconds))
    else
        printf '%s\n' "$out" | python3 -c '
import json, math, sys
now = float(sys.argv[1])
lines = [l for l in sys.stdin if l.startswith("{")]
print(int(math.ceil(now + json.loads(lines[-1])["time"])) if lines else int(now))' "$now"
    fi
}

# make_autoplay DATA_DIR SECONDS: a game autoplayed that long, then its money
# stock collected and settled, ending on a state line. Prints the calendar
# time it was closed at.
make_autoplay() {
    local data=$1 seconds=$2
    rm -rf "$data"
    "$BUILD/cellblock-sim" --data-dir "$data" --autoplay --seconds "$seconds" --fps 30 --now "$NOW" >/dev/null
    sim_until "$data" $((NOW + seconds)) --script scripts/shots/full_prison_settle.txt
}

# The full prison: every cell, zone, helper and upgrade bought. Prints the
# calendar time it was closed at.
make_full_prison() {
    make_autoplay "$1" "$FULL_SECONDS"
}

# window DATA_DIR NOW PNG ARGS...: one deterministic off-screen run at 540x960,
# under the command prefix in WINDOW_PREFIX (an array) if set; on the X
# display SHOT_DISPLAY (say :132) if set, else on a display of its own.
window() {
    local data=$1 now=$2 png=$3
    shift 3
    local xvfb=(xvfb-run -a -s "-screen 0 1280x1024x24")
    [[ -n "${SHOT_DISPLAY:-}" ]] && xvfb=(env DISPLAY="$SHOT_DISPLAY")
    ${WINDOW_PREFIX[@]+"${WINDOW_PREFIX[@]}"} "${xvfb[@]}" "$BUILD/cellblock" --data-dir "$data" --now "$now" \
        --screenshot "$png" "$@"
}
