// A small headless range for cannon and bullet tests: a bullet pool over a bullets list, cannons
// wired the way the cannon template wires them, and enemies standing where a test puts them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/cannons/Bullet.h"
#include "game/cannons/BulletPool.h"
#include "game/cannons/BulletsList.h"
#include "game/cannons/Cannon.h"
#include "game/cannons/CannonSettings.h"
#include "game/cannons/CannonView.h"
#include "game/cannons/FirstLevelCannonAnimator.h"
#include "game/common/LineDrawing.h"
#include "game/enemies/Enemy.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace sf::test {

/// A bullet with its three effects; the impact lasts `hitDuration` seconds.
inline Template PlainBulletTemplate(BulletType type, float hitDuration = 1) {
    return {"Bullet", [type, hitDuration](GameObject& root) {
                Scene& scene = root.scene();
                auto* flash = scene.CreateObject("Flash", &root)->AddComponent<ParticleEffect>();
                auto* projectile = scene.CreateObject("Projectile", &root)->AddComponent<ParticleEffect>();
                auto* hit = scene.CreateObject("Hit", &root)->AddComponent<ParticleEffect>();
                hit->duration = hitDuration;
                auto* bullet = root.AddComponent<Bullet>();
                bullet->SetType(type);
                bullet->SetFlash(flash);
                bullet->SetProjectile(projectile);
                bullet->SetHit(hit);
            }};
}

/// Settings with the given cadence; the rest are plain values a test may change.
inline CannonSettings MakeCannonSettings(float delayBetweenShots, float shotTime, int bullets = 10) {
    CannonSettings s;
    s.DelayBetweenShots = delayBetweenShots;
    s.ShotTime = shotTime;
    s.BulletsCount = bullets;
    s.Damage = 10;
    s.Level = 1;
    s.Radius = 5;
    s.BulletType = BulletType::FirstCannonBullet;
    return s;
}

/// The cannon's solid collider and its range, in the order the fixture adds them.
inline SphereCollider* SolidOf(const Cannon* cannon) {
    return cannon->gameObject().GetComponentsInChildren<SphereCollider>(true).at(0);
}
inline SphereCollider* RangeOf(const Cannon* cannon) {
    return cannon->gameObject().GetComponentsInChildren<SphereCollider>(true).at(1);
}

class CannonField {
public:
    explicit CannonField(uint64_t seed = 1, int bulletsInPool = 2) : world(seed), scene(world.scene()) {
        level = world.Create("Level");
        bulletsList.Bullets.push_back({BulletType::PlayerBullet, PlainBulletTemplate(BulletType::PlayerBullet)});
        bulletsList.Bullets.push_back(
            {BulletType::FirstCannonBullet, PlainBulletTemplate(BulletType::FirstCannonBullet)});
        scene.Build([&] {
            pool = world.Create("BulletPool", level)->AddComponent<BulletPool>();
            pool->SetBulletsList(&bulletsList);
            pool->SetAmountInPool(bulletsInPool);
        });
    }

    /// A boxed cannon as the machine leaves it (Init done), at `position`.
    Cannon* AddCannon(Vec3 position, const CannonSettings& settings) {
        Cannon* cannon = nullptr;
        scene.Build([&] {
            GameObject* root = world.Create("Cannon" + std::to_string(cannons.size() + 1), level);
            root->transform().SetPosition(position);
            auto* body = root->AddComponent<Rigidbody>();
            auto* solid = root->AddComponent<SphereCollider>();
            auto* range = root->AddComponent<SphereCollider>();
            range->SetIsTrigger(true);
            auto* line = root->AddComponent<LineDrawing>();
            line->SetEnabled(false);
            cannon = root->AddComponent<Cannon>();

            GameObject* viewObj = world.Create("View", root);
            GameObject* rescale = world.Create("Rescale", viewObj);
            GameObject* base = world.Create("RotationBase", rescale);
            GameObject* barrel = world.Create("Barrel", base);
            GameObject* muzzle = world.Create("Muzzle", barrel);
            muzzle->transform().SetLocalPosition({0, 1, 0.8f});
            auto* view = viewObj->AddComponent<CannonView>();
            view->SetRescaleParentTransform(&rescale->transform());
            view->SetRotationBase(&base->transform());
            view->SetBulletSpawnPoints({&muzzle->transform()});
            viewObj->AddComponent<FirstLevelCannonAnimator>()->SetBarrel(&barrel->transform());

            cannon->SetCannonView(view);
            cannon->SetTrigger(range);
            cannon->SetCollider(solid);
            cannon->SetLine(line);
            cannon->SetRigidbody(body);
            cannon->SetColor({0.2f, 0.6f, 1, 0.3f});
        });
        cannon->SetTraceId(static_cast<int>(cannons.size()) + 1);
        cannon->Init(pool, &settings);
        cannons.push_back(cannon);
        return cannon;
    }

    /// Unfolds it and steps until it is deployed.
    void Deploy(Cannon* cannon) {
        cannon->UnpackCannon();
        world.StepUntil([cannon] { return cannon->IsDeployed(); }, 3);
    }

    Cannon* AddDeployedCannon(Vec3 position, const CannonSettings& settings) {
        Cannon* cannon = AddCannon(position, settings);
        Deploy(cannon);
        return cannon;
    }

    /// An enemy standing at `position` (a one-point route: it attacks nothing there).
    Enemy* AddEnemy(Vec3 position, int hitPoints = 1000) {
        GameObject* obj = scene.Instantiate(PlainEnemyTemplate(), level);
        Enemy* enemy = obj->GetComponent<Enemy>();
        enemy->Init(hitPoints, 10, 1, 3);
        enemy->Refresh({position}, nullptr, nullptr, nullptr);
        enemies.push_back(enemy);
        return enemy;
    }

    /// Bullets of the pool, waiting or not.
    std::vector<Bullet*> AllBullets() const { return pool->gameObject().GetComponentsInChildren<Bullet>(true); }
    int FlyingBullets() const {
        int n = 0;
        for (Bullet* b : AllBullets()) n += b->IsFlying() ? 1 : 0;
        return n;
    }
    /// Steps until the cannon's range has listed `count` enemies (at most `maxSeconds`).
    bool WaitListed(const Cannon* cannon, size_t count, float maxSeconds = 1) {
        return world.StepUntil([&] { return cannon->EnemiesInRange().size() == count; }, maxSeconds) >= 0;
    }

    TestWorld world;
    Scene& scene;
    GameObject* level = nullptr;
    BulletsList bulletsList;
    BulletPool* pool = nullptr;
    std::vector<Cannon*> cannons;
    std::vector<Enemy*> enemies;
};

}  // namespace sf::test
