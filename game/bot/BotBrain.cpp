#include "game/bot/BotBrain.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace sf {

namespace {
/// Two cannons of one level merge into the next, up to this one.
constexpr int kTopCannonLevel = 3;
/// Head start of the intent being followed over a new one, in score points.
constexpr float kStickiness = 4;
/// Extra head start while standing on a pay zone that is still buying: leaving cancels it.
constexpr float kPayingBonus = 15;
/// Seconds at a place waiting for its button before the place is given up for a while.
constexpr double kButtonPatience = 3.0;
constexpr double kBlockSeconds = 12;
/// Metres of route between two samples of the cover measure.
constexpr float kCoverStep = 0.5f;
/// Metres from an enemy at which the hand gun is sure to reach it.
constexpr float kGunReach = 3.5f;
/// Metres from its route's end at which an enemy is hitting the base.
constexpr float kAtTheBase = 4;
/// Metres from an attack slot at which an enemy stands there hitting its building.
constexpr float kAtASlot = 1.5f;
/// Metres a second the character walks with a load (near enough for planning trips).
constexpr float kWalkingPace = 5;
/// Game seconds a cannon's load lasts while a wave comes at it: how often it wants a trip.
constexpr float kSecondsALoadLasts = 20;
/// Metres within which waiting packs are taken whether or not a cannon wants them yet.
constexpr float kPacksAtHand = 8;
/// Game seconds over which the share of time on pack trips is averaged.
constexpr double kShareSeconds = 20;

BotIntent Walk(const char* rule, Vec3 to, float near, const char* press = nullptr) {
    BotIntent intent;
    intent.rule = rule;
    intent.walk = true;
    intent.to = {to.x, 0, to.z};
    intent.near = near;
    intent.press = press;
    return intent;
}

BotIntent Press(const char* rule, const char* button) {
    BotIntent intent;
    intent.rule = rule;
    intent.press = button;
    return intent;
}

/// The rules that make up a trip with bullet packs: what an assistant would do instead.
bool IsPackTrip(const char* rule) {
    return rule && (std::strcmp(rule, "buy packs") == 0 || std::strcmp(rule, "collect packs") == 0 ||
                    std::strcmp(rule, "load") == 0);
}

bool IsPayZoneRule(const char* rule) {
    return rule && (std::strcmp(rule, "buy packs") == 0 || std::strcmp(rule, "buy cannon") == 0);
}
}  // namespace

void BotBrain::Forget() {
    _following = nullptr;
    _arrivedAt = -1;
    _wavesTapped = false;
    _playPressed = false;
    _blocked.clear();
    _covers.clear();
    _lastDecide = 0;
    _haulShare = 0;
}

void BotBrain::WatchTime(const BotView& view, const char* rule) {
    const double dt = std::clamp(view.time - _lastDecide, 0.0, 0.5);
    _lastDecide = view.time;
    // From the first cannon on: before it there is nothing to carry packs to.
    if (view.cannons.empty() && _haulShare <= 0) return;
    // A running mean over the last half minute or so: what the trips take now.
    const double onTrip = IsPackTrip(rule) ? 1 : 0;
    _haulShare += (onTrip - _haulShare) * dt / kShareSeconds;
}

int BotBrain::TopLevel() const { return std::min(kTopCannonLevel, _persona.mergeUpTo); }

int BotBrain::NextNeed(const BotView& view) {
    const BotView::Shop* packs = FindShop(view, false);
    const BotView::Shop* cannons = FindShop(view, true);
    int need = packs ? 2 * packs->cost : 0;
    if (!cannons || !cannons->open) return need;
    // A cannon for every free pad that covers a route, or one for the next merge.
    const float range = view.cannons.empty() ? 6 : view.cannons.front().range;
    int pads = 0;
    for (const Vec3& pad : view.freeDeployZones)
        if (Cover(view, pad, range) > 0) ++pads;
    const bool merge =
        std::any_of(view.cannons.begin(), view.cannons.end(), [&](const auto& c) { return c.level < TopLevel(); });
    return need + cannons->cost * std::max(pads, merge ? 1 : 0);
}

float BotBrain::Cover(const BotView& view, Vec3 pad, float range) {
    if (view.levelIndex != _coverLevel || _covers.size() > 256) {
        _covers.clear();
        _coverLevel = view.levelIndex;
    }
    for (const KnownCover& known : _covers)
        if (known.range == range && FlatDistance(known.at, pad) < 0.05f) return known.cover;
    const float cover = RouteCover(view, pad, range);
    _covers.push_back({pad, range, cover});
    return cover;
}

float BotBrain::RouteCover(const BotView& view, Vec3 pad, float range) {
    float cover = 0;
    for (const std::vector<Vec3>& route : view.routes)
        for (size_t i = 1; i < route.size(); ++i) {
            const float length = FlatDistance(route[i - 1], route[i]);
            const int steps = std::max(1, static_cast<int>(length / kCoverStep));
            for (int s = 0; s < steps; ++s) {
                const float t = (static_cast<float>(s) + 0.5f) / static_cast<float>(steps);
                const Vec3 p = route[i - 1] + (route[i] - route[i - 1]) * t;
                if (FlatDistance(p, pad) <= range) cover += length / static_cast<float>(steps);
            }
        }
    return cover;
}

float BotBrain::LowestLoad(const BotView& view) {
    float lowest = 1;
    for (const auto& c : view.cannons)
        lowest = std::min(lowest, static_cast<float>(c.bullets) / static_cast<float>(c.fullLoad));
    return lowest;
}

const BotView::Shop* BotBrain::FindShop(const BotView& view, bool cannons) const {
    for (const auto& shop : view.shops)
        if (shop.makesCannons == cannons) return &shop;
    return nullptr;
}

bool BotBrain::Blocked(Vec3 at, double now) const {
    return std::any_of(_blocked.begin(), _blocked.end(),
                       [&](const Block& b) { return b.until > now && FlatDistance(b.at, at) < 1.0f; });
}

void BotBrain::Consider(float score, const BotIntent& intent) {
    if (intent.walk && Blocked(intent.to, _now)) return;
    _candidates.push_back({score, intent});
}

// Windows and the start of play: what the screen asks for, whoever plays.
void BotBrain::ScreenRules(const BotView& view) {
    if (view.victory) {
        Consider(100, Press("continue", "ContinueButton"));
    } else if (view.loss) {
        Consider(100, Press("restart", "RestartButton"));
    } else if (view.tapToPlay) {
        Consider(100, Press("tap to play", "TapToPlayButton"));
    } else if (view.levelShown && _playPressed && !_wavesTapped) {
        BotIntent tap;
        tap.rule = "start the waves";
        tap.tap = true;
        Consider(100, tap);
    }
}

// The tutorial shows the way with its arrow; following it is the first thing to do.
void BotBrain::ArrowRule(const BotView& view) {
    if (!view.arrow) return;
    const Vec3 at = *view.arrow;
    const char* press = nullptr;
    if (!view.cannonsCarried.empty()) {
        const bool onCannon = std::any_of(view.cannons.begin(), view.cannons.end(),
                                          [&](const auto& c) { return FlatDistance(c.position, at) < 1.5f; });
        press = onCannon ? "MergeButton" : "DropButton";
    }
    Consider(50, Walk("follow the arrow", at, 0.5f, press));
}

// A carried cannon goes onto a pad or into a standing cannon of its level; carried packs go to
// the cannon that needs them most.
void BotBrain::CarryRules(const BotView& view) {
    for (int level : view.cannonsCarried) {
        if (level >= TopLevel()) continue;
        const BotView::DeployedCannon* best = nullptr;
        for (const auto& c : view.cannons)
            if (c.level == level && !Blocked(c.position, _now) &&
                (!best || FlatDistance(c.position, view.character) < FlatDistance(best->position, view.character)))
                best = &c;
        if (best) Consider(_persona.spendAtOnce ? 26 : 32, Walk("merge", best->position, 1.0f, "MergeButton"));
    }
    if (!view.cannonsCarried.empty()) {
        const float range = view.cannons.empty() ? 6 : view.cannons.front().range;
        const Vec3* bestPad = nullptr;
        float bestCover = -1;
        for (const Vec3& pad : view.freeDeployZones) {
            if (Blocked(pad, _now)) continue;
            // Cover first; of two pads alike, the nearer.
            const float cover = Cover(view, pad, range) - 0.01f * FlatDistance(pad, view.character);
            if (cover > bestCover) {
                bestCover = cover;
                bestPad = &pad;
            }
        }
        if (bestPad) Consider(30, Walk("deploy", *bestPad, 0.6f, "DropButton"));
        // A cannon with no pad and no cannon of its level to merge into only keeps the hand gun
        // from firing: the bin pays its price back.
        const bool mergeable = std::any_of(view.cannonsCarried.begin(), view.cannonsCarried.end(), [&](int level) {
            return level < TopLevel() && std::any_of(view.cannons.begin(), view.cannons.end(),
                                                     [&](const auto& c) { return c.level == level; });
        });
        if (!bestPad && !mergeable && view.bin) Consider(22, Walk("bin", *view.bin, 0.8f));
    }
    if (view.packsCarried > 0 && !view.cannons.empty()) {
        const BotView::DeployedCannon* neediest = nullptr;
        float lowest = std::numeric_limits<float>::max();
        for (const auto& c : view.cannons) {
            const float load = static_cast<float>(c.bullets) / static_cast<float>(c.fullLoad);
            if (load < lowest) {
                lowest = load;
                neediest = &c;
            }
        }
        // Even full cannons take packs: carried ones keep the hand gun from firing.
        if (neediest)
            Consider(lowest < 1.5f ? 20 + 10 * std::max(0.0f, 1 - lowest) : 8, Walk("load", neediest->position, 1.0f));
    }
}

// Machines: take what waits, pay for packs when the cannons run low, pay for cannons.
void BotBrain::ShopRules(const BotView& view) {
    const bool stackFull = view.stackCount >= view.stackCapacity;
    const bool haveCannons = !view.cannons.empty() || !view.cannonsCarried.empty();
    const float lowest = LowestLoad(view);
    for (const auto& shop : view.shops) {
        if (!shop.hasItems || stackFull) continue;
        if (shop.makesCannons) Consider(25, Walk("collect cannon", shop.pickup, 0.6f));
        // Packs that wait (an assistant's machine makes them for nothing) are worth a walk
        // when a cannon wants them or they are close by; else the assistant brings them.
        else if (haveCannons &&
                 (lowest < _persona.reloadBelow || FlatDistance(view.character, shop.pickup) < kPacksAtHand))
            Consider(24, Walk("collect packs", shop.pickup, 0.6f));
    }
    if (const BotView::Shop* packs = FindShop(view, false);
        packs && packs->open && !packs->full && !stackFull && view.wallet >= packs->cost && !view.cannons.empty() &&
        lowest < _persona.reloadBelow &&
        (view.packsCarried == 0 || FlatDistance(view.character, packs->payZone) < 1.0f))
        Consider(18 + 10 * (1 - lowest), Walk("buy packs", packs->payZone, 0.5f));

    const BotView::Shop* cannons = FindShop(view, true);
    if (!cannons || !cannons->open || cannons->hasItems || !view.cannonsCarried.empty() || stackFull) return;
    const bool somewhereToPut =
        !view.freeDeployZones.empty() ||
        std::any_of(view.cannons.begin(), view.cannons.end(), [&](const auto& c) { return c.level < TopLevel(); });
    if (!somewhereToPut) return;
    const BotView::Shop* packs = FindShop(view, false);
    // What the standing cannons will need for their next loads stays in the wallet.
    const int reserve = view.cannons.empty() || !packs
                            ? 0
                            : static_cast<int>(_persona.reserveCannons * 2 * static_cast<float>(packs->cost));
    if (view.wallet < cannons->cost + reserve) return;
    const float score = view.cannons.empty() ? 40 : _persona.spendAtOnce ? 22 : 14;
    Consider(score, Walk("buy cannon", cannons->payZone, 0.5f));
}

// Standing cannons: two of a level become one of the next; one that covers no route moves to
// a pad that does.
void BotBrain::CannonRules(const BotView& view) {
    if (view.stackCount > 0 || view.cannons.size() < 2) return;
    for (size_t i = 0; i < view.cannons.size(); ++i)
        for (size_t j = i + 1; j < view.cannons.size(); ++j) {
            const auto& a = view.cannons[i];
            const auto& b = view.cannons[j];
            if (a.level != b.level || a.level >= TopLevel()) continue;
            // The worse placed one is carried to the other.
            const auto& moved = Cover(view, a.position, a.range) < Cover(view, b.position, b.range) ? a : b;
            Consider(_persona.spendAtOnce && !view.freeDeployZones.empty() ? 6 : 16,
                     Walk("pick up to merge", moved.position, 1.0f, "PickUpButton"));
        }
    for (const auto& c : view.cannons) {
        if (Cover(view, c.position, c.range) > 0) continue;
        for (const Vec3& pad : view.freeDeployZones)
            if (Cover(view, pad, c.range) > 0) {
                Consider(12, Walk("pick up to move", c.position, 1.0f, "PickUpButton"));
                break;
            }
    }
}

// The upgrade station. The careful player values a row by what it gives: an assistant by the
// share of its own time the pack trips take (which grows with the walk from the bullet machine
// to the cannons and with the bullets they fire), an upgrade by money left over once the next
// cannon and the next loads are paid for. The greedy one buys the cheapest row it can pay for.
void BotBrain::StationRules(const BotView& view) {
    if (!view.stationOpen || view.prices.empty()) return;
    // A merged cannon counts as the cannons that went into it, so merging never delays the shop.
    int standing = 0;
    for (const BotView::DeployedCannon& c : view.cannons) standing += 1 << std::clamp(c.level - 1, 0, 8);
    if (_persona.spendAtOnce) {
        if (standing < _persona.upgradesAfterCannons) return;
        const char* choice = nullptr;
        int choicePrice = std::numeric_limits<int>::max();
        for (const char* row : {"AssistantButton", "DamageButton", "CapacityButton", "SpeedButton", "BaseHpButton"}) {
            if (!_persona.hires && std::strcmp(row, "AssistantButton") == 0) continue;
            const int price = view.Price(row);
            if (price >= 0 && view.wallet >= price && price < choicePrice) {
                choice = row;
                choicePrice = price;
            }
        }
        if (choice) Consider(17, Walk("upgrade", view.station, 0.8f, choice));
        return;
    }
    // The assistant brings packs for nothing: only the next loads stay in the wallet. Low loads
    // are no reason to wait: they are what it is hired for.
    const BotView::Shop* packs = FindShop(view, false);
    const int hire = _persona.hires ? view.Price("AssistantButton") : -1;
    // What the trips take now, or, once the defence stands, what they will take where the bullet
    // machine lies far from the cannons: the walk there and back against the time a load lasts.
    float share = haulShare();
    if (packs && standing >= _persona.upgradesAfterCannons && !view.cannons.empty()) {
        float walk = 0;
        for (const BotView::DeployedCannon& c : view.cannons) walk += FlatDistance(packs->pickup, c.position);
        const float tripSeconds = 2 * walk / static_cast<float>(view.cannons.size()) / kWalkingPace;
        share = std::max(share, tripSeconds / (tripSeconds + kSecondsALoadLasts));
    }
    if (hire >= 0 && share >= _persona.hireShare && view.wallet >= hire + (packs ? 2 * packs->cost : 0))
        Consider(12 + 20 * std::min(share, 1.0f), Walk("upgrade", view.station, 0.8f, "AssistantButton"));
    // An upgrade waits for a defence that stands and is loaded.
    if (standing < _persona.upgradesAfterCannons || LowestLoad(view) < _persona.reloadBelow) return;
    const int need = NextNeed(view);
    for (const char* row : {"DamageButton", "CapacityButton", "SpeedButton", "BaseHpButton"}) {
        const int price = view.Price(row);
        if (price < 0 || view.wallet < price + need) continue;
        Consider(15, Walk("upgrade", view.station, 0.8f, row));
        break;
    }
}

// Coins: worth a walk when near, and the thing to do when nothing else is.
void BotBrain::CoinRules(const BotView& view) {
    const Vec3* nearest = nullptr;
    for (const Vec3& coin : view.coins)
        if (!nearest || FlatDistance(coin, view.character) < FlatDistance(*nearest, view.character)) nearest = &coin;
    if (!nearest) return;
    const float d = FlatDistance(*nearest, view.character);
    Consider(std::max(3.0f, 15 * (1 - d / _persona.coinReach)), Walk("collect coins", *nearest, 0.3f));
}

// The hand gun fires while the stack is empty: with nothing better to do, the character walks
// up to the enemy nearest the end of its route (the one about to hit the base).
void BotBrain::GunRule(const BotView& view) {
    if (view.enemies.empty() || view.stackCount > 0) return;
    const Vec3* target = nullptr;
    float targetLeft = std::numeric_limits<float>::max();
    for (const Vec3& enemy : view.enemies) {
        float left = std::numeric_limits<float>::max();
        for (const auto& route : view.routes)
            if (!route.empty()) left = std::min(left, FlatDistance(enemy, route.back()));
        // Past its route's end it walks on to a slot at a building, which may lie further off.
        for (const Vec3& slot : view.baseSlots)
            if (FlatDistance(enemy, slot) < kAtASlot) left = 0;
        if (left < targetLeft) {
            targetLeft = left;
            target = &enemy;
        }
    }
    if (!target) return;
    // At the base it hurts now; further out the cannons may still get it. One at the base that
    // no loaded cannon reaches goes on hurting until the character shoots it: nothing beats that.
    const bool covered = std::any_of(view.cannons.begin(), view.cannons.end(), [&](const auto& c) {
        return c.bullets > 0 && FlatDistance(c.position, *target) <= c.range;
    });
    const float score = targetLeft >= kAtTheBase ? 9 : covered ? 17 : 34;
    Consider(score, Walk("shoot", *target, kGunReach));
}

BotIntent BotBrain::Decide(const BotView& view) {
    _now = view.time;
    _candidates.clear();
    std::erase_if(_blocked, [&](const Block& b) { return b.until <= _now; });
    ScreenRules(view);
    if (_candidates.empty() && view.levelShown && !_persona.idle) {
        ArrowRule(view);
        CarryRules(view);
        ShopRules(view);
        CannonRules(view);
        StationRules(view);
        CoinRules(view);
        GunRule(view);
    }
    if (_candidates.empty()) {
        _following = nullptr;
        WatchTime(view, nullptr);
        return {};
    }
    Candidate* best = nullptr;
    float bestScore = -1;
    for (Candidate& c : _candidates) {
        float score = c.score;
        const bool same = _following && std::strcmp(_following, c.intent.rule) == 0 &&
                          (!c.intent.walk || FlatDistance(_followingTo, c.intent.to) < 1.5f);
        if (same) {
            score += kStickiness;
            if (IsPayZoneRule(c.intent.rule) && FlatDistance(view.character, c.intent.to) < 1.0f) score += kPayingBonus;
        }
        if (score > bestScore) {
            bestScore = score;
            best = &c;
        }
    }
    BotIntent intent = best->intent;
    WatchTime(view, intent.rule);
    const bool changed = !_following || std::strcmp(_following, intent.rule) != 0 ||
                         (intent.walk && FlatDistance(_followingTo, intent.to) >= 1.5f);
    if (changed) _arrivedAt = -1;
    _following = intent.rule;
    _followingTo = intent.to;

    if (std::strcmp(intent.rule, "tap to play") == 0) _playPressed = true;
    if (intent.tap) _wavesTapped = true;
    // A place whose button never shows (a pad taken meanwhile, a merge the volume did not
    // offer) is left alone for a while.
    if (intent.walk && intent.press && FlatDistance(view.character, intent.to) <= intent.near + 0.5f) {
        if (_arrivedAt < 0) _arrivedAt = _now;
        if (_now - _arrivedAt > kButtonPatience && !view.Shows(intent.press)) {
            _blocked.push_back({intent.to, _now + kBlockSeconds});
            _arrivedAt = -1;
            _following = nullptr;
        }
    }
    return intent;
}

}  // namespace sf
