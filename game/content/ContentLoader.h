// Loads and checks the whole content folder: the data assets in assets/*.json and the level
// files levels/NN-name.json. Content is outside input: every fault is listed (never only the
// first), as "file: JSON path: reason", and nothing is half-loaded.
#pragma once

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
};

}  // namespace sf
