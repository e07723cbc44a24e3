// The first scene's only game-side job: open the game scene (build index 1) before its first frame.
#pragma once

#include "engine/core/Component.h"

namespace sf {

class Loader : public Component {
public:
    static constexpr int kGameSceneIndex = 1;

    void Start() override;
};

}  // namespace sf
