// Fuzzes the preference store's loader: any bytes are the store file found at start. The store
// must open (rescuing what it can, moving a bad file aside), answer reads and save, and never
// crash or hang; whatever it keeps must read back the same from the file it saved.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/prefs/SqlitePreferenceStore.h"

namespace {

const std::filesystem::path& Scratch() {
    static const std::filesystem::path folder = [] {
        // Every save syncs the file to disk; in memory (/dev/shm) that is fifteen times faster.
        std::error_code error;
        const std::filesystem::path base = !std::getenv("TMPDIR") && std::filesystem::is_directory("/dev/shm", error)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "stackfort-fuzz-prefs-XXXXXX").string();
        if (!mkdtemp(pattern.data())) __builtin_trap();
        return std::filesystem::path(pattern);
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool kQuiet = [] {
        sf::Log::SetSink([](sf::LogLevel, std::string_view) {});
        return true;
    }();
    (void)kQuiet;
    const std::filesystem::path folder = Scratch();
    // Registered once the folder's name exists, so it runs before that name is destroyed.
    static const bool kCleanUp = [] {
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(Scratch(), ignored);
        });
        return true;
    }();
    (void)kCleanUp;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
    const std::filesystem::path path = folder / "prefs.db";
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    int32_t money = 0;
    std::string name;
    {
        sf::SqlitePreferenceStore store(path);
        money = store.GetInt("DataValue Money", 0);
        name = store.GetString("name", "");
        store.SetInt("Level", 2);
        if (store.IsOpen() && !store.Save()) __builtin_trap();
    }
    sf::SqlitePreferenceStore reopened(path);
    if (reopened.IsOpen()) {
        if (reopened.GetInt("Level", 0) != 2) __builtin_trap();
        if (reopened.GetInt("DataValue Money", 0) != money || reopened.GetString("name", "") != name) __builtin_trap();
    }
    return 0;
}
