// Loads and checks the whole content folder: the data assets in assets/*.json and the level
// files levels/NN-name.json. Content is outside input: every fault is listed (never only the
// first), as "file: JSON path: reason", and nothing is half-loaded.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "game/content/ContentDatabase.h"

namespace sf {

class ContentLoader {
public:
    ContentLoader() = delete;

    /// Fills `out` and returns true when the folder has no fault. Otherwise appends every fault
    /// to `errors`, returns false and leaves `out` as it was (the last good content stays usable).
    static bool LoadAll(const std::string& contentDir, ContentDatabase& out, std::vector<std::string>& errors);

    // Start-up: the navigation check (a bake and walks of every route) is most of a load's time,
    // and only the level played first is needed before the first frame.
    /// As LoadAll, but of the levels' navigation only the level at `firstLevel` in playing order
    /// (clamped to the list, as the level manager clamps a saved index) is checked; the indices
    /// of the others go to `unchecked`, for CheckNavigation. When the folder has any other fault
    /// every level is checked at once, so the faults are still listed all together.
    static bool LoadAllButNavigation(const std::string& contentDir, int firstLevel, ContentDatabase& out,
                                     std::vector<std::string>& errors, std::vector<std::size_t>& unchecked);
    /// The navigation check of one loaded level, as LoadAll runs it; appends its faults to
    /// `errors` and returns true when it has none.
    static bool CheckNavigation(const LevelData& level, std::vector<std::string>& errors);
};

}  // namespace sf
