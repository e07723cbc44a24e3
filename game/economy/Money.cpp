/*
 * Moves a pooled coin through its life: it is thrown out as loot or as a payment, or placed still
 * for the tutorial, and goes back through the pool callback. Loot lands, pulses and waits for
 * JumpToCollector, which flies it to the target and only then credits the wallet. A payment
 * shrinks away by itself and credits nothing. _isCollected separates the two, and the stored
 * tweens let a collection interrupt the landing or the pulse.
 */
#include "game/economy/Money.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/ExtensionsAsync.h"
#include "game/common/Helper.h"
#include "game/economy/ResourceHandler.h"
#include "game/services/MyVibration.h"

namespace sf {
namespace {

// Whole degrees of yaw from -85 to 84, so coins land at varied angles.
float RandomYaw() { return static_cast<float>(Random::Range(-85, 85)); }

}  // namespace

// Loot has a moving body and an enabled collider; otherwise the body is kinematic and the collider
// off, so tweens alone move the coin. Either component may be absent.
void Money::SetLoot(bool loot) {
    if (_rigidbody) _rigidbody->SetIsKinematic(!loot);
    if (_collider) _collider->SetEnabled(loot);
}

void Money::InitJump(int32_t amount, Vec3 spawnPoint, Transform* target) {
    _isCollected = false;
    SetLoot(true);
    _amount = amount;
    Jump(spawnPoint, target, 1.1f, 4.5f, 1.3f, true);
}

// Marking the coin collected up front makes JumpToCollector ignore it, so a payment cannot be
// picked up as income.
void Money::PayJump(Vec3 spawnPoint, Transform* target) {
    _isCollected = true;
    SetLoot(false);
    Jump(spawnPoint, target, 0.3f, 2.0f, 0.15f, false);
    TweenManager& tweens = scene().tweens();
    // The coin is already at scale 1, so the first 0.15 s is a hold; the shrink takes another 0.15
    // s, matching the 0.3 s jump.
    tweens.Scale(transform(), 1.0f, 0.15f).OnComplete([this] {
        scene().tweens().Scale(transform(), 0.0f, 0.15f).SetEase(Ease::InExpo).OnComplete([this] { ReturnToPool(); });
    });
}

void Money::TutorialInit(int32_t amount, Vec3 spawnPoint) {
    _amount = amount;
    _isCollected = false;
    SetLoot(false);
    transform().SetLocalScale(Vec3::One());
    transform().SetPosition(spawnPoint);
}

// Scale is reset first because a reused coin comes back shrunk, to 0 after a payment or 0.3 after
// a collection. Without a target the coin lands where it spawned.
void Money::Jump(Vec3 spawnPoint, Transform* target, float time, float height, float rndRadius, bool starAnimate) {
    TweenManager& tweens = scene().tweens();
    transform().SetLocalScale(Vec3::One());
    transform().SetPosition(spawnPoint);
    tweens.Rotate(transform(), {0, RandomYaw(), 0}, 0.2f);
    const Vec3 landing = target ? Helper::GetRandomPointOnPlane(*target, rndRadius) : spawnPoint;
    _jumpTween = tweens.Jump(transform(), landing, height, 1, time).SetEase(Ease::Linear);
    if (starAnimate) _jumpTween.OnComplete([this] { StartAnimate(); });
}

void Money::StartAnimate() {
    _scaleTween = scene()
                      .tweens()
                      .Scale(transform(), Random::Range(1.15f, 1.45f), 0.9f)
                      .SetEase(Ease::Linear)
                      .SetLoops(-1, LoopType::Yoyo);
}

void Money::JumpToCollector(Transform* target, float timer) {
    if (_isCollected) return;
    StartRoutine(JumpToCollectorRoutine(target, timer));
}

Routine Money::JumpToCollectorRoutine(Ref<Transform> target, float timer) {
    OnCollected.Raise();
    _isCollected = true;
    SetLoot(false);
    // The pulse drives the same scale as the shrink below, so it has to stop first.
    _scaleTween.Kill(false);
    // A coin caught while still landing stops landing too: otherwise its landing would start
    // the idle pulse on a coin in flight and pull it back towards the ground.
    _jumpTween.Kill(false);
    TweenManager& tweens = scene().tweens();
    tweens.Scale(transform(), 0.3f, timer).SetEase(Ease::InExpo);
    // Ends 0.15 s before the flight does, so timer needs to be longer than that.
    tweens.Rotate(transform(), {0, RandomYaw(), -75}, timer - 0.15f);
    co_await ExtensionsAsync::JumpAsync(&transform(), target.Get(), CancellationToken::None(), 7.0f, timer, false);
    // Credited after the flight, so the wallet changes when the coin arrives, not when it is
    // caught.
    ResourceHandler::AddResource(ResourceType::Money, _amount, false);
    MyVibration::Haptic(MyHapticTypes::LightImpact);
    ReturnToPool();
}

void Money::ReturnToPool() {
    if (_returnToPool) _returnToPool(this);
}

}  // namespace sf
