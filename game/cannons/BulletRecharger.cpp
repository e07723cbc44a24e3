#include "game/cannons/BulletRecharger.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/tween/TweenManager.h"
#include "game/cannons/BulletPack.h"
#include "game/cannons/BulletPackSettings.h"
#include "game/cannons/Cannon.h"

namespace sf {

void BulletRecharger::SetCannon(Cannon* cannon) { _cannon = cannon; }
void BulletRecharger::SetPuff(ParticleEffect* puff) { _puff = puff; }

bool BulletRecharger::TryTransferToMe(Resource* resource) {
    if (!resource || !resource->IsBulletPack()) return false;
    auto* pack = dynamic_cast<BulletPack*>(resource);
    SF_ASSERT(pack && pack->Settings(), "a bullet pack without settings handed to a cannon");

    Transform& item = pack->transform();
    TweenManager& tweens = scene().tweens();
    tweens.Scale(item, 0.0f, kFlightTime).SetEase(Ease::InCirc);
    // The jump belongs to the pack, so the pack is alive when it lands; the cannon and the
    // puff are reached through weak handles in case the cannon is gone by then (merged).
    tweens.Jump(item, transform().position(), kJumpHeight, 1, kFlightTime)
        .OnComplete([pack, cannon = _cannon, puff = _puff] {
            if (Cannon* c = cannon.Get()) c->AddBullets(pack->Settings()->Amount);
            if (ParticleEffect* p = puff.Get()) p->Play();
            pack->scene().Destroy(&pack->gameObject(), kDestroyDelay);
        });
    return true;
}

}  // namespace sf
