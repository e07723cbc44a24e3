/*
 * Turns hits on one building into a damage event, a short flash and up to two mesh swaps.
 * TryKillMe reports the damage first, then compares the building's own hit points with two
 * thresholds, and a flag per look keeps each swap from repeating. Once BaseFell has been called, a
 * hit returns before any of this.
 */
#include "game/enemies/BaseBuilding.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenManager.h"
#include "game/enemies/TargetForEnemy.h"
#include "game/services/GameSounds.h"

namespace sf {
namespace {

constexpr float kShakeDuration = 0.15f;  // seconds
constexpr float kShakeStrength = 0.1f;

}  // namespace

// The flash tints the building's own copy of its material: made now, not at the first hit in play.
void BaseBuilding::Awake() {
    if (_renderer) _renderer->material();
}

bool BaseBuilding::TryKillMe(int damage) {
    if (_baseFallen) return true;
    // The limits are strict: from 300, a hit of 100 leaves 200 and the intact look, and one more
    // point shows the damage.
    HitPoints -= damage;
    OnTakeDamage.Raise(damage);
    HitFlash();
    if (HitPoints >= kDamagedBelow) return false;
    if (!_meshes.empty()) LowDestroyAnimation();
    // One heavy hit can pass both limits: 300 minus 250 leaves 50, so the destroyed mesh replaces
    // the damaged one at once.
    if (HitPoints < kDestroyedBelow && !_meshes.empty()) DestroyAnimation(false);
    return false;
}

bool BaseBuilding::TryGetTargetForEnemy(TargetForEnemy*& target) {
    for (TargetForEnemy* slot : _enemyTargets)
        if (!slot->IsOccupied()) {
            target = slot->Occupy();
            return true;
        }
    target = nullptr;
    return false;
}

void BaseBuilding::LowDestroyAnimation() {
    if (_lowDestroyState) return;
    _lowDestroyState = true;
    if (_explosion) _explosion->Play();
    if (!_meshes.empty() && _filter) _filter->SetMesh(_meshes[0]);
}

void BaseBuilding::DestroyAnimation(bool playAnyway) {
    // Returns before the flag is touched, so this explosion can repeat and leaves the mesh alone.
    if (playAnyway && _explosion) {
        _explosion->Play();
        return;
    }
    if (_fullDestroyState) return;
    _fullDestroyState = true;
    GameSounds::Play(GameSound::BuildingFell);
    if (_explosion) _explosion->Play();
    if (_meshes.size() >= 2 && _filter) _filter->SetMesh(_meshes[1]);
}

void BaseBuilding::HitFlash() {
    // Hits during a running flash still count as damage; they just do not restart it.
    if (_isPlayingTakeDmg) return;
    _isPlayingTakeDmg = true;
    TweenManager& tweens = scene().tweens();
    if (_transformToHit) tweens.ShakeScale(*_transformToHit, kShakeDuration, kShakeStrength, 1, 1);
    // Without a renderer the flash still takes its time, so hits keep the same rhythm.
    std::shared_ptr<Material> material = _renderer ? _renderer->material() : nullptr;
    auto flashTo = [this, material](Color to) {
        if (material) return Material::TweenEmissionColor(scene().tweens(), gameObject(), material, to, _hitDuration);
        return scene().tweens().Float(gameObject(), 0, 1, _hitDuration, [](float) {});
    };
    flashTo(_hitColor).OnComplete(
        [this, flashTo] { flashTo(Color::Black()).OnComplete([this] { _isPlayingTakeDmg = false; }); });
}

}  // namespace sf
