#!/usr/bin/env bash
# Runs tools/check-layers.sh on small made-up trees and fails unless it rejects each upward
# reference and accepts each look-alike: the check must be able to fail.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
# expect <pass|fail> <what> <text of game/economy/Wallet.h>
expect() {
    local want=$1 what=$2 text=$3
    rm -rf "$work/tree" && mkdir -p "$work/tree/tools" "$work/tree/engine" "$work/tree/game/economy" "$work/tree/game/player"
    cp "$here/check-layers.sh" "$work/tree/tools/"
    printf '#pragma once\nnamespace sf {\nclass Player {\npublic:\n    int Level = 0;\n};\n}  // namespace sf\n' \
        >"$work/tree/game/player/Player.h"
    printf '#include "game/player/Player.h"\n' >"$work/tree/game/player/Player.cpp"
    printf '%s\n' "$text" >"$work/tree/game/economy/Wallet.h"
    local got=pass
    bash "$work/tree/tools/check-layers.sh" >"$work/out" 2>&1 || got=fail
    if [ "$got" != "$want" ]; then
        echo "check-layers-selftest: $what: expected $want, got $got:" >&2
        sed 's/^/  /' "$work/out" >&2
        failures=$((failures + 1))
    fi
}

expect fail "an include from a higher folder" '#include "game/player/Player.h"'
expect fail "a forward declaration" $'namespace sf {\nclass Player;\n}'
expect fail "a pointer parameter" $'namespace sf {\nvoid Pay(Player* who);\n}'
expect fail "a template argument" $'namespace sf {\nRef<Player> owner;\n}'
expect fail "a qualified name" $'namespace sf {\nint x = sf::Player::kSize;\n}'
expect pass "a member of that name" $'namespace sf {\nint Get(Settings s) { return s.Player + s->Player; }\n}'
expect pass "a nested struct of that name" $'namespace sf {\nstruct Wallet {\n    struct Player {\n        int id;\n    };\n    Player player;\n};\n}'
expect pass "a comment and a string" $'namespace sf {\n// a Player* is never held here\nconst char* kName = "Player* x";\n}'
expect pass "a field of that name" $'namespace sf {\nstruct Wallet {\n    int Player = 0;\n};\n}'

if [ "$failures" -ne 0 ]; then exit 1; fi
echo "check-layers-selftest: every case as expected"
