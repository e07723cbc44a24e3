// Shows a cannon view's fold: copies the morph weights its animator holds (0 open to 100 boxed,
// blend shape 0 of each part) onto the matching part's mesh renderer (0 to 1) every frame.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace sf {

class Animator;
class MeshRenderer;

class CannonMorphRig : public Component {
public:
    /// `parts[i]` shows the animator's morph part i; both live in the view's own tree.
    void SetParts(Animator* animator, std::vector<MeshRenderer*> parts);

    void LateUpdate() override;

private:
    Animator* _animator = nullptr;
    std::vector<MeshRenderer*> _parts;
};

}  // namespace sf
