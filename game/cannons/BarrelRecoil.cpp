#include "game/cannons/BarrelRecoil.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"

namespace sf {

void BarrelRecoil::Kick(Transform& barrel, float distance, float time) {
    constexpr int kZ = 2;
    const float rest = barrel.localPosition().z;
    TweenManager& tweens = barrel.gameObject().scene().tweens();
    // The tween belongs to the barrel's object, so the barrel is alive when it completes.
    tweens.LocalMoveAxis(barrel, kZ, rest - distance, time).OnComplete([b = &barrel, rest, time] {
        b->gameObject().scene().tweens().LocalMoveAxis(*b, kZ, rest, time);
    });
}

}  // namespace sf
