#!/usr/bin/env bash
# Fails on an include that runs against the layering: app > game > engine, the headless engine
# never includes the window library (render/gl, platform/sdl), and inside game/ a folder includes
# only itself and the folders listed before it in GAME_ORDER. It also fails where a game folder
# names a class of a higher folder without including it: a forward declaration (`class Cannon;`)
# or a use as a type (`Cannon*`, `Ref<Cannon>`, `Cannon::X`, `Cannon name`). docs/ARCHITECTURE.md
# explains it.
set -euo pipefail
cd "$(dirname "$0")/.."

GAME_ORDER="common saves services input economy ui upgrades data carrying enemies cannons player machines assistants station tutorial content level flow bot"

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

# The classes, structs and enums each game folder defines (at the top level of a header), then
# every file's mentions of them with comments and strings left out. A name two folders define
# counts as the lower one's, so a clash never fails a file on a guess.
mapfile -t sources < <(find game -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
awk -v order="$GAME_ORDER" '
BEGIN { n = split(order, names, " "); for (i = 1; i <= n; i++) rank[names[i]] = i }
FNR == 1 { split(FILENAME, f, "/"); folder = f[2]; inComment = 0 }
# The line without comments, string and character literals.
function code(line,    out, p) {
    out = ""
    while (line != "") {
        if (inComment) {
            p = index(line, "*/")
            if (p == 0) return out
            line = substr(line, p + 2); inComment = 0
            continue
        }
        p = index(line, "/*")
        if (p == 0) { out = out line; break }
        out = out substr(line, 1, p - 1); line = substr(line, p + 2); inComment = 1
    }
    gsub(/\/\/.*$/, "", out)
    gsub(/\047([^\047\\]|\\.)*\047/, "\047\047", out)
    gsub(/"([^"\\]|\\.)*"/, "\"\"", out)
    return out
}
phase == 1 {
    # A nested type of the same name (LevelData::Route) belongs to that file.
    if (match($0, /^[ \t]+(class|struct|union|enum class|enum struct|enum) [A-Za-z_][A-Za-z0-9_]*[ \t]*(\{|:)/)) {
        name = substr($0, RSTART, RLENGTH); sub(/[ \t]*(\{|:)$/, "", name); sub(/^.* /, "", name)
        nested[FILENAME, name] = 1
    }
    if (FILENAME !~ /\.h$/ || !(folder in rank)) next
    line = $0; sub(/^template <[^>]*> /, "", line)
    if (match(line, /^(class|struct|union|enum class|enum struct|enum) [A-Za-z_][A-Za-z0-9_]*/)) {
        name = substr(line, RSTART, RLENGTH); sub(/^.* /, "", name)
        rest = substr(line, RSTART + RLENGTH)
        if (rest ~ /^[ \t]*;/) next
        if (!(name in home) || rank[folder] < rank[home[name]]) home[name] = folder
    }
    next
}
phase == 2 {
    if (!(folder in rank)) next
    line = code($0)
    if (line ~ /^[ \t]*#/) next
    forward = line ~ /^[ \t]*(class|struct) [A-Za-z_][A-Za-z0-9_]*[ \t]*;/
    previous = ""
    while (match(line, /[A-Za-z_][A-Za-z0-9_]*/)) {
        name = substr(line, RSTART, RLENGTH); before = substr(line, 1, RSTART - 1)
        line = substr(line, RSTART + RLENGTH)
        qualifier = previous; previous = name
        if (!(name in home) || rank[home[name]] <= rank[folder] || ((FILENAME, name) in nested)) continue
        # A member (x.Level, p->Player, Settings::Level) is not the class of that name; sf::X is.
        if (before ~ /(\.|->)[ \t]*$/) continue
        if (before ~ /::[ \t]*$/ && !(before ~ /^[ \t]*::[ \t]*$/ && qualifier == "sf")) continue
        asType = forward || line ~ /^[ \t]*([*&]|::|[A-Za-z_])/ || before ~ /(<|class |struct )[ \t]*$/
        if (!asType) continue
        what = forward ? "declares" : "uses"
        print "check-layers: " FILENAME ":" FNR ": game/" folder " " what " " name " of the higher folder game/" home[name] > "/dev/stderr"
        failed = 1
    }
}
END {
    if (failed) exit 1
    print "check-layers: no game folder names a class of a higher one"
}' phase=1 "${sources[@]}" phase=2 "${sources[@]}"
