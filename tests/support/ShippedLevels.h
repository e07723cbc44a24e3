// The level files of a content folder, read from the folder itself: a test over the shipped
// levels takes a new level by its being there, with no count or list to keep up.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace sf::test {

/// The `.json` file names in `<contentDir>/levels`, in playing order.
inline std::vector<std::string> LevelFiles(const std::string& contentDir) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(contentDir) / "levels"))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace sf::test
