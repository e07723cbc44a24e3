#include "game/bot/BotPersona.h"

namespace sf {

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

std::optional<BotPersona> BotPersona::Named(std::string_view name) {
    if (name == "careful") return Careful();
    if (name == "greedy") return Greedy();
    if (name == "idle") return Idle();
    return std::nullopt;
}

}  // namespace sf
