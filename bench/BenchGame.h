// The game as a benchmark starts it: static state reset, a fixed screen and seed, saves in
// memory, error lines counted, and the bench content loaded as the game loads its own.
#pragma once

#include <memory>
#include <string>

#include "engine/prefs/MemoryPreferenceStore.h"
#include "game/flow/ContentLibrary.h"

namespace sf::bench {

/// Prepares a headless game with `prefs` as its store; every error line logged from now on adds
/// one to `logErrors` (which must outlive the run). Returns the loaded content, or nullptr with
/// `error` saying which fault stopped it.
std::unique_ptr<ContentLibrary> StartBenchGame(MemoryPreferenceStore& prefs, int& logErrors, std::string& error);

}  // namespace sf::bench
