#include "game/content/ContentLoader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/content/ContentFaults.h"
#include "game/content/JsonDocument.h"
#include "game/content/JsonObjectReader.h"
#include "game/content/LevelFraming.h"
#include "game/content/LevelLayout.h"
#include "game/content/LevelNavigation.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/WayPointType.h"
#include "game/tutorial/Tutorial.h"
#include "game/upgrades/Upgrade.h"

namespace sf {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// An id named in one place that must exist among the assets of a section.
struct Reference {
    std::string file;
    // Kept as text together with the file, because the fault may be reported after the reader that
    // found the id is gone.
    std::string path;
    // A view, not a copy: the callers pass string literals, which outlive the queue.
    std::string_view section;
    std::string id;
};

// A cannon level's place in the merge ladder and the bullet it fires, checked once every asset
// file is read.
struct CannonRung {
    std::string file;
    std::string path;  ///< of the cannon
    std::string id;
    int32_t level = 0;    ///< 0: not read
    int32_t bullet = -1;  ///< a BulletType value; -1: not read
};

struct LoadContext {
    ContentDatabase& db;
    std::vector<std::string>& errors;
    std::vector<Reference> references;
    std::vector<CannonRung> cannonRungs;
    bool assetsFaulty = false;  ///< a data asset has a fault: values read from them may be stand-ins
};

// --- Data assets ---------------------------------------------------------------------------
// An asset file is an object of sections; a section maps ids to assets of one kind. A new kind
// of asset is one entry in kAssetKinds (and its parse function and list in ContentDatabase).

struct AssetKind {
    std::string_view section;  ///< key in an asset file
    std::string_view what;     ///< the kind in messages
    // Asks the kind's own list in the database, so that references of every kind can be resolved
    // by one loop.
    bool (*contains)(const ContentDatabase&, std::string_view id);
    // Called with a reader that is already known to be valid and an id that is well formed and new
    // within its section.
    void (*parse)(LoadContext&, JsonObjectReader&, const std::string& id);
};

/// Metres, the character's body radius: it stands on a pad once its body reaches over the edge.
constexpr float kCharacterRadius = 0.45f;

// Formats for messages: %g keeps six significant digits and drops trailing zeros, so 0.5 prints as
// 0.5 and 12.0 as 12.
std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// Queues the id for ResolveReferences instead of looking it up now, since the asset may be defined
// in a file that is read later.
void Refer(LoadContext& ctx, const JsonObjectReader& r, std::string path, std::string_view section, std::string id) {
    ctx.references.push_back({r.faults().file(), std::move(path), section, std::move(id)});
}

// The enemy is added whatever its fields held, so a wave that names it does not draw a second,
// misleading fault about an unknown id. Any recorded fault fails the load as a whole anyway.
void ParseEnemy(LoadContext& ctx, JsonObjectReader& r, const std::string& id) {
    EnemyKindData e;
    r.Enum("type", EnemyKindData::kTypeNames, "an enemy type", e.Type);
    r.Int("hitPoints", 1, 1000000, e.HitPoints);
    r.Int("damage", 0, 100000, e.Damage);
    // Above zero: an attack state that waits nothing would hit every frame.
    r.Float("cooldown", 0.05f, 60, e.Cooldown);
    r.Float("speed", 0.1f, 50, e.Speed);
    r.Int("countInPool", 0, 1000, e.CountInPool);
    if (const Json* look = r.Object("look")) {
        // The nested reader carries the longer path, so a fault inside it names its place below
        // "look".
        JsonObjectReader l(r.faults(), *look, r.PathOf("look"));
        l.Float("size", 0.2f, 10, e.look.size);
        l.ColorHex("color", e.look.color);
    }
    ctx.db.enemies.Add(id, e);
}

void ParseWave(LoadContext& ctx, JsonObjectReader& r, const std::string& id) {
    WaveData w;
    // The id is queued only when the name could be read; a bad name then gives one fault and not
    // another about an unknown enemy.
    if (r.Name("enemySettings", w.EnemySettings)) Refer(ctx, r, r.PathOf("enemySettings"), "enemies", w.EnemySettings);
    // A wave of no enemies is never eliminated, so its level could never be won.
    r.Int("enemiesCount", 1, 10000, w.EnemiesCount);
    r.Int("enemiesCountForOneRoute", 1, 10000, w.EnemiesCountForOneRoot);
    // The spawner retries after this pause while every slot is taken; zero would spin.
    r.Float("cooldownBetweenEnemies", 0.02f, 60, w.CooldownBetweenEnemies);
    r.Float("cooldownBetweenGroups", 0, 60, w.CooldownBetweenGroups);
    r.Float("cooldownBeforeWave", 0, 60, w.CooldownBeforeWave);
    ctx.db.waves.Add(id, w);
}

// The index of a name here is used as the ResourceType value, both in the comparison and in the
// cast in ParseResource, so the order must follow the enumerators' values.
constexpr std::array<std::string_view, 3> kResourceTypeNames = {
    Enums::Name(ResourceType::Money), Enums::Name(ResourceType::Resource2), Enums::Name(ResourceType::Resource3)};

void ParseResource(LoadContext& ctx, JsonObjectReader& r, const std::string& id) {
    int32_t type = 0, price = 0;
    std::string icon, mesh;
    const bool typeOk = r.Enum("type", kResourceTypeNames, "a resource type", type);
    r.Int("price", 0, 1000000000, price);
    r.Name("resourceIcon", icon);
    r.Name("resourceMesh", mesh);
    // An unread type would still hold its starting 0, which stands for the first name, and could
    // be reported as a duplicate of a resource it has nothing to do with.
    if (typeOk)
        for (const auto& e : ctx.db.resources.entries())
            if (static_cast<int32_t>(e.value.Type()) == type)
                r.faults().Add(r.PathOf("type"), "the resource type " + std::string(kResourceTypeNames[type]) +
                                                     " is already given by \"" + e.id + "\"");
    ctx.db.resources.Add(id, ResourceData(static_cast<ResourceType>(type), price, icon, mesh));
}

void ParseBulletPack(LoadContext& ctx, JsonObjectReader& r, const std::string& id) {
    BulletPackSettings p;
    p.id = id;
    r.Int("cost", 0, 1000000, p.Cost);
    // A pack of no bullets is still taken by a recharger (it adds nothing): a valid, if useless,
    // purchase.
    r.Int("amount", 0, 10000, p.Amount);
    ctx.db.bulletPacks.Add(id, p);
}

void ParseCannon(LoadContext& ctx, JsonObjectReader& r, const std::string& id) {
    CannonSettings c;
    c.id = id;
    // Level and bullet keep their "not read" marks, 0 and -1, until the matching field passes.
    // CheckCannons relies on these marks to leave out what it cannot judge.
    CannonRung rung{r.faults().file(), r.path(), id};
    if (r.Int("level", 1, 3, c.Level)) rung.level = c.Level;
    r.Int("cost", 0, 1000000, c.Cost);
    // Above zero: the shot routine waits this long between its ticks.
    r.Float("delayBetweenShots", 0.02f, 60, c.DelayBetweenShots);
    r.Int("damage", 0, 1000000, c.Damage);
    // Above zero: a bullet's flight takes this long.
    r.Float("shotTime", 0.02f, 10, c.ShotTime);
    r.Int("bulletsCount", 0, 10000, c.BulletsCount);
    r.Float("radius", 0.5f, 50, c.Radius);
    int32_t bullet = 0;
    if (r.Enum("bulletType", BulletLookData::kTypeNames, "a bullet type", bullet)) {
        c.BulletType = static_cast<BulletType>(bullet);
        rung.bullet = bullet;
    }
    // Queued even when level or bullet is unread: CheckCannons must know that such a cannon exists
    // before it may call a missing level a gap.
    ctx.cannonRungs.push_back(std::move(rung));
    ctx.db.cannons.Add(id, c);
}

// Joins the names as "A, B, C" for a message. The separator goes in front of each name but the
// first, which is recognised by the list still being empty.
std::string TypeList() {
    std::string list;
    for (std::string_view name : BulletLookData::kTypeNames) list += (list.empty() ? "" : ", ") + std::string(name);
    return list;
}

// Keyed by the type it dresses, so a key that names no type is a look nothing ever fires. Its
// fields are checked all the same.
void ParseBulletLook(LoadContext& ctx, JsonObjectReader& r, const std::string& id) {
    BulletLookData look;
    r.ColorHex("color", look.color);
    r.Float("size", 0.05f, 3, look.size);
    r.ColorHex("trail", look.trail);
    r.ColorHex("impact", look.impact);
    const auto name = std::find(BulletLookData::kTypeNames.begin(), BulletLookData::kTypeNames.end(), id);
    if (name == BulletLookData::kTypeNames.end()) {
        r.faults().Add(r.path(),
                       "no bullet type is named " + ContentFaults::Quote(id) + "; the types are " + TypeList());
        // Nothing is added, so a misspelt key can bring a second fault from CheckCannons, for the
        // cannon whose bullet is now without a look.
        return;
    }
    // The position in kTypeNames is taken as the BulletType value, as the names stand in value
    // order: "SecondCannonBullet" gives 2.
    look.Type = static_cast<BulletType>(name - BulletLookData::kTypeNames.begin());
    ctx.db.bulletLooks.Add(id, look);
}

// Two cannons of one level merge into the next, so the levels run 1, 2, 3... without a hole and
// each is given once; every cannon's bullet needs a look to be fired with.
void CheckCannons(LoadContext& ctx) {
    // Holds the first cannon found for each level. The pointers lead into cannonRungs, which
    // therefore must not grow or be cleared before the last use below.
    std::vector<const CannonRung*> byLevel;
    for (const CannonRung& rung : ctx.cannonRungs) {
        if (rung.level > 0) {
            ContentFaults f(rung.file, ctx.errors);
            const auto same = std::find_if(byLevel.begin(), byLevel.end(),
                                           [&](const CannonRung* other) { return other->level == rung.level; });
            // A duplicate is reported and left out, so byLevel has one entry for each level and
            // the gap search below sees strictly rising levels.
            if (same != byLevel.end())
                f.Add(ContentFaults::Child(rung.path, "level"), "the cannon level " + std::to_string(rung.level) +
                                                                    " is already given by " +
                                                                    ContentFaults::Quote((*same)->id));
            else
                byLevel.push_back(&rung);
        }
    }
    std::sort(byLevel.begin(), byLevel.end(),
              [](const CannonRung* a, const CannonRung* b) { return a->level < b->level; });
    // A cannon whose level could not be read may be the one that fills a gap.
    const bool allRead =
        std::all_of(ctx.cannonRungs.begin(), ctx.cannonRungs.end(), [](const CannonRung& r) { return r.level > 0; });
    if (allRead) {
        // The lowest level not yet accounted for. With cannons of levels 1 and 3 it stands at 2
        // when the 3 comes up, so one fault names level 2 and is placed on the level 3 cannon. A
        // ladder that starts at 2 gives a fault for level 1 in the same way.
        int32_t expected = 1;
        for (const CannonRung* rung : byLevel) {
            ContentFaults f(rung->file, ctx.errors);
            for (; expected < rung->level; ++expected)
                f.Add(ContentFaults::Child(rung->path, "level"),
                      "the cannon levels have a gap: no cannon has level " + std::to_string(expected) + ", so level " +
                          std::to_string(rung->level) + " can never be merged into");
            expected = rung->level + 1;
        }
    }
    for (const CannonRung& rung : ctx.cannonRungs) {
        // An unread bullet type cannot be checked, and -1 must not reach the array index below.
        if (rung.bullet < 0) continue;
        const std::string_view type = BulletLookData::kTypeNames[static_cast<std::size_t>(rung.bullet)];
        // Looks are keyed by the type's name, so the value is turned back into its name for the
        // search.
        if (!ctx.db.bulletLooks.Contains(type))
            ContentFaults(rung.file, ctx.errors)
                .Add(ContentFaults::Child(rung.path, "bulletType"),
                     "no bullet look for " + std::string(type) + " in assets/bullets.json");
    }
    ctx.cannonRungs.clear();
}

// The character's gun fires PlayerBullet whatever the cannons fire: without its look it never
// fires. Placed in the file that gives the looks.
void CheckGunLook(LoadContext& ctx, const std::map<std::string, std::string>& definedIn) {
    const std::string_view type = BulletLookData::kTypeNames[static_cast<std::size_t>(BulletType::PlayerBullet)];
    if (ctx.db.bulletLooks.Contains(type)) return;
    std::string file = "assets/bullets.json";
    for (const auto& [key, rel] : definedIn)
        if (key.starts_with("bullets/")) {
            file = rel;
            break;
        }
    ContentFaults(file, ctx.errors)
        .Add("/bullets", "no bullet look for " + std::string(type) +
                             ": the character's gun fires it, and without one the gun never fires");
}

// Bounds keep every price within int32 up to the top level (StartCost + MaxLevel * CostStep).
void ParseUpgradeLine(JsonObjectReader& set, std::string_view key, Upgrade& out) {
    const Json* v = set.Object(key);
    // Without a readable object, `out` keeps the defaults it came with.
    if (!v) return;
    JsonObjectReader r(set.faults(), *v, set.PathOf(key));
    // At the limits set here the dearest price is 1000000 + 100 * 1000000 = 101000000, far below
    // the int32 maximum of 2147483647.
    r.Int("maxLevel", 0, 100, out.MaxLevel);
    r.Float("startValue", 0, 100000, out.StartValue);
    r.Float("upgradeStep", 0, 100000, out.UpgradeStep);
    r.Int("startCost", 0, 1000000, out.StartCost);
    r.Int("costStep", 0, 1000000, out.CostStep);
}

void ParseUpgradeSet(LoadContext& ctx, JsonObjectReader& r, const std::string& id) {
    UpgradeSetData set;
    ParseUpgradeLine(r, "speed", set.speed);
    ParseUpgradeLine(r, "speedWithCargo", set.speedWithCargo);
    ParseUpgradeLine(r, "capacity", set.capacity);
    ParseUpgradeLine(r, "damage", set.damage);
    ParseUpgradeLine(r, "fireSpeed", set.fireSpeed);
    ctx.db.upgrades.Add(id, std::move(set));
}

// Appends the points one by one, so each bad element gets its own fault and those after it are
// still read. On faulty input `out` can hold fewer points than the file lists.
void ParseCurve(JsonObjectReader& stack, std::vector<CourierData::CurvePoint>& out) {
    const Json* points = stack.Array("curve", 1, 32);
    if (!points) return;
    ContentFaults& f = stack.faults();
    for (std::size_t i = 0; i < points->size(); ++i) {
        const Json& v = (*points)[i];
        const std::string path = ContentFaults::Child(stack.PathOf("curve"), i);
        if (!v.is_array() || v.size() != 2) {
            f.Add(path, "expected a curve point [argument, value], found " + JsonObjectReader::Describe(v));
            continue;
        }
        CourierData::CurvePoint p;
        // The stack reads the curve from 0 (top) to 1 (bottom) and clamps what it gets to 0..1.
        const bool argOk = JsonObjectReader::ReadFloat(f, v[0], ContentFaults::Child(path, 0), 0, 1, p.argument);
        const bool valueOk = JsonObjectReader::ReadFloat(f, v[1], ContentFaults::Child(path, 1), 0, 1, p.value);
        // Both numbers are read before either result is tested, so a point with two bad numbers
        // gets two faults.
        if (!argOk || !valueOk) continue;
        // Equal arguments pass, which allows a sudden step such as [0.5, 0] followed by [0.5, 1].
        // A point out of order is still stored and the next one is compared with it: arguments 0,
        // 0.8, 0.3, 0.5 give one fault, at 0.3.
        if (!out.empty() && p.argument < out.back().argument)
            f.Add(ContentFaults::Child(path, 0), "curve points go by rising argument; " + Num(p.argument) +
                                                     " comes after " + Num(out.back().argument));
        out.push_back(p);
    }
}

void ParseCourier(LoadContext& ctx, JsonObjectReader& r, const std::string& id) {
    CourierData c;
    // The set may come from a file read later, so its id is queued like a wave's enemy.
    if (r.Name("upgrades", c.upgrades)) Refer(ctx, r, r.PathOf("upgrades"), "upgrades", c.upgrades);
    r.Float("delayBeforeCollect", 0, 10, c.delayBeforeCollect);
    r.Float("delayBetweenInteractions", 0, 10, c.delayBetweenInteractions);
    // Above zero: the hand-over ring fills by frame time over this.
    r.Float("delayBeforeReceive", 0.05f, 10, c.delayBeforeReceive);
    if (const Json* stackJson = r.Object("stack")) {
        JsonObjectReader s(r.faults(), *stackJson, r.PathOf("stack"));
        s.Float("itemSize", 0.05f, 5, c.stack.itemSize);
        s.Float("rotationCoefficient", 0, 10, c.stack.rotationCoefficient);
        s.Float("jumpTime", 0.05f, 10, c.stack.jumpTime);
        ParseCurve(s, c.stack.curve);
    }
    if (const Json* movementJson = r.Object("movement")) {
        JsonObjectReader m(r.faults(), *movementJson, r.PathOf("movement"));
        m.Float("rotationSpeed", 0.1f, 100, c.movement.rotationSpeed);
        m.Vector3("directionShift", -360, 360, c.movement.directionShift);
    }
    ctx.db.couriers.Add(id, std::move(c));
}

// Sections are parsed in the order of these rows, whatever their order in the file. No parse
// function depends on that order, because ids of another kind go through the reference queue. The
// section names here are also the ones that references must use.
const AssetKind kAssetKinds[] = {
    {"enemies", "enemy kind", [](const ContentDatabase& db, std::string_view id) { return db.enemies.Contains(id); },
     &ParseEnemy},
    {"waves", "wave", [](const ContentDatabase& db, std::string_view id) { return db.waves.Contains(id); }, &ParseWave},
    {"resources", "resource kind",
     [](const ContentDatabase& db, std::string_view id) { return db.resources.Contains(id); }, &ParseResource},
    {"bulletPacks", "bullet pack",
     [](const ContentDatabase& db, std::string_view id) { return db.bulletPacks.Contains(id); }, &ParseBulletPack},
    {"cannons", "cannon", [](const ContentDatabase& db, std::string_view id) { return db.cannons.Contains(id); },
     &ParseCannon},
    {"bullets", "bullet look",
     [](const ContentDatabase& db, std::string_view id) { return db.bulletLooks.Contains(id); }, &ParseBulletLook},
    {"upgrades", "upgrade set", [](const ContentDatabase& db, std::string_view id) { return db.upgrades.Contains(id); },
     &ParseUpgradeSet},
    {"couriers", "courier", [](const ContentDatabase& db, std::string_view id) { return db.couriers.Contains(id); },
     &ParseCourier},
};

// Returns null for a section name that no row has; ResolveReferences then counts the id as unknown
// and prints the bare section name.
const AssetKind* FindKind(std::string_view section) {
    for (const AssetKind& k : kAssetKinds)
        if (k.section == section) return &k;
    return nullptr;
}

// Parses one file's assets into the database. `definedIn` is shared by all asset files of a load
// and maps "section/id" to the file that defined it first, so duplicates are found across files
// too. The first definition stays and a later one is skipped without being parsed.
void LoadAssetFile(LoadContext& ctx, const fs::path& file, const std::string& rel,
                   std::map<std::string, std::string>& definedIn) {
    ContentFaults faults(rel, ctx.errors);
    Json doc;
    if (!JsonDocument::Load(file.string(), faults, doc)) return;
    JsonObjectReader top(faults, doc, "");
    for (const AssetKind& kind : kAssetKinds) {
        // A section may be absent, so the assets can be spread over files in any way.
        const Json* section = top.Object(kind.section, true);
        if (!section) continue;
        for (auto it = section->begin(); it != section->end(); ++it) {
            const std::string& id = it.key();
            const std::string path = ContentFaults::Child(top.PathOf(kind.section), id);
            // The messages below and in ParseResource print the id without Quote, which works
            // because only letters, digits and three harmless signs get past this test.
            if (!JsonObjectReader::IsName(id)) {
                faults.Add(path, "an asset id is 1 to 64 letters, digits, '_', '-' or '.'");
                continue;
            }
            // With the section in the key, one id may serve for assets of different kinds. An id
            // cannot contain '/', so two different pairs cannot give the same key.
            const std::string key = std::string(kind.section) + "/" + id;
            if (auto prior = definedIn.find(key); prior != definedIn.end()) {
                faults.Add(path,
                           "the " + std::string(kind.what) + " \"" + id + "\" is already defined in " + prior->second);
                continue;
            }
            // Recorded before the entry is parsed, so an entry whose reader turns out invalid
            // still claims its id and a second definition is reported.
            definedIn[key] = rel;
            JsonObjectReader asset(faults, it.value(), path);
            if (asset.valid()) kind.parse(ctx, asset, id);
        }
    }
}

// Reports each queued id that its section lacks, then empties the queue so that it can be called
// again: once after the asset files, and later for the ids that a level names. An id resolves only
// against what is in the database at that moment.
void ResolveReferences(LoadContext& ctx) {
    for (const Reference& ref : ctx.references) {
        const AssetKind* kind = FindKind(ref.section);
        if (kind && kind->contains(ctx.db, ref.id)) continue;
        ContentFaults faults(ref.file, ctx.errors);
        faults.Add(ref.path,
                   "unknown " + std::string(kind ? kind->what : ref.section) + " " + ContentFaults::Quote(ref.id));
    }
    ctx.references.clear();
}

// --- Level files ---------------------------------------------------------------------------

constexpr float kFar = 1000;  ///< coordinate limit before the map's own size is known

// The floor, centred on the origin; places outside it are faults once the map itself is good.
struct Bounds {
    float width = 0, depth = 0;
    // True once both width and depth were read. Until then places are not tested, so one bad map
    // size does not set off a fault for each object on it.
    bool known = false;
};

// Compares with half the size on each axis: on a 40 x 60 map x may run from -20 to 20 and z from
// -30 to 30, edges included. Height is not tested, and every point passes while the size is
// unknown.
bool InsideMap(ContentFaults& f, const std::string& path, const Bounds& b, Vec3 point) {
    if (b.known && (std::abs(point.x) > b.width / 2 || std::abs(point.z) > b.depth / 2)) {
        f.Add(path, "(" + Num(point.x) + ", " + Num(point.z) + ") lies outside the " + Num(b.width) + " x " +
                        Num(b.depth) + " map");
        return false;
    }
    return true;
}

// Tests a place twice: first against the wide kFar limit, which works without a map size, then
// against the floor. A point off the map is still written to `out`; the false result tells the
// caller not to build further checks on it.
bool ReadGround(JsonObjectReader& r, std::string_view key, const Bounds& b, Vec3& out, bool optional = false) {
    if (!r.GroundPoint(key, -kFar, kFar, out, optional)) return false;
    return InsideMap(r.faults(), r.PathOf(key), b, out);
}

// Scene object names of a level, each with the object that has it.
using NameList = std::vector<std::pair<std::string, std::string>>;

// Objects are found by name (the "goto" command, a pay zone's machine), so one name is one object.
// `object` is the JSON path of the object, `at` the place of the fault.
void ClaimName(ContentFaults& f, NameList& names, const std::string& name, const std::string& object,
               const std::string& at) {
    // The first object keeps the name and a later one is not added, so a third use is also
    // reported against the first.
    for (const auto& [taken, owner] : names)
        if (taken == name) {
            f.Add(at, "the name " + ContentFaults::Quote(name) + " is already used by " + owner);
            return;
        }
    names.emplace_back(name, object);
}

// The data assets are all loaded when a level is read: an id is checked at once, so faults keep
// file order.
void CheckReference(LoadContext& ctx, ContentFaults& f, std::string path, std::string_view section, std::string id) {
    // The queue is empty at this point, as each earlier use ended with ResolveReferences, so the
    // call below judges just this id.
    ctx.references.push_back({f.file(), std::move(path), section, std::move(id)});
    ResolveReferences(ctx);
}

void ParseMachines(LoadContext& ctx, ContentFaults& f, JsonObjectReader& root, const Bounds& b, NameList& names,
                   LevelData& level) {
    const Json* list = root.Array("machines", 0, 16, true);
    if (!list) return;
    // Each element is stored, faulty or not, so a pay zone or an assistant that names a machine
    // with some other fault is not also told that the machine does not exist.
    for (std::size_t i = 0; i < list->size(); ++i) {
        JsonObjectReader r(f, (*list)[i], ContentFaults::Child(root.PathOf("machines"), i));
        LevelData::Machine machine;
        if (r.Name("name", machine.name)) ClaimName(f, names, machine.name, r.path(), r.PathOf("name"));
        // Stays -1 when the kind cannot be read. The item is then not looked up, because the kind
        // decides which section it belongs to.
        int32_t kind = -1;
        if (r.Enum("kind", LevelData::kMachineKindNames, "a machine kind", kind))
            machine.kind = LevelData::kMachineKindNames[static_cast<std::size_t>(kind)];
        // Kind 0 looks the item up among the bullet packs and any other kind among the cannons, so
        // this depends on the order of kMachineKindNames.
        if (r.Name("item", machine.item) && kind >= 0)
            CheckReference(ctx, f, r.PathOf("item"), kind == 0 ? "bulletPacks" : "cannons", machine.item);
        ReadGround(r, "position", b, machine.position);
        r.Float("rotation", -360, 360, machine.rotation, true);
        if (const Json* points = r.Array("outputPoints", 0, 16)) {
            // The points are the machine's capacity: without one it could never make anything.
            if (points->empty()) f.Add(r.PathOf("outputPoints"), "a machine needs at least one output point");
            // Bad points and points off the map are left out, so ParseAssistants later measures
            // its reach to usable points alone. The emptiness test above looks at the file's list
            // instead, so one bad point does not also count as having none.
            for (std::size_t p = 0; p < points->size(); ++p) {
                const std::string path = ContentFaults::Child(r.PathOf("outputPoints"), p);
                Vec3 point;
                if (JsonObjectReader::ReadGroundPoint(f, (*points)[p], path, -kFar, kFar, point) &&
                    InsideMap(f, path, b, point))
                    machine.outputPoints.push_back(point);
            }
        }
        r.Bool("interactOnlyWithPlayer", machine.interactOnlyWithPlayer, true);
        level.machines.push_back(std::move(machine));
    }
}

void ParsePayZones(ContentFaults& f, JsonObjectReader& root, const Bounds& b, NameList& names, LevelData& level) {
    const Json* list = root.Array("payZones", 0, 16, true);
    if (!list) return;
    for (std::size_t i = 0; i < list->size(); ++i) {
        JsonObjectReader r(f, (*list)[i], ContentFaults::Child(root.PathOf("payZones"), i));
        LevelData::PayZone zone;
        if (r.Name("name", zone.name)) ClaimName(f, names, zone.name, r.path(), r.PathOf("name"));
        if (r.Name("machine", zone.machine)) {
            // Searches the machines read so far, which is why ParseMachines has to run before this
            // function. With no machines in the level, any name given here is a fault.
            const bool found = std::any_of(level.machines.begin(), level.machines.end(),
                                           [&](const LevelData::Machine& m) { return m.name == zone.machine; });
            if (!found)
                f.Add(r.PathOf("machine"), "no machine of this level is named " + ContentFaults::Quote(zone.machine));
        }
        ReadGround(r, "position", b, zone.position);
        r.Float("startDelay", 0, 10, zone.startDelay, true);
        // Above zero: the fill advances by frame time over this.
        r.Float("fillTime", 0.05f, 10, zone.fillTime, true);
        r.Float("delayBetweenMoney", 0, 5, zone.delayBetweenMoney, true);
        level.payZones.push_back(std::move(zone));
    }
}

// A cannon is only ever bought at a pay zone: a cannons machine without one never makes any.
void CheckCannonsSold(ContentFaults& f, JsonObjectReader& root, const LevelData& level) {
    bool sold = false;
    for (std::size_t i = 0; i < level.machines.size(); ++i) {
        const LevelData::Machine& m = level.machines[i];
        if (m.kind != "cannons") continue;
        const bool paid = std::any_of(level.payZones.begin(), level.payZones.end(),
                                      [&](const LevelData::PayZone& z) { return z.machine == m.name; });
        if (paid)
            sold = true;
        else
            f.Add(ContentFaults::Child(root.PathOf("machines"), i), "no pay zone (/payZones) sells the cannons of " +
                                                                        ContentFaults::Quote(m.name) +
                                                                        ", so it never makes one");
    }
    const bool anyCannonsMachine = std::any_of(level.machines.begin(), level.machines.end(),
                                               [](const LevelData::Machine& m) { return m.kind == "cannons"; });
    if (!sold && !anyCannonsMachine && !level.machines.empty())
        f.Add(root.PathOf("machines"), "a level needs a cannons machine with a pay zone: no cannon can be bought");
}

// Pads where a boxed cannon is deployed: wholly on the floor, clear of each other, of every
// object of the level and of the enemies' way (the cannon's range reaches the way from beside it).
void ParseDeployZones(ContentFaults& f, JsonObjectReader& root, bool given, const Bounds& b, LevelData& level) {
    const Json* list = root.Array("deployZones", 0, 32, true);
    // Without a pad no cannon can ever stand, and the level cannot be defended.
    if (!given || (list && list->empty()))
        f.Add(root.PathOf("deployZones"),
              "a level needs at least one deploy zone: without one no cannon can be set up");
    if (!list) return;
    const LevelLayout layout(level);
    std::vector<std::size_t> placed;  // the element of each zone read so far
    for (std::size_t i = 0; i < list->size(); ++i) {
        JsonObjectReader r(f, (*list)[i], ContentFaults::Child(root.PathOf("deployZones"), i));
        LevelData::DeployZone zone;
        if (!r.GroundPoint("position", -kFar, kFar, zone.position)) continue;
        const std::string at = r.PathOf("position");
        const std::string pad =
            "the pad (radius " + Num(zone.radius) + ") at (" + Num(zone.position.x) + ", " + Num(zone.position.z) + ")";
        if (!InsideMap(f, at, b, zone.position)) continue;
        if (b.known && (std::abs(zone.position.x) + zone.radius > b.width / 2 ||
                        std::abs(zone.position.z) + zone.radius > b.depth / 2))
            f.Add(at, pad + " reaches off the " + Num(b.width) + " x " + Num(b.depth) + " map");
        for (std::size_t other = 0; other < level.deployZones.size(); ++other) {
            const LevelData::DeployZone& o = level.deployZones[other];
            if (Vec3::Distance(o.position, zone.position) < o.radius + zone.radius)
                f.Add(at, pad + " overlaps the deploy zone " +
                              ContentFaults::Child(root.PathOf("deployZones"), placed[other]));
        }
        for (const LevelLayout::Conflict& conflict : layout.DiscConflicts(zone.position, zone.radius))
            f.Add(at, pad + " " + conflict.reason);
        level.deployZones.push_back(zone);
        placed.push_back(i);
    }
}

// Assistants: each serves a bullet machine of the level that assistants may take from, and its
// stand point lies within the reach of that machine's output points (elsewhere it would wait
// there for packs for ever).
void ParseAssistants(LoadContext& ctx, ContentFaults& f, JsonObjectReader& root, const Bounds& b, NameList& names,
                     LevelData& level) {
    const Json* list = root.Array("assistants", 0, 8, true);
    if (!list) return;
    for (std::size_t i = 0; i < list->size(); ++i) {
        JsonObjectReader r(f, (*list)[i], ContentFaults::Child(root.PathOf("assistants"), i));
        LevelData::Assistant assistant;
        if (r.Name("name", assistant.name)) ClaimName(f, names, assistant.name, r.path(), r.PathOf("name"));
        ReadGround(r, "position", b, assistant.position);
        r.Float("rotation", -360, 360, assistant.rotation, true);
        r.Int("cost", 0, 1000000, assistant.cost);
        // Above zero: the timer waits this long between checks.
        r.Float("bulletSpawnTimer", 0.5f, 600, assistant.bulletSpawnTimer, true);
        // There are three cases. A courier that is given and well formed is checked like any
        // reference. One that is left out falls back on the name already in assistant.courier,
        // which must exist too. One that is given but malformed goes through neither branch.
        if (r.Name("courier", assistant.courier, true))
            CheckReference(ctx, f, r.PathOf("courier"), "couriers", assistant.courier);
        else if (!(*list)[i].contains("courier") && !ctx.db.couriers.Contains(assistant.courier))
            f.Add(r.path(), "unknown courier " + ContentFaults::Quote(assistant.courier) +
                                " (the one taken when \"courier\" is not given)");
        // Set back to null below when the machine cannot serve an assistant, so the distance to
        // the stand point is measured only for a machine it may take from.
        const LevelData::Machine* machine = nullptr;
        if (r.Name("machine", assistant.machine)) {
            for (const LevelData::Machine& m : level.machines)
                if (m.name == assistant.machine) machine = &m;
            const std::string at = r.PathOf("machine");
            if (!machine) {
                f.Add(at, "no machine of this level is named " + ContentFaults::Quote(assistant.machine));
            } else if (machine->kind != "bullets") {
                f.Add(at, "the machine " + ContentFaults::Quote(assistant.machine) + " makes " + machine->kind +
                              "; an assistant serves a bullets machine");
                machine = nullptr;
            } else if (machine->interactOnlyWithPlayer) {
                f.Add(at, "the machine " + ContentFaults::Quote(assistant.machine) +
                              " gives only to the character (interactOnlyWithPlayer)");
                machine = nullptr;
            }
        }
        // ReadGround stands first in the condition so that the stand point is checked even when
        // there is no usable machine to measure from.
        if (ReadGround(r, "standPoint", b, assistant.standPoint) && machine && !machine->outputPoints.empty()) {
            float nearest = kFar;
            for (const Vec3& p : machine->outputPoints)
                nearest = std::min(nearest, Vec3::Distance(p, assistant.standPoint));
            // The smallest distance decides, since a single output point within reach is enough to
            // be served.
            if (nearest > LevelData::kAssistantStandReach)
                f.Add(r.PathOf("standPoint"), "(" + Num(assistant.standPoint.x) + ", " + Num(assistant.standPoint.z) +
                                                  ") lies " + Num(nearest) + " from the nearest output point of " +
                                                  ContentFaults::Quote(assistant.machine) + "; at most " +
                                                  Num(LevelData::kAssistantStandReach) + " takes packs");
        }
        level.assistants.push_back(std::move(assistant));
    }
}

// Upgrade station: its pad and the kiosk behind it wholly on the floor, clear of every object
// read before it and of the enemies' way (the character shops there).
void ParseStation(ContentFaults& f, JsonObjectReader& root, const Bounds& b, bool playerPlaced, LevelData& level) {
    const Json* stationJson = root.Object("station", true);
    if (!stationJson) return;
    JsonObjectReader r(f, *stationJson, root.PathOf("station"));
    LevelData::Station station;
    r.Float("rotation", -360, 360, station.rotation, true);
    if (!r.GroundPoint("position", -kFar, kFar, station.position)) return;
    const std::string at = r.PathOf("position");
    if (!InsideMap(f, at, b, station.position)) return;
    const LevelLayout layout(level);
    const Vec3 kiosk =
        station.position + Quat::Euler(0, station.rotation, 0) * Vec3{0, 0, LevelData::kStationKioskDistance};
    struct Part {
        const char* what;
        Vec3 centre;
        float radius;
    };
    for (const Part& part :
         {Part{"pad", station.position, LevelLayout::kPayPadHalf}, Part{"kiosk", kiosk, LevelLayout::kKioskHalfX}}) {
        // To the centimetre: a turned kiosk's place carries rounding noise.
        const auto cm = [](float v) { return std::round(v * 100) / 100 + 0.0f; };
        const std::string name = std::string("the station's ") + part.what + " (radius " + Num(part.radius) + ") at (" +
                                 Num(cm(part.centre.x)) + ", " + Num(cm(part.centre.z)) + ")";
        if (b.known && (std::abs(part.centre.x) + part.radius > b.width / 2 ||
                        std::abs(part.centre.z) + part.radius > b.depth / 2))
            f.Add(at, name + " reaches off the " + Num(b.width) + " x " + Num(b.depth) + " map");
        for (const LevelLayout::Conflict& conflict : layout.DiscConflicts(part.centre, part.radius))
            f.Add(at, name + " " + conflict.reason);
    }
    // The character would start in the shop, its window over the first screen (and the
    // tutorial's first step).
    const Vec3 start = Quat::Euler(0, -station.rotation, 0) * (level.player.position - station.position);
    if (playerPlaced && std::abs(start.x) < LevelLayout::kPayPadHalf + kCharacterRadius &&
        std::abs(start.z) < LevelLayout::kPayPadHalf + kCharacterRadius)
        f.Add("/player/position", "the character starts at (" + Num(level.player.position.x) + ", " +
                                      Num(level.player.position.z) + ") on the upgrade station's pad (" + at +
                                      "), where the shop opens over the first screen");
    station.exists = true;
    level.station = station;
}

void ParseBase(ContentFaults& f, JsonObjectReader& root, const Bounds& b, NameList& names, LevelData& level) {
    const Json* baseJson = root.Object("base");
    if (!baseJson) return;
    JsonObjectReader base(f, *baseJson, root.PathOf("base"));
    const Json* buildings = base.Array("buildings", 1, 32);
    if (!buildings) return;
    std::size_t slots = 0;
    for (std::size_t i = 0; i < buildings->size(); ++i) {
        JsonObjectReader r(f, (*buildings)[i], ContentFaults::Child(base.PathOf("buildings"), i));
        LevelData::Building building;
        // The fallback counts from 1, so the first building without a name is "Building1". Name
        // replaces it when the file gives one.
        building.name = "Building" + std::to_string(i + 1);
        const bool named = r.Name("name", building.name, true);
        // Fallback names are claimed as well, so an authored "Building2" on the first building
        // clashes with an unnamed second one. That fault points at the building itself, as there
        // is no "name" member to point at.
        ClaimName(f, names, building.name, r.path(), named ? r.PathOf("name") : r.path());
        ReadGround(r, "position", b, building.position);
        r.Vector3("size", 0.5f, 30, building.size, true);
        r.Float("rotation", -360, 360, building.rotation, true);
        r.Int("hitPoints", 1, 100000, building.hitPoints, true);
        r.ColorHex("color", building.color, true);
        if (const Json* list = r.Array("slots", 0, 16)) {
            for (std::size_t s = 0; s < list->size(); ++s) {
                JsonObjectReader slot(f, (*list)[s], ContentFaults::Child(r.PathOf("slots"), s));
                LevelData::AttackSlot a;
                ReadGround(slot, "position", b, a.position);
                building.slots.push_back(a);
            }
            // Counts the slots the file lists, bad ones included, so a slot with a faulty position
            // does not also bring the message that there is none.
            slots += list->size();
        }
        level.buildings.push_back(std::move(building));
    }
    // Enemies spawn only with a reserved slot: a base without one never sees a wave.
    if (slots == 0) f.Add(base.PathOf("buildings"), "the base needs at least one attack slot");
}

void ParseRoutes(ContentFaults& f, JsonObjectReader& root, const Bounds& b, LevelData& level) {
    const Json* routes = root.Array("routes", 1, 16);
    if (!routes) return;
    for (std::size_t i = 0; i < routes->size(); ++i) {
        JsonObjectReader r(f, (*routes)[i], ContentFaults::Child(root.PathOf("routes"), i));
        LevelData::Route route;
        const Json* points = r.Array("waypoints", 0, 64);
        if (!points) {
            // An empty route is stored in its place, so level.routes keeps the indices of the
            // file.
            level.routes.push_back(route);
            continue;
        }
        // The incoming-enemies marker sits on the second waypoint.
        if (points->size() < 2) f.Add(r.PathOf("waypoints"), "a route needs at least two waypoints");
        for (std::size_t p = 0; p < points->size(); ++p) {
            JsonObjectReader w(f, (*points)[p], ContentFaults::Child(r.PathOf("waypoints"), p));
            LevelData::WayPoint point;
            const bool typed = w.Enum("type", LevelData::kWayPointTypeNames, "a waypoint type", point.Type);
            ReadGround(w, "position", b, point.position);
            w.Float("rotation", -360, 360, point.rotation, true);
            // Stored even when its type or place is faulty, which keeps the order and number of
            // points as authored.
            route.waypoints.push_back(point);
            // An unread type cannot be compared, and a lone waypoint would be first and last at
            // once, so no type could be right for it.
            if (!typed || points->size() < 2) continue;
            const bool first = p == 0, last = p + 1 == points->size();
            // Three points must run StartPoint, MiddlePoint, EndPoint; a route of two has no
            // middle. The first test wins over the second, which matters only for the single point
            // excluded above.
            const WayPointType expected = first  ? WayPointType::StartPoint
                                          : last ? WayPointType::EndPoint
                                                 : WayPointType::MiddlePoint;
            // The cast takes the index in kWayPointTypeNames as the WayPointType value, so the
            // names must stand in the order of the enumerators' values.
            if (static_cast<WayPointType>(point.Type) != expected)
                f.Add(w.PathOf("type"), first  ? "a route starts with a StartPoint"
                                        : last ? "a route ends with an EndPoint"
                                               : "a waypoint between the first and the last is a MiddlePoint");
        }
        level.routes.push_back(std::move(route));
    }
}

// The script waits for the first wave to die before it shows the bullets, and the player has only
// the first cannon's own bullets by then: each enemy takes whole shots (a bullet's damage left
// over is lost), and the cannon on the install pad must reach every route the wave walks.
void CheckFirstWaveFinishable(LoadContext& ctx, ContentFaults& f, const LevelData& level, const WaveData& wave,
                              const CannonSettings& cannon) {
    const EnemyKindData* kind = ctx.db.enemies.Find(wave.EnemySettings);
    if (!kind || ctx.assetsFaulty) return;  // a faulty asset is reported already
    const int64_t shotsEach = cannon.Damage > 0 ? (kind->HitPoints + cannon.Damage - 1) / cannon.Damage : -1;
    const int64_t shots = shotsEach * wave.EnemiesCount;
    if (shotsEach < 0 || shots > cannon.BulletsCount)
        f.Add("/spawner/waves/0",
              "the first wave (" + std::to_string(wave.EnemiesCount) + " x " + std::to_string(kind->HitPoints) +
                  " hit points) needs " +
                  (shotsEach < 0 ? std::string("shots that do damage") : std::to_string(shots) + " shots") +
                  " of the first cannon (damage " + std::to_string(cannon.Damage) + "), which has " +
                  std::to_string(cannon.BulletsCount) + " bullets; the tutorial could not go on");
    const auto zone = static_cast<std::size_t>(level.tutorial.installZone);
    if (zone >= level.deployZones.size() || level.routes.empty()) return;
    const Vec3 pad = level.deployZones[zone].position;
    const int32_t perRoute = std::max(wave.EnemiesCountForOneRoot, 1);
    const std::size_t walked =
        std::min(level.routes.size(), static_cast<std::size_t>((wave.EnemiesCount + perRoute - 1) / perRoute));
    for (std::size_t r = 0; r < walked; ++r) {
        const auto& points = level.routes[r].waypoints;
        float nearest = std::numeric_limits<float>::max();
        for (std::size_t i = 1; i < points.size(); ++i)
            nearest = std::min(nearest, LevelLayout::SegmentDistance(pad, points[i - 1].position, points[i].position));
        // Enemies walk within 1 unit either side of the line.
        if (nearest + 1 > cannon.Radius)
            f.Add("/tutorial/installZone", "the first cannon's range (" + Num(cannon.Radius) +
                                               ") on the install pad does not reach /routes/" + std::to_string(r) +
                                               ", which the first wave walks");
    }
}

// Tutorial: read once everything it points at is read. The script buys one cannon with its
// first pickup, starts exactly two waves itself (a third would never start, so the level could
// not be won) and pays the bullets and the second cannon from the first wave's money and its
// own second pickup.
void ParseTutorial(LoadContext& ctx, ContentFaults& f, JsonObjectReader& root, const Bounds& b, LevelData& level) {
    const Json* tutorialJson = root.Object("tutorial", true);
    if (!tutorialJson) return;
    JsonObjectReader r(f, *tutorialJson, root.PathOf("tutorial"));
    LevelData::Tutorial& t = level.tutorial;
    t.exists = true;
    if (const Json* camerasJson = r.Object("cameras")) {
        JsonObjectReader c(f, *camerasJson, r.PathOf("cameras"));
        const std::pair<const char*, LevelData::Tutorial::Shot*> shots[] = {{"money", &t.money},
                                                                            {"cannonMachine", &t.cannonMachine},
                                                                            {"cannonPosition", &t.cannonPosition},
                                                                            {"bulletsMachine", &t.bulletsMachine},
                                                                            {"upgrade", &t.upgrade},
                                                                            {"enemy", &t.enemy},
                                                                            {"moneyFromEnemies", &t.moneyFromEnemies}};
        for (const auto& [key, shot] : shots) {
            const Json* shotJson = c.Object(key);
            if (!shotJson) continue;
            JsonObjectReader s(f, *shotJson, c.PathOf(key));
            const bool placed = s.Vector3("position", -300, 300, shot->position);
            if (s.Vector3("lookAt", -300, 300, shot->lookAt) && placed &&
                Vec3::Distance(shot->position, shot->lookAt) < 0.5f)
                f.Add(s.PathOf("lookAt"), "a camera cannot look at the point it stands on");
        }
    }
    // A pickup inside a solid object could never be reached, and the script would wait for ever.
    const LevelLayout layout(level);
    for (const auto& [key, point] : {std::pair{"moneySpawnPoint", &t.moneySpawnPoint},
                                     std::pair{"moneyFromEnemiesSpawnPoint", &t.moneyFromEnemiesSpawnPoint}}) {
        if (!ReadGround(r, key, b, *point)) continue;
        for (const LevelLayout::Conflict& conflict : layout.DiscConflicts(*point, 0.3f)) {
            using Kind = LevelLayout::Kind;
            // Obstacles, buildings and machines are solid; pads and the enemies' way are walked onto.
            if (conflict.kind == Kind::Obstacle || conflict.kind == Kind::Building || conflict.kind == Kind::Machine)
                f.Add(r.PathOf(key), "the pickup " + conflict.reason + " and cannot be reached");
        }
    }
    const bool installZoneRead = r.Int("installZone", 0, 31, t.installZone);
    if (installZoneRead && t.installZone >= static_cast<int32_t>(level.deployZones.size()))
        f.Add(r.PathOf("installZone"), "the level has " + std::to_string(level.deployZones.size()) +
                                           " deploy zones (/deployZones); the first cannon is deployed on one of them");

    // The pay zones the script opens and the money it counts on.
    const LevelData::Machine* machineOf[2] = {nullptr, nullptr};  // bullets, cannons
    for (const LevelData::PayZone& zone : level.payZones)
        for (const LevelData::Machine& m : level.machines)
            if (m.name == zone.machine) {
                const int kind = m.kind == "cannons" ? 1 : 0;
                if (!machineOf[kind]) machineOf[kind] = &m;
            }
    for (int kind = 0; kind < 2; ++kind)
        if (!machineOf[kind])
            f.Add(r.path(), std::string("the tutorial needs a pay zone of a ") + (kind ? "cannons" : "bullets") +
                                " machine (/payZones)");
    const CannonSettings* cannon = machineOf[1] ? ctx.db.cannons.Find(machineOf[1]->item) : nullptr;
    const BulletPackSettings* pack = machineOf[0] ? ctx.db.bulletPacks.Find(machineOf[0]->item) : nullptr;
    if (cannon && cannon->Cost > Tutorial::kFirstMoneyAmount)
        f.Add(r.path(), "the first cannon (" + std::to_string(cannon->Cost) + ") costs more than the tutorial's " +
                            std::to_string(Tutorial::kFirstMoneyAmount) + " of money");
    if (level.spawner.waves.size() != 2) {
        f.Add("/spawner/waves", "a level with a tutorial has two waves, both started by the script (it has " +
                                    std::to_string(level.spawner.waves.size()) + ")");
    } else if (const WaveData* first = ctx.db.waves.Find(level.spawner.waves.front()); first && cannon && pack) {
        const int32_t earned = first->EnemiesCount * Enemy::kMoneyDrop + Tutorial::kMoneyFromEnemiesAmount;
        if (earned < pack->Cost + cannon->Cost)
            f.Add("/spawner/waves/0", "the first wave's money and the tutorial's second pickup (" +
                                          std::to_string(earned) + ") do not pay for a bullet pack and a cannon (" +
                                          std::to_string(pack->Cost + cannon->Cost) + ")");
        // A refused install pad is reported already; its default would only add a second fault.
        if (installZoneRead) CheckFirstWaveFinishable(ctx, f, level, *first, *cannon);
    }
}

void ParseLevel(LoadContext& ctx, ContentFaults& f, const Json& doc, LevelData& level) {
    JsonObjectReader root(f, doc, "");
    if (!root.valid()) return;

    // The map comes first: every other place is checked against its size.
    Bounds bounds;
    if (const Json* mapJson = root.Object("map")) {
        JsonObjectReader map(f, *mapJson, root.PathOf("map"));
        const bool w = map.Float("width", 10, 200, level.map.width);
        const bool d = map.Float("depth", 10, 200, level.map.depth);
        map.ColorHex("floor", level.map.floor);
        bounds = {level.map.width, level.map.depth, w && d};
    }

    if (const Json* list = root.Array("obstacles", 0, 1000, true)) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            JsonObjectReader o(f, (*list)[i], ContentFaults::Child(root.PathOf("obstacles"), i));
            LevelData::Obstacle obstacle;
            ReadGround(o, "position", bounds, obstacle.position);
            o.Vector3("size", 0.1f, 100, obstacle.size);
            o.Float("rotation", -360, 360, obstacle.rotation, true);
            o.ColorHex("color", obstacle.color, true);
            level.obstacles.push_back(obstacle);
        }
    }

    NameList names;
    ParseBase(f, root, bounds, names, level);
    ParseRoutes(f, root, bounds, level);

    if (const Json* spawnerJson = root.Object("spawner")) {
        JsonObjectReader s(f, *spawnerJson, root.PathOf("spawner"));
        if (const Json* waves = s.Array("waves", 1, 100)) {
            for (std::size_t i = 0; i < waves->size(); ++i) {
                const std::string path = ContentFaults::Child(s.PathOf("waves"), i);
                std::string id;
                if (!JsonObjectReader::ReadName(f, (*waves)[i], path, id)) continue;
                ctx.references.push_back({f.file(), path, "waves", id});
                level.spawner.waves.push_back(id);
            }
            // The data assets are all loaded by now: check at once, so faults keep file order.
            ResolveReferences(ctx);
        }
        s.Bool("isTutorialSpawner", level.spawner.isTutorialSpawner, true);
    }

    bool playerPlaced = false;
    if (const Json* playerJson = root.Object("player")) {
        JsonObjectReader p(f, *playerJson, root.PathOf("player"));
        playerPlaced = ReadGround(p, "position", bounds, level.player.position);
        p.Float("rotation", -360, 360, level.player.rotation, true);
        if (p.Name("courier", level.player.courier, true))
            CheckReference(ctx, f, p.PathOf("courier"), "couriers", level.player.courier);
        else if (!playerJson->contains("courier") && !ctx.db.couriers.Contains(level.player.courier))
            f.Add(p.path(), "unknown courier " + ContentFaults::Quote(level.player.courier) +
                                " (the one taken when \"courier\" is not given)");
    }

    const std::size_t faultsBeforeMachines = ctx.errors.size();
    ParseMachines(ctx, f, root, bounds, names, level);
    ParsePayZones(f, root, bounds, names, level);
    // Only on a clean read: a machine or pay zone that could not be read may be the seller.
    if (ctx.errors.size() == faultsBeforeMachines) CheckCannonsSold(f, root, level);
    if (const Json* binJson = root.Object("bin", true)) {
        JsonObjectReader r(f, *binJson, root.PathOf("bin"));
        level.bin.exists = true;
        ReadGround(r, "position", bounds, level.bin.position);
        r.Float("rotation", -360, 360, level.bin.rotation, true);
    }
    ParseStation(f, root, bounds, playerPlaced, level);
    ParseAssistants(ctx, f, root, bounds, names, level);  // assistants: after the machines they serve
    ParseDeployZones(f, root, doc.is_object() && doc.contains("deployZones"), bounds, level);
    root.Int("bulletPool", 0, 1000, level.bulletPool, true);

    if (const Json* camerasJson = root.Object("cameras")) {
        JsonObjectReader c(f, *camerasJson, root.PathOf("cameras"));
        if (const Json* follow = c.Object("follow")) {
            JsonObjectReader r(f, *follow, c.PathOf("follow"));
            r.Vector3("offset", -100, 100, level.cameras.followOffset);
        }
        if (const Json* baseCamera = c.Object("baseCamera")) {
            JsonObjectReader r(f, *baseCamera, c.PathOf("baseCamera"));
            r.Vector3("position", -300, 300, level.cameras.basePosition);
            r.Vector3("lookAt", -300, 300, level.cameras.baseLookAt);
        }
        if (const Json* list = c.Array("switches", 0, 8, true)) {
            for (std::size_t i = 0; i < list->size(); ++i) {
                JsonObjectReader r(f, (*list)[i], ContentFaults::Child(c.PathOf("switches"), i));
                LevelData::CameraSwitch s;
                bool ok = ReadGround(r, "position", bounds, s.position);
                if ((*list)[i].is_object() && (*list)[i].contains("radius") && !r.Float("radius", 1, 10, s.radius))
                    ok = false;
                if (const Json* camera = r.Object("camera")) {
                    JsonObjectReader c2(f, *camera, r.PathOf("camera"));
                    ok = c2.Vector3("position", -300, 300, s.cameraPosition) && ok;
                    ok = c2.Vector3("lookAt", -300, 300, s.cameraLookAt) && ok;
                    if (ok && Vec3::Distance(s.cameraPosition, s.cameraLookAt) < 0.01f) {
                        f.Add(r.PathOf("camera"), "the camera looks at its own position");
                        ok = false;
                    }
                } else {
                    ok = false;
                }
                if (ok) level.cameraSwitches.push_back(s);
            }
        }
    }

    // Framing: only on a level whose places read clean, so that one misplaced thing is one fault.
    if (bounds.known && f.count() == 0)
        for (const LevelFraming::Fault& fault : LevelFraming::Check(level)) f.Add(fault.path, fault.reason);

    ParseTutorial(ctx, f, root, bounds, level);  // tutorial: after the places it points at

    root.Int("levelWinReward", 0, 1000000, level.levelWinReward);
}

// "NN-name.json": two digits, a dash, a name. Returns NN, or -1.
int LevelNumber(const std::string& fileName, std::string& name) {
    constexpr std::string_view kExt = ".json";
    // The shortest name that passes has nine characters, as in "01-a.json", so the three index
    // reads below stay inside the string.
    if (fileName.size() < 3 + 1 + kExt.size() || !fileName.ends_with(kExt)) return -1;
    // The casts are needed because isdigit is undefined for negative values, which a plain char
    // can have for bytes above 127.
    if (!std::isdigit(static_cast<unsigned char>(fileName[0])) ||
        !std::isdigit(static_cast<unsigned char>(fileName[1])) || fileName[2] != '-')
        return -1;
    // For "07-bridge.json" this takes 14 - 3 - 5 = 6 characters, "bridge". The name is written
    // before it is checked, so it may be filled even when -1 is returned.
    name = fileName.substr(3, fileName.size() - 3 - kExt.size());
    // IsName alone would let a dot through. Refusing it here keeps a file such as "01-a.old.json"
    // from being taken as a level.
    if (!JsonObjectReader::IsName(name) || name.find('.') != std::string::npos) return -1;
    // Digit characters have consecutive codes, so "42" gives 4 * 10 + 2. The result lies between 0
    // and 99 and cannot be mistaken for -1.
    return (fileName[0] - '0') * 10 + (fileName[1] - '0');
}

// The regular and irregular entries of a folder, sorted by name; false when it cannot be listed.
bool ListFolder(const fs::path& dir, std::vector<std::string>& names) {
    std::error_code ec;
    // The overload with an error code turns a missing folder into a false result instead of an
    // exception.
    fs::directory_iterator it(dir, ec), end;
    if (ec) return false;
    for (; it != end; it.increment(ec)) {
        if (ec) return false;
        names.push_back(it->path().filename().string());
    }
    // A directory is listed in no fixed order. Sorting makes the order of the assets and faults,
    // and which of two duplicates counts as the first, the same on every run.
    std::sort(names.begin(), names.end());
    return true;
}

}  // namespace

// Passing -1 has each level's navigation checked as its file is read, so nothing is left over and
// the list of unchecked levels can be dropped.
bool ContentLoader::LoadAll(const std::string& contentDir, ContentDatabase& out, std::vector<std::string>& errors) {
    std::vector<std::size_t> unchecked;
    return LoadAllButNavigation(contentDir, -1, out, errors, unchecked);
}

// Takes the file name for its messages from the level itself, so it can run long after the file
// was read.
bool ContentLoader::CheckNavigation(const LevelData& level, std::vector<std::string>& errors) {
    ContentFaults faults(level.file, errors);
    return LevelNavigation::Check(level, faults);
}

// `firstLevel` -1: every level's navigation, each checked right after its file is read.
bool ContentLoader::LoadAllButNavigation(const std::string& contentDir, int firstLevel, ContentDatabase& out,
                                         std::vector<std::string>& errors, std::vector<std::size_t>& unchecked) {
    unchecked.clear();
    const std::size_t errorsBefore = errors.size();
    ContentDatabase db;
    LoadContext ctx{db, errors, {}, {}, false};
    const fs::path root(contentDir);

    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        errors.push_back(contentDir + ": the content folder does not exist");
        return false;
    }

    std::vector<std::string> assetFiles;
    if (!ListFolder(root / "assets", assetFiles)) {
        errors.push_back("assets: the folder is missing or cannot be read");
    }
    std::map<std::string, std::string> definedIn;
    for (const std::string& name : assetFiles) {
        const std::string rel = "assets/" + name;
        if (!name.ends_with(".json")) {
            ContentFaults(rel, errors).AddFileFault("only .json data assets belong in assets/");
            continue;
        }
        LoadAssetFile(ctx, root / "assets" / name, rel, definedIn);
    }
    ResolveReferences(ctx);
    CheckCannons(ctx);
    CheckGunLook(ctx, definedIn);
    ctx.assetsFaulty = errors.size() != errorsBefore;

    std::vector<std::string> levelFiles;
    if (!ListFolder(root / "levels", levelFiles)) {
        errors.push_back("levels: the folder is missing or cannot be read");
    }
    std::map<int, std::string> numbers;
    for (const std::string& fileName : levelFiles) {
        const std::string rel = "levels/" + fileName;
        ContentFaults faults(rel, errors);
        std::string name;
        const int number = LevelNumber(fileName, name);
        if (number < 0) {
            faults.AddFileFault(
                "a level file is named NN-name.json: two digits, a dash, then letters, digits, '_' or '-'");
            continue;
        }
        if (auto prior = numbers.find(number); prior != numbers.end())
            faults.AddFileFault("the level number " + fileName.substr(0, 2) + " is also used by " + prior->second);
        else
            numbers[number] = rel;
        Json doc;
        if (!JsonDocument::Load((root / "levels" / fileName).string(), faults, doc)) continue;
        LevelData level;
        level.file = rel;
        level.number = number;
        level.name = name;
        ParseLevel(ctx, faults, doc, level);
        // Playable: the navigation mesh bakes and enemies can walk every route. Checked even
        // beside other faults, so that every fault of the file is listed at once.
        if (firstLevel < 0) LevelNavigation::Check(level, faults);
        db.levels.push_back(std::move(level));
    }
    if (levelFiles.empty() && fs::is_directory(root / "levels", ec))
        errors.push_back("levels: there are no level files");
    std::stable_sort(db.levels.begin(), db.levels.end(),
                     [](const LevelData& a, const LevelData& b) { return a.number < b.number; });
    // Start-up's deferred navigation checks: the first level now, the others when the folder is
    // otherwise good; with other faults all of them, so every fault is listed at once.
    if (firstLevel >= 0 && !db.levels.empty()) {
        const std::size_t first = std::min(static_cast<std::size_t>(firstLevel), db.levels.size() - 1);
        CheckNavigation(db.levels[first], errors);
        for (std::size_t i = 0; i < db.levels.size(); ++i)
            if (i != first) unchecked.push_back(i);
        if (errors.size() != errorsBefore) {
            for (std::size_t i : unchecked) CheckNavigation(db.levels[i], errors);
            unchecked.clear();
        }
    }

    if (errors.size() != errorsBefore) return false;
    out = std::move(db);
    return true;
}

}  // namespace sf
