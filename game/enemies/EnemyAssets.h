// The enemy kinds and waves of the data assets as the game's settings objects: each kind with
// its template. Kept for the whole run; the waves of every level point into it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/AssetList.h"
#include "game/enemies/EnemySettings.h"
#include "game/enemies/WaveSettings.h"

namespace sf {

struct EnemyKindData;
struct WaveData;

class EnemyAssets {
public:
    EnemyAssets() = default;
    /// Every kind and wave of the content (validated by the loader: wave kinds exist).
    EnemyAssets(const AssetList<EnemyKindData>& kinds, const AssetList<WaveData>& waves);

    static EnemySettings MakeSettings(const EnemyKindData& kind);

    /// By data asset id; nullptr when there is none.
    const EnemySettings* Kind(std::string_view id) const;
    const WaveSettings* Wave(std::string_view id) const;
    /// The waves of those ids, in that order (unknown ids are left out).
    std::vector<const WaveSettings*> Waves(const std::vector<std::string>& ids) const;

private:
    struct KindEntry {
        std::string id;
        std::unique_ptr<EnemySettings> settings;
    };
    struct WaveEntry {
        std::string id;
        std::unique_ptr<WaveSettings> settings;
    };
    std::vector<KindEntry> _kinds;
    std::vector<WaveEntry> _waves;
};

}  // namespace sf
