// The careful autoplay player over the shipped levels from a fresh save, headless as
// `--autoplay` runs it: per level, how many times faster than real time it plays (game
// seconds over wall seconds of the player's turns and the frames together), and the player's
// own share of the cost of a frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

#include "app/GameRun.h"
#include "engine/core/Screen.h"
#include "engine/input/TouchSourceSystem.h"
#include "engine/render/RenderSystem.h"
#include "game/bot/AutoPlayer.h"

namespace sf {
namespace {

struct LevelCost {
    double gameSeconds = 0;
    double botSeconds = 0;
    double frameSeconds = 0;
};

/// The shipped level files: the campaign ends after the last one.
size_t ShippedLevelCount() {
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(STACKFORT_CONTENT_DIR "/levels"))
        if (entry.path().extension() == ".json") ++count;
    return count;
}

void BM_AutoplayCarefulEveryLevel(benchmark::State& state) {
    const size_t levels = ShippedLevelCount();
    const std::string dataDir =
        (std::filesystem::temp_directory_path() / ("stackfort-bench-autoplay-" + std::to_string(getpid()))).string();
    std::map<int, LevelCost> costs;
    for (auto _ : state) {
        AppOptions options;
        options.headless = true;
        options.autoplay = "careful";
        options.resetProgress = true;
        options.seed = 1;
        options.dataDir = dataDir;
        options.contentDir = STACKFORT_CONTENT_DIR;
        Screen::SetSize(1080, 1920);
        GameRun run(options);
        std::string error;
        if (!run.Start(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        run.scene().GetOrAddSystem<RenderSystem>().SetGathering(false);
        AutoPlayer player(BotPersona::Careful(), *run.scene().GetOrAddSystem<TouchSourceSystem>().script());
        constexpr float kDt = 1.0f / 60.0f;
        // Far beyond the whole campaign; a run that never ends is a fault of its own.
        for (int frame = 0; frame < 60 * 60 * 60 * 2; ++frame) {
            const auto t0 = std::chrono::steady_clock::now();
            player.Tick(run.scene());
            const auto t1 = std::chrono::steady_clock::now();
            run.Frame(kDt);
            const auto t2 = std::chrono::steady_clock::now();
            if (const BotRecord* playing = player.current()) {
                LevelCost& c = costs[playing->levelIndex];
                c.gameSeconds += kDt;
                c.botSeconds += std::chrono::duration<double>(t1 - t0).count();
                c.frameSeconds += std::chrono::duration<double>(t2 - t1).count();
            }
            const auto& records = player.records();
            if (!records.empty() && (records.back().result != BotRecord::Result::Won || records.size() >= levels))
                break;
        }
        if (player.records().size() < levels || player.records().back().result != BotRecord::Result::Won)
            state.SkipWithError("the careful player did not win every level");
        run.Finish();
    }
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    double bot = 0, frames = 0;
    for (const auto& [index, c] : costs) {
        const std::string level = "level" + std::to_string(index);
        state.counters[level + "_x_realtime"] = c.gameSeconds / (c.botSeconds + c.frameSeconds);
        state.counters[level + "_bot_us_per_frame"] = c.botSeconds / (c.gameSeconds * 60) * 1e6;
        state.counters[level + "_game_us_per_frame"] = c.frameSeconds / (c.gameSeconds * 60) * 1e6;
        bot += c.botSeconds;
        frames += c.frameSeconds;
    }
    state.counters["bot_share_percent"] = 100 * bot / frames;
}
BENCHMARK(BM_AutoplayCarefulEveryLevel)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace sf
