/*
 * Takes a cannon from boxed to deployed and back, and fires its bullets. Callbacks of the range
 * trigger fill _enemiesInRange and start the shot routine when none is running. On each tick the
 * routine drops the dead, checks its target and may begin a shot, which runs through the turn,
 * AfterRotationShot and the bullet's flight to TryKillEnemy. These steps share a ShotState counted
 * by its users, so it can outlast the routine that began the shot. Init comes first, as it
 * supplies the pool and the settings without which no bullet is fired.
 */
#include "game/cannons/Cannon.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Draw.h"
#include "engine/render/RenderHooks.h"
#include "game/cannons/Bullet.h"
#include "game/cannons/BulletPool.h"
#include "game/cannons/CannonView.h"
#include "game/common/GameObjectExtension.h"
#include "game/common/Helper.h"
#include "game/common/LineDrawing.h"
#include "game/enemies/Enemy.h"
#include "game/services/GameSounds.h"
#include "game/services/Trace.h"

namespace sf {

Cannon::Cannon() {
    // A range rarely holds more than a wave's worth; the list then never grows in play.
    _enemiesInRange.reserve(32);
}

Cannon::~Cannon() = default;

// The authored parts have to be set before this call: a null part is skipped, and one set later
// misses this setup. The disc's rotation is worked out once here and reused by DrawDisc.
void Cannon::Init(BulletPool* pool, const CannonSettings* settings) {
    _pool = pool;
    _settings = settings;
    if (_trigger && _settings) _trigger->SetRadius(_settings->Radius);
    DisableTrigger();
    _currentBulletsCount = _settings ? _settings->BulletsCount : 0;
    if (_cannonView) _cannonView->PlayBoxing();
    // A disc facing +z lies flat on the ground once turned a quarter about x.
    _discRotation = transform().rotation() * Quat::AngleAxis(90, Vec3::Right());
}

// If the routine ticks before the next stay it finds the list empty and ends; that stay then
// starts a new one.
void Cannon::InitSettings(const CannonSettings* settings) {
    _settings = settings;
    if (_trigger && _settings) _trigger->SetRadius(_settings->Radius);
    // Enemies still inside are listed again by their next stay.
    _enemiesInRange.clear();
}

// Swaps the pointer and scales the new view; switching the view objects on and off is left to the
// caller.
void Cannon::InitCannonView(CannonView* view) {
    _cannonView = view;
    if (_cannonView) _cannonView->SetScale({2, 2, 2});
}

// The unfold runs on the view and reports back through a Ref, so a cannon that is gone by then is
// not called. Without a view the cannon deploys at once.
void Cannon::UnpackCannon() {
    if (!_cannonView) {
        OnUnpacked();
        return;
    }
    Ref<Cannon> self(this);
    _cannonView->StartRoutine(_cannonView->UnpackCannonRoutine([self] {
        if (Cannon* cannon = self.Get()) cannon->OnUnpacked();
    }));
}

// The flag and the colliders are set before the event is raised, so subscribers find the cannon
// already deployed.
void Cannon::OnUnpacked() {
    _isDeployed = true;
    if (_trigger) _trigger->SetEnabled(true);
    if (_collider) _collider->SetEnabled(true);
    Invoke(kKinematicDelay, [this] { SetRbKinematic(); });
    if (OnCannonUnpack.HasSubscribers()) OnCannonUnpack.Raise();
}

void Cannon::SetRbKinematic() {
    // A cannon picked up within the delay is carried again and keeps a moving body.
    if (!_isDeployed) return;
    if (_rigidbody) _rigidbody->SetIsKinematic(true);
}

// The list is emptied by hand and does not depend on exit callbacks from the trigger just switched
// off. A bullet already in flight still lands, since it works from its ShotState and not from the
// list.
void Cannon::PackCannon() {
    DisableTrigger();
    _isDeployed = false;
    if (_line) _line->SetEnabled(false);
    if (_cannonView) _cannonView->StartRoutine(_cannonView->PackCannonRoutine(nullptr));
    // The shot routine sees the empty list on its next tick and ends.
    _enemiesInRange.clear();
    if (OnCannonPack.HasSubscribers()) OnCannonPack.Raise();
}

void Cannon::DisableTrigger() {
    if (_collider) _collider->SetEnabled(false);
    if (_trigger) _trigger->SetEnabled(false);
    if (_rigidbody) _rigidbody->SetIsKinematic(false);
}

// With 3 bullets left, adding 10 raises OnBulletAmountChanged with 13 and OnBulletsAdded with 10.
// Adding 0 raises only the first.
void Cannon::AddBullets(int bulletsCount) {
    _currentBulletsCount += bulletsCount;
    if (OnBulletAmountChanged.HasSubscribers()) OnBulletAmountChanged.Raise(_currentBulletsCount);
    if (bulletsCount > 0 && OnBulletsAdded.HasSubscribers()) OnBulletsAdded.Raise(bulletsCount);
}

void Cannon::DrawCircle() {
    if (!_line) return;
    _line->SetEnabled(true);
    const float radius = _trigger ? _trigger->radius() : (_settings ? _settings->Radius : 0.0f);
    GameObjectExtension::DrawCircle(&gameObject(), radius, kCircleWidth, *_line);
}

void Cannon::HideCircle() {
    if (_line) _line->SetEnabled(false);
}

// Also true for a deployed cannon without bullets, because the routine keeps ticking while enemies
// are in range.
bool Cannon::IsShooting() const { return IsRoutineRunning(_bulletShotRoutine); }

// Range --------------------------------------------------------------------------------------

void Cannon::OnTriggerEnter(Collider& self, Collider& other) { TryAddEnemy(self, other); }

// Stay does the same work as enter: it lists enemies again that were inside when the list was
// cleared, and restarts a routine that has ended.
void Cannon::OnTriggerStay(Collider& self, Collider& other) { TryAddEnemy(self, other); }

void Cannon::OnTriggerExit(Collider& self, Collider& other) {
    if (&self != _trigger) return;
    if (Enemy* enemy = Enemy::Of(other)) RemoveEnemy(enemy);
}

void Cannon::TryAddEnemy(Collider& self, Collider& other) {
    // The body and the upgrader's zone share this object; only the range counts.
    if (&self != _trigger) return;
    // Stay repeats for the same enemy, so the InRange test keeps it to one entry. A double entry
    // would be drawn more often and would survive RemoveEnemy, which erases a single one.
    if (Enemy* enemy = Enemy::Of(other); enemy && !enemy->IsDead() && !InRange(enemy))
        _enemiesInRange.emplace_back(enemy);
    if (!IsRoutineRunning(_bulletShotRoutine) && !_enemiesInRange.empty()) {
        ShotState* shot = AcquireShotState();
        _bulletShotRoutine = StartRoutine(BulletShotRoutine(shot));
    }
}

void Cannon::RemoveEnemy(const Enemy* enemy) {
    auto it = std::find_if(_enemiesInRange.begin(), _enemiesInRange.end(),
                           [enemy](const Ref<Enemy>& e) { return e.Get() == enemy; });
    if (it != _enemiesInRange.end()) _enemiesInRange.erase(it);
}

void Cannon::DropDeadEnemies() {
    std::erase_if(_enemiesInRange, [](const Ref<Enemy>& e) {
        const Enemy* enemy = e.Get();
        return !enemy || enemy->IsDead();
    });
}

bool Cannon::InRange(const Enemy* enemy) const {
    return std::any_of(_enemiesInRange.begin(), _enemiesInRange.end(),
                       [enemy](const Ref<Enemy>& e) { return e.Get() == enemy; });
}

Enemy* Cannon::SelectEnemy() {
    if (_enemiesInRange.empty()) return nullptr;
    // Three listed enemies give index 0, 1 or 2; this relies on Range leaving out its upper bound.
    const int index = Random::Range(0, static_cast<int>(_enemiesInRange.size()));
    return _enemiesInRange[static_cast<size_t>(index)].Get();
}

// Shooting -----------------------------------------------------------------------------------

Cannon::ShotState* Cannon::AcquireShotState() {
    // Takes a state nobody uses, or adds one. The states are held by unique_ptr, so the raw
    // pointers kept by routines and callbacks stay valid when the vector grows. The count of 1
    // stands for the routine.
    for (auto& state : _shotStates)
        if (state->users == 0) {
            state->target.Reset();
            state->shotInProgress = false;
            state->users = 1;
            return state.get();
        }
    _shotStates.push_back(std::make_unique<ShotState>());
    _shotStates.back()->users = 1;
    return _shotStates.back().get();
}

// Call exactly once for each user counted; at 0 the next AcquireShotState may hand the state to
// another routine.
void Cannon::ReleaseShotState(ShotState* state) { --state->users; }

Routine Cannon::BulletShotRoutine(ShotState* shot) {
    // Gives the state back however the routine ends, also when its object is switched off.
    struct Release {
        ShotState* state;
        ~Release() { ReleaseShotState(state); }
    } release{shot};

    shot->shotInProgress = false;
    shot->target = SelectEnemy();
    while (true) {
        // Must come before the empty check and any new choice, so that both see only living
        // enemies.
        DropDeadEnemies();
        if (_enemiesInRange.empty()) {
            // Clearing the handle lets the next TryAddEnemy start a fresh routine.
            _bulletShotRoutine = {};
            co_return;
        }
        // The list holds the living only, so a new choice is alive.
        Enemy* target = shot->target.Get();
        // This check also runs while a bullet is in flight, so the target may change before it
        // lands.
        if (!target || target->IsDead() || !InRange(target)) shot->target = SelectEnemy();

        // Without bullets the routine goes on ticking, and so a cannon that is loaded again fires
        // on the next tick.
        if (_currentBulletsCount > 0 && !shot->shotInProgress && shot->target) {
            shot->shotInProgress = true;
            ++shot->users;  // until the bullet lands
            const Vec3 aim = shot->target->transform().position();
            Ref<Cannon> self(this);
            if (_cannonView) {
                // The cannon owns the shot state, so the callback touches it only after the Ref
                // has shown that the cannon still exists.
                _cannonView->Rotate(aim, kTurnTime, [self, shot] {
                    if (Cannon* cannon = self.Get()) cannon->AfterRotationShot(shot);
                });
            } else {
                AfterRotationShot(shot);
            }
        }
        // With a delay of 0.5 s, a turn of 0.1 s and a flight of 0.5 s, a shot begun at 0 lands at
        // about 0.6: the tick at 0.5 skips, and the next shot starts at 1.0.
        co_await Helper::GetWait(_settings ? _settings->DelayBetweenShots : 1.0f);
    }
}

// Each early return clears the flag and releases the state itself; after a real shot TryKillEnemy
// does both.
void Cannon::AfterRotationShot(ShotState* shot) {
    Enemy* target = shot->target.Get();
    if (target && target->IsDead()) {
        // Killed by another shooter during the turn: no bullet; the next tick chooses again.
        shot->shotInProgress = false;
        ReleaseShotState(shot);
        return;
    }
    if (!_pool || !target || !_settings || !_pool->HasKind(_settings->BulletType)) {
        // No bullet to fire (a cannon without a pool, or a kind without a template): the shot
        // is dropped and the next tick may try again.
        if (target && _settings && !_reportedNoBullets) {
            _reportedNoBullets = true;
            Log::ErrorF("Cannon '", gameObject().name(), "': no bullet pool with a template of its bullet kind ",
                        static_cast<int>(_settings->BulletType), "; it cannot fire");
        }
        shot->shotInProgress = false;
        ReleaseShotState(shot);
        return;
    }
    if (_cannonView) _cannonView->AnimateShot();
    Bullet* bullet = _pool->Take(_settings->BulletType);
    Transform* muzzle = _cannonView ? _cannonView->GetBulletSpawnPoint() : nullptr;
    bullet->Refresh(muzzle ? *muzzle : transform());
    Ref<Cannon> self(this);
    bullet->FlyToTarget(target->TargetToDamage(), _settings->ShotTime, [self, shot] {
        if (Cannon* cannon = self.Get()) cannon->TryKillEnemy(shot);
    });
    // The bullet is spent when fired, whatever it hits; a shot called off above costs nothing.
    _currentBulletsCount -= 1;
    if (OnBulletAmountChanged.HasSubscribers()) OnBulletAmountChanged.Raise(_currentBulletsCount);
    Trace::Emit("CannonFired", "id", TraceId(), "bullets", _currentBulletsCount);
    GameSounds::PlayCannonShot(CannonLevel());
}

// Damage is read on landing, so a merge during the flight already counts. The state is released
// even when the target is gone; otherwise the routine could not shoot again.
void Cannon::TryKillEnemy(ShotState* shot) {
    // The routine's target now: another enemy if the first one died or left during the flight.
    if (Enemy* target = shot->target.Get(); target && _settings && target->TryKillMe(_settings->Damage))
        RemoveEnemy(target);
    shot->shotInProgress = false;
    ReleaseShotState(shot);
}

// Range disc ---------------------------------------------------------------------------------

void Cannon::OnEnable() { _beginCameraRendering = RenderHooks::beginCameraRendering().Add(this, &Cannon::DrawDisc); }

void Cannon::OnDisable() {
    // OnEnable connects anew each time, so the connection is dropped here and a disabled cannon
    // draws no disc.
    _beginCameraRendering.Disconnect();
    if (OnCannonDisable.HasSubscribers()) OnCannonDisable.Raise();
}

void Cannon::DrawDisc(Camera&) {
    if (!_isDeployed || !_settings) return;
    Draw::PushMatrix(Mat4::TRS(transform().position(), _discRotation, {1, 1, 1}));
    Draw::Disc({0, 0, 0}, Vec3::Forward(), _settings->Radius, _color, _compareFunction, _blendMode);
    Draw::PopMatrix();
}

}  // namespace sf
