#include "BenchGame.h"

#include <cstdio>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/StaticState.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"

namespace sf::bench {

std::unique_ptr<ContentLibrary> StartBenchGame(MemoryPreferenceStore& prefs, int& logErrors, std::string& error) {
    StaticState::ResetAll();
    Screen::SetSize(1080, 1920);
    Input::Clear();
    PlayerPrefs::SetStore(&prefs);
    Random::Seed(7);
    // Info lines (the navigation bake and such) are set-up noise; errors are counted.
    Log::SetSink([&logErrors](LogLevel level, std::string_view line) {
        if (level != LogLevel::Error) return;
        ++logErrors;
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    });
    // The content as the game loads it; a fault in the bench content fails the bench.
    auto library = std::make_unique<ContentLibrary>(STACKFORT_BENCH_CONTENT_DIR);
    if (!library->Load()) {
        const auto& faults = library->faults();
        error = "the bench content has " + std::to_string(faults.size()) +
                " fault(s), the first: " + (faults.empty() ? std::string("?") : faults.front());
        return nullptr;
    }
    return library;
}

}  // namespace sf::bench
