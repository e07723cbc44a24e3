#!/usr/bin/env bash
# Fails on an include that runs against the layering: app > game > engine, the headless engine
# never includes the window library (render/gl, platform/sdl), and inside game/ a folder includes
# only itself and the folders listed before it in GAME_ORDER. docs/ARCHITECTURE.md explains it.
set -euo pipefail
cd "$(dirname "$0")/.."

GAME_ORDER="common saves services input economy ui ai upgrades data carrying enemies cannons player machines assistants station tutorial content level flow"

grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' engine game --include='*.h' --include='*.cpp' |
awk -v order="$GAME_ORDER" '
BEGIN { n = split(order, names, " "); for (i = 1; i <= n; i++) rank[names[i]] = i }
function window(path) { return path ~ /^engine\/(render\/gl|platform\/sdl)\// }
{
    split($0, parts, ":"); file = parts[1]; line = parts[2]
    target = $0; sub(/^[^"]*"/, "", target); sub(/".*$/, "", target)
    bad = ""
    if (file ~ /^engine\//) {
        if (target ~ /^(game|app)\//) bad = "the engine includes " target
        else if (window(target) && !window(file)) bad = "the headless engine includes the window library (" target ")"
    } else if (file ~ /^game\//) {
        if (target ~ /^app\//) bad = "the game includes " target
        else if (window(target)) bad = "the game includes the window library (" target ")"
        else if (target ~ /^game\//) {
            split(file, f, "/"); split(target, t, "/")
            if (!(f[2] in rank)) bad = "game/" f[2] " is not in the folder order (tools/check-layers.sh)"
            else if (!(t[2] in rank)) bad = "game/" t[2] " is not in the folder order (tools/check-layers.sh)"
            else if (rank[t[2]] > rank[f[2]]) bad = "game/" f[2] " includes " target " from the higher folder game/" t[2]
        }
    }
    if (bad != "") { print "check-layers: " file ":" line ": " bad > "/dev/stderr"; failed = 1 }
}
END {
    if (failed) exit 1
    print "check-layers: every include keeps the layering"
}'
