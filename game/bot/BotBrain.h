// The autoplay player's choices: a short list of rules, each giving a score and an intent
// from what it sees; the best one wins, and the one being followed keeps a head start so the
// character does not dither between two. Nothing in it knows a particular level: pads,
// machines and routes are whatever the view shows. The persona only weighs the rules.
#pragma once

#include <string>
#include <vector>

#include "game/bot/BotIntent.h"
#include "game/bot/BotPersona.h"
#include "game/bot/BotView.h"

namespace sf {

class BotBrain {
public:
    explicit BotBrain(BotPersona persona) : _persona(persona) {}

    const BotPersona& persona() const { return _persona; }
    /// The intent for this moment.
    BotIntent Decide(const BotView& view);
    /// A new level (or the same again) is on screen: forget what was under way.
    void Forget();

    /// How a cannon of this level would cover the routes from `pad`: metres of route in range.
    static float RouteCover(const BotView& view, Vec3 pad, float range);
    /// Share of the character's recent time spent on trips with bullet packs (buying,
    /// collecting, loading): it grows with the walk between the bullet machine and the cannons
    /// and with the bullets they fire.
    float haulShare() const { return static_cast<float>(_haulShare); }

private:
    struct Candidate {
        float score = 0;
        BotIntent intent;
    };
    void Consider(float score, const BotIntent& intent);
    void ScreenRules(const BotView& view);
    void ArrowRule(const BotView& view);
    void CarryRules(const BotView& view);
    void ShopRules(const BotView& view);
    void CannonRules(const BotView& view);
    void StationRules(const BotView& view);
    void WatchTime(const BotView& view, const char* rule);
    /// Money the next cannon (while one has somewhere to go) and the next loads will need.
    int NextNeed(const BotView& view);
    void CoinRules(const BotView& view);
    void GunRule(const BotView& view);

    /// RouteCover, remembered per place and range: routes stay put for a level.
    float Cover(const BotView& view, Vec3 pad, float range);
    /// The highest level a merge makes: the game's top, or lower where the persona stops.
    int TopLevel() const;
    const BotView::Shop* FindShop(const BotView& view, bool cannons) const;
    /// The lowest share of a full load among the standing cannons (1 with none).
    static float LowestLoad(const BotView& view);
    bool Blocked(Vec3 at, double now) const;

    BotPersona _persona;
    std::vector<Candidate> _candidates;
    const char* _following = nullptr;  ///< rule of the intent being followed
    Vec3 _followingTo;
    double _arrivedAt = -1;  ///< when the character reached the followed intent's place
    double _now = 0;
    bool _playPressed = false;  ///< tap to play was pressed on this level
    bool _wavesTapped = false;  ///< the lift that starts the waves was given
    struct Block {
        Vec3 at;
        double until = 0;
    };
    std::vector<Block> _blocked;  ///< places where the awaited button never showed
    struct KnownCover {
        Vec3 at;
        float range = 0;
        float cover = 0;
    };
    std::vector<KnownCover> _covers;
    int _coverLevel = -1;  ///< the level the remembered covers belong to
    double _lastDecide = 0;
    double _haulShare = 0;  ///< running mean of being on a pack trip, from the first cannon on
};

}  // namespace sf
