/*
 * Converts the loaded enemy kinds and waves into settings objects and finds them by id. The
 * constructor does the whole conversion, kinds before waves, because each wave stores a pointer to
 * its kind's settings. Lookups hand out pointers to objects owned here, so they hold only as long
 * as this object keeps its entries.
 */
#include "game/enemies/EnemyAssets.h"

#include "game/data/EnemyKindData.h"
#include "game/data/WaveData.h"
#include "game/enemies/EnemyTemplates.h"

namespace sf {

EnemySettings EnemyAssets::MakeSettings(const EnemyKindData& kind) {
    EnemySettings s;
    s.Type = static_cast<EnemyType>(kind.Type);
    s.HitPoints = kind.HitPoints;
    s.Damage = kind.Damage;
    s.Cooldown = kind.Cooldown;
    s.Speed = kind.Speed;
    s.CountInPool = kind.CountInPool;
    s.enemyTemplate = EnemyTemplates::Make(s.Type, kind.look.size, kind.look.color, kind.Cooldown);
    return s;
}

EnemyAssets::EnemyAssets(const AssetList<EnemyKindData>& kinds, const AssetList<WaveData>& waves) {
    // Each settings object has its own allocation, so growing the vector moves the entries but not
    // the settings the waves point to.
    for (const auto& entry : kinds.entries())
        _kinds.push_back({entry.id, std::make_unique<EnemySettings>(MakeSettings(entry.value))});
    for (const auto& entry : waves.entries()) {
        auto wave = std::make_unique<WaveSettings>();
        wave->EnemySettings = Kind(entry.value.EnemySettings);
        wave->EnemiesCount = entry.value.EnemiesCount;
        wave->EnemiesCountForOneRoot = entry.value.EnemiesCountForOneRoot;
        wave->CooldownBetweenEnemies = entry.value.CooldownBetweenEnemies;
        wave->CooldownBetweenGroups = entry.value.CooldownBetweenGroups;
        wave->CooldownBeforeWave = entry.value.CooldownBeforeWave;
        _waves.push_back({entry.id, std::move(wave)});
    }
}

// A linear search; if an id occurs twice, the first entry wins.
const EnemySettings* EnemyAssets::Kind(std::string_view id) const {
    for (const auto& k : _kinds)
        if (k.id == id) return k.settings.get();
    return nullptr;
}

const WaveSettings* EnemyAssets::Wave(std::string_view id) const {
    for (const auto& w : _waves)
        if (w.id == id) return w.settings.get();
    return nullptr;
}

// An id listed twice gives the same wave twice.
std::vector<const WaveSettings*> EnemyAssets::Waves(const std::vector<std::string>& ids) const {
    std::vector<const WaveSettings*> out;
    for (const auto& id : ids)
        if (const WaveSettings* w = Wave(id)) out.push_back(w);
    return out;
}

}  // namespace sf
