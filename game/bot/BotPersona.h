// The three ways the autoplay player plays: one list of rules, other weights.
#pragma once

#include <optional>
#include <string_view>

namespace sf {

struct BotPersona {
    const char* name = "careful";
    /// Never walks: taps to play and presses the end windows' buttons only.
    bool idle = false;
    /// Share of a full load below which a cannon is worth a trip with bullet packs.
    float reloadBelow = 0.7f;
    /// Money kept back after a purchase, in prices of the cheapest cannon: what the next merge
    /// or the next load will need.
    float reserveCannons = 1.0f;
    /// Buys cannons as soon as they are affordable, before loading those it has.
    bool spendAtOnce = false;
    /// Upgrades bought only once this many cannons stand.
    int upgradesAfterCannons = 4;
    /// Share of the character's time that carrying packs must take before an assistant, who
    /// carries them instead, is worth hiring.
    float hireShare = 0.35f;
    /// How far a coin is worth walking for, in metres, when nothing more useful waits.
    float coinReach = 14;
    /// Hires assistants at the upgrade station (when worth it).
    bool hires = true;
    /// Merges cannons up to this level, no further (the game's cannons go up to 3).
    int mergeUpTo = 3;

    static BotPersona Careful();
    static BotPersona Greedy();
    static BotPersona Idle();
    /// The careful player without one ability, to measure what a level needs of it: it never
    /// hires an assistant, or it never merges a cannon beyond level 2.
    static BotPersona CarefulWithoutHiring();
    static BotPersona CarefulWithoutLevel3();
    /// "careful", "greedy", "idle", "careful-no-hire" or "careful-no-level3"; nothing for any
    /// other name.
    static std::optional<BotPersona> Named(std::string_view name);
};

}  // namespace sf
