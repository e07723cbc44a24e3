#include "game/carrying/Resource.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"

namespace sf {

void Resource::SpringUp() {
    constexpr float kHalfTime = 0.1f;  // seconds down, and again back up
    Transform* t = &transform();
    const float y = t->localScale().y;
    // Only y moves, so x and z stay whatever else sets them meanwhile.
    auto setY = [t](float v) {
        Vec3 s = t->localScale();
        s.y = v;
        t->SetLocalScale(s);
    };
    TweenManager& tweens = scene().tweens();
    tweens.Float(gameObject(), y, y * 0.5f, kHalfTime, setY)
        .SetEase(Ease::Linear)
        .OnComplete([&tweens, owner = &gameObject(), y, setY] { tweens.Float(*owner, y * 0.5f, y, kHalfTime, setY); });
}

}  // namespace sf
