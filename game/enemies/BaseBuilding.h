// One building of the player's base. Every hit comes off the base's shared hit points (through
// OnTakeDamage); the building's own hit points only drive its damaged and destroyed looks.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "game/enemies/IDamageable.h"

namespace sf {

class MeshRenderer;
class Mesh;
class ParticleEffect;
class TargetForEnemy;
class Transform;

class BaseBuilding : public Component, public IDamageable {
public:
    static constexpr int kDamagedBelow = 200;    ///< own hit points under which it looks damaged
    static constexpr int kDestroyedBelow = 100;  ///< own hit points under which it looks destroyed

    /// Raised on every hit with that hit's damage.
    Event<int> OnTakeDamage;

    /// False while the base stands: a building never dies by itself; the base decides the loss.
    /// Once the base has fallen a hit changes nothing and answers true, so attackers stop.
    bool TryKillMe(int damage) override;
    Transform& TargetToDamage() override { return transform(); }
    bool TryGetTargetForEnemy(TargetForEnemy*& target) override;
    void LowDestroyAnimation();
    /// With playAnyway only the explosion plays (the base's fall); otherwise the destroyed look, once.
    void DestroyAnimation(bool playAnyway);

    /// The base it belongs to has fallen: no hit counts any more.
    void BaseFell() { _baseFallen = true; }
    bool HasBaseFallen() const { return _baseFallen; }

    int hitPoints() const { return HitPoints; }
    bool IsPlayingTakeDmg() const { return _isPlayingTakeDmg; }

    // Authored.
    void SetRenderer(MeshRenderer* renderer) { _renderer = renderer; }
    void SetFilter(MeshRenderer* filter) { _filter = filter; }
    void SetTransformToHit(Transform* t) { _transformToHit = t; }
    void SetHitColor(Color c) { _hitColor = c; }
    /// Seconds of each half of the hit flash.
    void SetHitDuration(float seconds) { _hitDuration = seconds; }
    void SetEnemyTargets(std::vector<TargetForEnemy*> targets) { _enemyTargets = std::move(targets); }
    /// Empty (no look changes) or [damaged look, destroyed look].
    void SetMeshes(std::vector<std::shared_ptr<Mesh>> meshes) { _meshes = std::move(meshes); }
    void SetExplosion(ParticleEffect* explosion) { _explosion = explosion; }
    /// The building's own starting hit points (300 unless authored).
    void SetHitPoints(int hitPoints) { HitPoints = hitPoints; }
    const std::vector<TargetForEnemy*>& EnemyTargets() const { return _enemyTargets; }

    void Awake() override;

private:
    void HitFlash();

    // Parts of the building's own tree; they live as long as it does.
    MeshRenderer* _renderer = nullptr;
    MeshRenderer* _filter = nullptr;
    Transform* _transformToHit = nullptr;
    Color _hitColor = Color::White();
    float _hitDuration = 0.1f;
    std::vector<TargetForEnemy*> _enemyTargets;
    std::vector<std::shared_ptr<Mesh>> _meshes;
    ParticleEffect* _explosion = nullptr;
    int HitPoints = 300;
    bool _isPlayingTakeDmg = false;
    bool _lowDestroyState = false;
    bool _fullDestroyState = false;
    bool _baseFallen = false;
};

}  // namespace sf
