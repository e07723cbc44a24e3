// The game's scenes by build index: 0 is the small loader scene, 1 the main game scene.
#pragma once

namespace sf {

class ContentLibrary;
class Scene;

/// The frame's subsystems the game uses, in frame order. Add them before the first frame: a
/// system added while the frame walks the systems (a developer command run from the input
/// script loads a level) would upset that walk.
void AddGameSystems(Scene& scene);
/// Registers both scenes. The main scene builds its levels from `content`, which must outlive
/// the scene.
void RegisterGameScenes(Scene& scene, ContentLibrary& content);

}  // namespace sf
