// The game's sound effects as they are made at start-up in a window: all of them, one after
// another, as GameSounds::Load makes them.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "game/services/GameSounds.h"

namespace sf {
namespace {

void BM_GameSoundsMake(benchmark::State& state) {
    size_t samples = 0;
    for (auto _ : state) {
        samples = 0;
        for (int i = 0; i < static_cast<int>(GameSound::Count); ++i)
            samples += GameSounds::Make(static_cast<GameSound>(i)).samples.size();
        benchmark::DoNotOptimize(samples);
    }
    // The samples' bits hashed (FNV-1a 64): a faster synthesis must print the same label.
    uint64_t hash = 1469598103934665603ull;
    for (int i = 0; i < static_cast<int>(GameSound::Count); ++i)
        for (float v : GameSounds::Make(static_cast<GameSound>(i)).samples) {
            uint32_t bits = 0;
            std::memcpy(&bits, &v, sizeof bits);
            for (int b = 0; b < 4; ++b) hash = (hash ^ ((bits >> (8 * b)) & 0xffu)) * 1099511628211ull;
        }
    char label[32];
    std::snprintf(label, sizeof label, "samples %016llx", static_cast<unsigned long long>(hash));
    state.SetLabel(label);
    state.counters["samples"] = static_cast<double>(samples);
    state.counters["ns/sample"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(samples),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GameSoundsMake)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sf
