/*
 * Passes fold weights from the animator to the renderers by index, so the order given to SetParts
 * must match the animator's parts.
 */
#include "game/cannons/CannonMorphRig.h"

#include "engine/anim/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "game/cannons/CannonView.h"

namespace sf {

void CannonMorphRig::SetParts(Animator* animator, std::vector<MeshRenderer*> parts) {
    _animator = animator;
    _parts = std::move(parts);
}

void CannonMorphRig::LateUpdate() {
    if (!_animator) return;
    // A null entry is skipped but keeps its index, so later parts stay matched.
    for (size_t i = 0; i < _parts.size(); ++i)
        if (MeshRenderer* part = _parts[i])
            part->SetMorphWeight(_animator->GetBlendShapeWeight(static_cast<int>(i), 0) / CannonView::kBoxWeight);
}

}  // namespace sf
