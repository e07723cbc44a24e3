// A cannon: carried as a closed box, deployed on a deploy zone where it unfolds and shoots one
// pooled bullet at a time at a random enemy inside its range while it has bullets.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/ScopedConnection.h"
#include "engine/render/RenderTypes.h"
#include "engine/routine/Routine.h"
#include "game/cannons/CannonSettings.h"
#include "game/carrying/Resource.h"

namespace sf {

class BulletPool;
class Camera;
class CannonView;
class Collider;
class Enemy;
class LineDrawing;
class Rigidbody;
class SphereCollider;

class Cannon : public Resource {
public:
    static constexpr float kTurnTime = 0.1f;        ///< seconds the gun turns to its target before a shot
    static constexpr float kKinematicDelay = 0.3f;  ///< seconds from the end of the unfold to a kinematic body
    static constexpr float kCircleWidth = 0.17f;    ///< metres, width of the range outline

    /// An unfold has finished: the cannon is deployed.
    Event<> OnCannonUnpack;
    /// The cannon is being folded up to be carried.
    Event<> OnCannonPack;
    /// The component is disabled (also when its object is destroyed).
    Event<> OnCannonDisable;
    /// The new bullet count, after every change except the initial one in Init.
    Event<int> OnBulletAmountChanged;
    /// Bullets were added (a pack loaded, a merge); the number added.
    Event<int> OnBulletsAdded;

    Cannon();
    ~Cannon() override;

    /// By the machine right after making the cannon: pool, settings, range, boxed look, full load.
    void Init(BulletPool* pool, const CannonSettings* settings);
    /// A merge: new settings and range; the range list starts empty and refills on the next
    /// physics step. Bullets and view are kept.
    void InitSettings(const CannonSettings* settings);
    /// A merge: the cannon shoots through `view` from now on, shown open at once.
    void InitCannonView(CannonView* view);
    /// Unfolds on its deploy zone; deployed when the view's unfold ends.
    void UnpackCannon();
    /// Folds up to be carried; the shot routine ends on its next tick.
    void PackCannon();
    /// Collider and trigger off, body non-kinematic.
    void DisableTrigger();
    /// No upper limit.
    void AddBullets(int bulletsCount);
    /// Shows the range outline at the trigger's current radius.
    void DrawCircle();
    void HideCircle();

    int CurrentBulletsCount() const { return _currentBulletsCount; }
    const CannonSettings* Settings() const { return _settings; }
    bool IsDeployed() const { return _isDeployed; }
    CannonView* View() const { return _cannonView; }
    BulletPool* Pool() const { return _pool; }
    /// Enemies inside the range, in order of entry (a dead one stays until a bullet of this
    /// cannon reports it dead or it leaves).
    const std::vector<Ref<Enemy>>& EnemiesInRange() const { return _enemiesInRange; }
    /// The shot routine is running.
    bool IsShooting() const;

    bool IsCannon() const override { return true; }
    /// The item as a cannon, or null when it is none (or null).
    static Cannon* FromResource(Resource* item) {
        return item && item->IsCannon() ? static_cast<Cannon*>(item) : nullptr;
    }
    int CannonLevel() const override { return _settings ? _settings->Level : 0; }

    // Authored: parts of the cannon's own tree.
    /// The view of the first level.
    void SetCannonView(CannonView* view) { _cannonView = view; }
    /// The range; its radius follows the settings.
    void SetTrigger(SphereCollider* trigger) { _trigger = trigger; }
    /// The solid body.
    void SetCollider(Collider* collider) { _collider = collider; }
    /// The range outline.
    void SetLine(LineDrawing* line) { _line = line; }
    void SetRigidbody(Rigidbody* body) { _rigidbody = body; }
    /// Depth test of the range disc (default: less).
    void SetCompareFunction(CompareFunction f) { _compareFunction = f; }
    /// Blending of the range disc (default: additive).
    void SetBlendMode(BlendMode b) { _blendMode = b; }
    /// Colour of the range disc.
    void SetColor(Color c) { _color = c; }
    Color DiscColor() const { return _color; }
    Quat DiscRotation() const { return _discRotation; }

    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider& self, Collider& other) override;
    void OnTriggerStay(Collider& self, Collider& other) override;
    void OnTriggerExit(Collider& self, Collider& other) override;

private:
    /// What one run of the shot routine shares with the bullet it has in flight. Kept apart
    /// from the cannon so that a bullet of a routine that has ended lands on that routine's
    /// target and flag, not on a newer routine's. Reused: nothing is allocated per shot.
    struct ShotState {
        Ref<Enemy> target;
        bool shotInProgress = false;
        int users = 0;  ///< the routine and its bullet in flight; free at 0
    };

    void TryAddEnemy(Collider& self, Collider& other);
    void RemoveEnemy(const Enemy* enemy);
    /// Drops enemies another shooter killed: their bodies stay in range a while, as no target.
    void DropDeadEnemies();
    bool InRange(const Enemy* enemy) const;
    Enemy* SelectEnemy();
    ShotState* AcquireShotState();
    static void ReleaseShotState(ShotState* state);
    Routine BulletShotRoutine(ShotState* shot);
    void AfterRotationShot(ShotState* shot);
    void TryKillEnemy(ShotState* shot);
    void OnUnpacked();
    void SetRbKinematic();
    void DrawDisc(Camera& camera);

    CannonView* _cannonView = nullptr;
    SphereCollider* _trigger = nullptr;
    Collider* _collider = nullptr;
    LineDrawing* _line = nullptr;
    Rigidbody* _rigidbody = nullptr;
    CompareFunction _compareFunction = CompareFunction::Less;
    BlendMode _blendMode = BlendMode::Additive;
    Color _color{1, 1, 1, 0.25f};
    int _currentBulletsCount = 0;
    std::vector<Ref<Enemy>> _enemiesInRange;
    RoutineHandle _bulletShotRoutine;
    BulletPool* _pool = nullptr;
    Quat _discRotation{};
    const CannonSettings* _settings = nullptr;
    bool _isDeployed = false;
    bool _reportedNoBullets = false;  ///< the missing pool or template is logged once

    std::vector<std::unique_ptr<ShotState>> _shotStates;
    ScopedConnection _beginCameraRendering;
};

}  // namespace sf
