// The game's scenes by build index: 0 is the small loader scene, 1 the main game scene.
#pragma once

namespace sf {

class Scene;

void RegisterGameScenes(Scene& scene);

}  // namespace sf
