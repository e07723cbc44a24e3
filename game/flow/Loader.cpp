/*
 * Awake lifts the frame pacing before Start replaces this scene.
 */
#include "game/flow/Loader.h"

#include "engine/core/Scene.h"

namespace sf {

void Loader::Awake() { scene().SetTargetFrameRate(0); }

void Loader::Start() { scene().LoadScene(kGameSceneIndex, LoadSceneMode::Single); }

}  // namespace sf
