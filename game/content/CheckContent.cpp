/*
 * Runs the full content load into a throwaway database and turns the outcome into text and a
 * return code. Faults go to stderr one a line, with their count last.
 */
#include "game/content/CheckContent.h"

#include <cstdio>
#include <vector>

#include "game/content/ContentLoader.h"

namespace sf {

int CheckContent(const std::string& dir) {
    ContentDatabase db;
    std::vector<std::string> errors;
    const bool ok = ContentLoader::LoadAll(dir, db, errors);
    for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    if (!ok) {
        std::fprintf(stderr, "%zu content fault%s in %s\n", errors.size(), errors.size() == 1 ? "" : "s", dir.c_str());
        return 1;
    }
    // Zones sit inside the levels, so they are summed here; the other totals are plain list sizes.
    std::size_t deployZones = 0;
    for (const LevelData& level : db.levels) deployZones += level.deployZones.size();
    std::printf(
        "content ok: %zu levels, %d enemy kinds, %d waves, %d resource kinds, %d bullet packs, %d cannons, "
        "%d bullet looks, %d upgrade sets, %d couriers, %zu deploy zones\n",
        db.levels.size(), db.enemies.size(), db.waves.size(), db.resources.size(), db.bulletPacks.size(),
        db.cannons.size(), db.bulletLooks.size(), db.upgrades.size(), db.couriers.size(), deployZones);
    return 0;
}

}  // namespace sf
