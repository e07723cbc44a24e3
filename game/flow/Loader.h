// The first scene's only game-side job: open the game scene (build index 1) before its first frame.
#pragma once

#include "engine/core/Component.h"

namespace sf {

class Loader : public Component {
public:
    static constexpr int kGameSceneIndex = 1;

    /// The loading frame is not paced, so the main scene's first frame, the first with the
    /// level, follows it at once; the main scene then asks for the game's rate.
    void Awake() override;
    void Start() override;
};

}  // namespace sf
