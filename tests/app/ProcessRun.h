// Running the stackfort executable from a test, in a temporary data folder.
#pragma once

#include <stdlib.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/prefs/SqlitePreferenceStore.h"

namespace sf::test {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "stackfort-run-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string operator/(const std::string& name) const { return (std::filesystem::path(path) / name).string(); }
    std::string path;
};

/// Saves in `dataDir` that the first level's tutorial is done, so a run there plays level 1 as a
/// returning player does: the first lift of the finger starts the waves, every pay zone works.
inline void MarkTutorialDone(const std::string& dataDir) {
    std::filesystem::create_directories(dataDir);
    SqlitePreferenceStore store(std::filesystem::path(dataDir) / "prefs.db");
    store.SetInt("DataValue TutorialIsDone", 1);
    store.Save();
}

/// The whole text of a file; empty when it cannot be read.
inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// Runs the executable with `args`; returns what it printed (stdout and stderr, or stdout alone
/// with `stdoutOnly`) and sets its exit status.
inline std::string RunStackfort(const std::string& args, int& status, bool stdoutOnly = false) {
    std::string out;
    FILE* p =
        popen((std::string(STACKFORT_BINARY) + " " + args + (stdoutOnly ? " 2>/dev/null" : " 2>&1")).c_str(), "r");
    if (!p) {
        status = -1;
        return out;
    }
    std::array<char, 512> buf;
    while (fgets(buf.data(), static_cast<int>(buf.size()), p)) out += buf.data();
    status = pclose(p);
    return out;
}

}  // namespace sf::test
