#!/usr/bin/env bash
# Time to the first frame that shows the level, against a bare SDL2 + OpenGL window.
#
#   bench/startup/measure.sh [BUILD_DIR] [RUNS]       (defaults: build, 11)
#
# Runs, alternating, the bare window (bench/startup/BareWindow.cpp: open, clear, swap, exit)
# and the game up to its first frame with the level in it (--first-level-frame), RUNS times
# each under SDL_VIDEODRIVER=offscreen, every run through /usr/bin/time. Twice: with a cold
# data folder (a fresh, empty one for every run: a first start, the tutorial level) and with a
# warm one (one folder the game has run in before, as a returning player starts). Prints the
# median wall time of each and the ratio game / bare; user + system CPU time beside it; and the
# time to the first frame alone (launch to the swap of that frame, which both programs print),
# without the teardown that follows it.
# Wall time is taken with nanosecond clocks around each run (/usr/bin/time's own %e has only
# hundredths of a second); the machine's other work makes single runs noisy, so read medians.
# TASKSET="taskset -c 2-5" pins the runs (llvmpipe draws with threads: give it several cores);
# GAME=path/to/stackfort measures another build of the game against the same bare window.
set -euo pipefail

BUILD_DIR=${1:-build}
RUNS=${2:-11}
GAME=${GAME:-$BUILD_DIR/app/stackfort}  # GAME=other/stackfort compares another build
BARE="$BUILD_DIR/bench/startup/stackfort_bare_window"
TASKSET=${TASKSET:-}
for exe in "$GAME" "$BARE"; do
    if [[ ! -x $exe ]]; then
        echo "measure.sh: $exe is missing; build first: make build BUILD=$BUILD_DIR" >&2
        exit 1
    fi
done
if [[ ! -x /usr/bin/time ]]; then
    echo "measure.sh: /usr/bin/time is missing (apt-get install time)" >&2
    exit 1
fi
export SDL_VIDEODRIVER=offscreen

WORK=$(mktemp -d /tmp/stackfort-startup-XXXXXX)
trap 'rm -rf "$WORK"' EXIT

# One timed run: appends "wall_s cpu_s" to the file $1; the rest is the command.
timed() {
    local out=$1
    shift
    local start end
    start=$(date +%s%N)
    if ! $TASKSET /usr/bin/time -f "%U %S" -o "$WORK/time" "$@" >"$WORK/log" 2>&1; then
        echo "measure.sh: this run failed: $*" >&2
        cat "$WORK/log" >&2
        exit 1
    fi
    end=$(date +%s%N)
    # The game says which frame it stopped after; a run that never showed the level is no measure.
    if [[ $1 == "$GAME" ]] && ! grep -q "first frame with the level: frame" "$WORK/log"; then
        echo "measure.sh: the game stopped before it showed the level: $*" >&2
        cat "$WORK/log" >&2
        exit 1
    fi
    read -r user sys <"$WORK/time"
    local swapped
    swapped=$(sed -n 's/.*swapped at \([0-9]*\) ns.*/\1/p' "$WORK/log" | head -n 1)
    awk -v s="$start" -v e="$end" -v u="$user" -v y="$sys" -v f="${swapped:-0}" \
        'BEGIN { printf "%.4f %.3f %.4f\n", (e - s) / 1e9, u + y, (f > 0 ? (f - s) / 1e9 : 0) }' >>"$out"
}

median() {  # column $2 of the file $1
    sort -g -k"$2","$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.4f", m }'
}

# A throwaway run of each: shared libraries and content files in the page cache.
timed "$WORK/discard" "$BARE"
timed "$WORK/discard" "$GAME" --verbose --first-level-frame --data-dir "$WORK/warm" --seed 1

for ((i = 0; i < RUNS; ++i)); do
    timed "$WORK/bare" "$BARE"
    rm -rf "$WORK/cold"
    timed "$WORK/cold-game" "$GAME" --verbose --first-level-frame --data-dir "$WORK/cold" --seed 1
    timed "$WORK/bare" "$BARE"
    timed "$WORK/warm-game" "$GAME" --verbose --first-level-frame --data-dir "$WORK/warm" --seed 1
done

bare=$(median "$WORK/bare" 1)
echo "start-up to the first level frame, medians of $RUNS runs each (bare: $((2 * RUNS)) runs), wall seconds"
bareFirst=$(median "$WORK/bare" 3)
printf "  %-34s %s s   (cpu %s s)               first frame %s s\n" "bare SDL2 + OpenGL window" "$bare" \
    "$(median "$WORK/bare" 2)" "$bareFirst"
for kind in cold warm; do
    t=$(median "$WORK/$kind-game" 1)
    first=$(median "$WORK/$kind-game" 3)
    label="game, $kind data folder"
    printf "  %-34s %s s   (cpu %s s)   ratio %s   first frame %s s   ratio %s\n" "$label" "$t" \
        "$(median "$WORK/$kind-game" 2)" "$(awk -v a="$t" -v b="$bare" 'BEGIN { printf "%.2f", a / b }')" \
        "$first" "$(awk -v a="$first" -v b="$bareFirst" 'BEGIN { printf "%.2f", a / b }')"
done
