// Keeps its scene object (with its whole root) alive across scene loads, from its creation on.
#pragma once

#include "engine/core/Component.h"

namespace sf {

class DontDestroyOnLoadGameObject : public Component {
public:
    void Awake() override;
};

}  // namespace sf
