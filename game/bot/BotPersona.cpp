/*
 * Builds the presets as copies of the header's default weights with a few fields changed, so a new
 * default reaches each preset that doesn't set that field itself.
 */
#include "game/bot/BotPersona.h"

namespace sf {

// The default member values are the careful weights, its name included.
BotPersona BotPersona::Careful() { return {}; }

BotPersona BotPersona::Greedy() {
    BotPersona p;
    p.name = "greedy";
    p.reloadBelow = 0.25f;
    p.reserveCannons = 0;
    p.spendAtOnce = true;
    p.upgradesAfterCannons = 0;
    p.coinReach = 10;
    return p;
}

BotPersona BotPersona::Idle() {
    BotPersona p;
    p.name = "idle";
    p.idle = true;
    return p;
}

BotPersona BotPersona::CarefulWithoutHiring() {
    BotPersona p;
    p.name = "careful-no-hire";
    p.hires = false;
    return p;
}

BotPersona BotPersona::CarefulWithoutLevel3() {
    BotPersona p;
    p.name = "careful-no-level3";
    p.mergeUpTo = 2;
    return p;
}

// Matches exactly, case included; an unknown name gives nullopt, not the careful player.
std::optional<BotPersona> BotPersona::Named(std::string_view name) {
    if (name == "careful") return Careful();
    if (name == "greedy") return Greedy();
    if (name == "idle") return Idle();
    if (name == "careful-no-hire") return CarefulWithoutHiring();
    if (name == "careful-no-level3") return CarefulWithoutLevel3();
    return std::nullopt;
}

}  // namespace sf
