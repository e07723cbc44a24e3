#!/usr/bin/env bash
# The crowd at the base as a player's run measures it: the headless game on level 2's layout
# with 20 small buildings of 16 slots, one wave of 300 basic enemies that do no damage
# (content/ here, laid over the shipped assets). Wall time of the run with 300 enemies minus the
# same run with 1, divided by the live-enemy frames of the 300 run, is the cost of one enemy
# for one frame.
#
#   bench/crowdrun/run.sh [BUILD] [RUNS] [FRAMES] [CORES]
#
# BUILD is a build folder with app/stackfort (default build-release, made with
# -DCMAKE_BUILD_TYPE=Release); each run is repeated RUNS times (default 3) and the fastest
# kept; FRAMES frames are played (default 5400, 90 s); the game is pinned to CORES with taskset
# (default 2,3) when taskset is there.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-build-release}
runs=${2:-3}
frames=${3:-5400}
cores=${4:-2,3}
game="$root/$build/app/stackfort"
[ -x "$game" ] || { echo "no $game: cmake -S . -B $build -DCMAKE_BUILD_TYPE=Release && cmake --build $build --target stackfort" >&2; exit 1; }
pin=()
command -v taskset >/dev/null && pin=(taskset -c "$cores")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for n in 300 1; do
    mkdir -p "$work/content$n"
    cp -r "$root/content/assets" "$work/content$n/"
    cp -r "$here/content/." "$work/content$n/"
    sed -i "s/\"enemiesCount\": 300/\"enemiesCount\": $n/" "$work/content$n/assets/crowd.json"
done

# Seconds of the fastest of $runs runs with $1 enemies; its trace is left in $work/trace$1.
run() {
    local n=$1 best=
    for ((i = 0; i < runs; i++)); do
        rm -rf "$work/data"
        local start end
        start=$(date +%s.%N)
        "${pin[@]}" "$game" --headless --content "$work/content$n" --script "$here/script.jsonl" --frames "$frames" \
            --trace "$work/trace$n" --data-dir "$work/data" --reset-progress --seed 1 >/dev/null
        end=$(date +%s.%N)
        best=$(python3 -c "a=$end-$start; b='$best'; print(a if not b or a < float(b) else b)")
    done
    echo "$best"
}

wall300=$(run 300)
wall1=$(run 1)
python3 - "$work/trace300" "$work/trace1" "$frames" "$wall300" "$wall1" <<'PY'
import json, sys
trace300, trace1, frames, wall300, wall1 = sys.argv[1], sys.argv[2], int(sys.argv[3]), float(sys.argv[4]), float(sys.argv[5])

def live_frames(path):
    spawned, killed, total = {}, {}, 0
    for line in open(path):
        e = json.loads(line)
        if e.get("event") == "EnemySpawned": spawned[e["id"]] = e["frame"]
        elif e.get("event") == "EnemyKilled": killed[e["id"]] = e["frame"]
    for i, f in spawned.items(): total += killed.get(i, frames) - f
    return len(spawned), len(killed), total

n300, k300, live300 = live_frames(trace300)
n1, k1, live1 = live_frames(trace1)
print(f"frames {frames}: 300-run {wall300:.3f} s ({n300} spawned, {k300} killed), 1-run {wall1:.3f} s ({n1} spawned)")
print(f"live-enemy frames {live300 - live1}: {(wall300 - wall1) * 1e6 / (live300 - live1):.2f} us per enemy per frame")
PY
