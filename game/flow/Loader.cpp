#include "game/flow/Loader.h"

#include "engine/core/Scene.h"

namespace sf {

void Loader::Start() { scene().LoadScene(kGameSceneIndex, LoadSceneMode::Single); }

}  // namespace sf
