// The base: its shared hit points and single fall, its saved maximum and upgrade cost, and
// the looks of a building as its own hit points drop, and the shake of a hit building.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/fx/ParticleEffect.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace sf::test {
namespace {

// The building starts at 300 of its own hit points and loses 40 a hit, so the table crosses both
// thresholds between rows: 220 to 180 swaps in the damaged mesh, 100 to 60 the destroyed one. The
// row at exactly 100 still expects the damaged look, which makes the lower threshold strict.
TEST(PlayerBaseTest, ABuildingLooksDamagedBelow200AndDestroyedBelow100WithAnExplosionAtEachChange) {
    EnemyField f;
    BaseBuilding* building = f.AddBuilding({0, 0, 0}, 1);
    auto intact = Meshes::Box({4, 3, 4}, Color::White());
    auto damaged = Meshes::Box({4, 2, 4}, Color::White());
    auto destroyed = Meshes::Box({4, 0.5f, 4}, Color::White());
    MeshRenderer* renderer = nullptr;
    ParticleEffect* explosion = nullptr;
    f.scene.Build([&] {
        renderer = building->gameObject().AddComponent<MeshRenderer>();
        renderer->SetMesh(intact);
        explosion = f.world.Create("Explosion", &building->gameObject())->AddComponent<ParticleEffect>();
        // Shorter than the one second stepped after each hit, so an explosion seen emitting
        // belongs to the hit just made and not to an earlier one.
        explosion->duration = 0.5f;
        explosion->AddEmitter({});
    });
    building->SetRenderer(renderer);
    building->SetFilter(renderer);
    building->SetMeshes({damaged, destroyed});
    building->SetExplosion(explosion);
    f.Finish();

    struct Hit {
        int hitPoints;
        // Points at one of the three local mesh handles, so the comparison is about which mesh
        // object is shown, not about its shape.
        const std::shared_ptr<Mesh>* look;
        bool explodes;
    };
    // 300 hit points, 40 a hit.
    const Hit hits[] = {{260, &intact, false},   {220, &intact, false},   {180, &damaged, true},
                        {140, &damaged, false},  {100, &damaged, false},  {60, &destroyed, true},
                        {20, &destroyed, false}, {-20, &destroyed, false}};
    for (const Hit& h : hits) {
        SCOPED_TRACE(h.hitPoints);
        // Even the last hit, which takes the building itself to -20, returns false: the result
        // follows the shared hit points of the base, which still has 380 left.
        EXPECT_FALSE(building->TryKillMe(40));
        EXPECT_EQ(building->hitPoints(), h.hitPoints);
        EXPECT_EQ(renderer->mesh(), *h.look);
        EXPECT_EQ(explosion->IsEmitting(), h.explodes);
        f.world.StepSeconds(1);  // the flash and the explosion run out before the next hit
    }
    EXPECT_EQ(f.base->HitPoints(), 380) << "700 at the start, eight hits of 40";
}

TEST(PlayerBaseTest, ASwitchedOffBaseHearsNoBuildingAndOnAgainHearsEachHitOnce) {
    EnemyField f;
    BaseBuilding* first = f.AddBuilding({0, 0, 0}, 1);
    BaseBuilding* second = f.AddBuilding({10, 0, 0}, 1);
    f.Finish();
    int changes = 0;
    f.base->OnHitPointsChanged.Add(&changes, [&changes](int) { ++changes; });

    f.base->SetEnabled(false);
    first->TryKillMe(40);
    second->TryKillMe(40);
    EXPECT_EQ(f.base->HitPoints(), 700);
    // Switching the base off has to remove its subscription, not merely ignore the calls; the two
    // hits of 40 made meanwhile are lost for good, not caught up later.
    EXPECT_FALSE(first->OnTakeDamage.HasSubscribers());

    // Going on, off and on again would expose a subscription that piles up: the hits of 40 and 30
    // would then be taken more than once instead of giving 700 - 70 = 630 and two change events.
    f.base->SetEnabled(true);
    f.base->SetEnabled(false);
    f.base->SetEnabled(true);
    first->TryKillMe(40);
    second->TryKillMe(30);
    EXPECT_EQ(f.base->HitPoints(), 630) << "on, off and on again: each hit is taken once";
    EXPECT_EQ(changes, 2);
}

TEST(PlayerBaseTest, AHitShakesTheBuildingsScaleForAMomentAndLeavesItAtRest) {
    EnemyField f;
    BaseBuilding* building = f.AddBuilding({0, 0, 0}, 1);
    GameObject* body = nullptr;
    f.scene.Build([&] { body = f.world.Create("Body", &building->gameObject()); });
    // Neither uniform nor 1, so a shake that ended at unit scale instead of the scale it found
    // would fail.
    const Vec3 rest{1.5f, 2, 1.5f};
    body->transform().SetLocalScale(rest);
    building->SetTransformToHit(&body->transform());
    f.Finish();

    // Strength 0.1 for 0.15 s; a second hit inside the flash adds no second shake.
    building->TryKillMe(10);
    float largest = 0;
    // Twelve frames at 60 a second last 0.2 s, enough to outlive the 0.15 s shake; the second hit
    // comes after the third frame, while the first shake still runs.
    for (int frame = 0; frame < 12; ++frame) {
        f.world.Step();
        if (frame == 2) building->TryKillMe(10);
        const Vec3 off = body->transform().localScale() - rest;
        largest = std::max(largest, off.Length());
        // Each axis is bounded on its own, since the strength limits the offset per axis; the
        // offset's length may be larger than 0.1.
        for (float axis : {off.x, off.y, off.z}) EXPECT_LE(std::fabs(axis), 0.1f + 1e-4f) << "frame " << frame;
    }
    // Without a lower bound, a building that never shook would pass every check above.
    EXPECT_GE(largest, 0.02f) << "the hit does not visibly shake the building";
    EXPECT_EQ(body->transform().localScale(), rest) << "back at rest after the shake";
    f.world.StepSeconds(1);
    EXPECT_EQ(body->transform().localScale(), rest);
}

TEST(PlayerBaseTest, FallsOnceBelowZeroAndCountsNoHitAfterwards) {
    EnemyField f;
    BaseBuilding* building = f.AddBuilding({0, 0, 0}, 1);
    f.Finish();
    std::vector<std::string> events;
    f.base->OnHitPointsChanged.Add(&events, [&](int hp) { events.push_back("hp " + std::to_string(hp)); });
    f.base->OnBaseDestroyed.Add(&f, [&] { events.push_back("destroyed"); });

    // The base loses the full 675 although the building has only 300 hit points of its own: damage
    // is not capped by what the building has left.
    EXPECT_FALSE(building->TryKillMe(675));  // 700 -> 25
    EXPECT_FALSE(building->TryKillMe(40));   // 25 -> -15: the hit that brings it down counts whole
    EXPECT_TRUE(building->TryKillMe(40)) << "down: the attacker is told to stop";
    // The order matters to listeners: the new hit points are announced before the fall, and the
    // third hit adds neither event.
    EXPECT_EQ(events, (std::vector<std::string>{"hp 25", "hp -15", "destroyed"}));
    EXPECT_EQ(f.base->HitPoints(), -15);
}

TEST(PlayerBaseTest, TheSavedMaximumStartsAt700AndEachUpgradeAdds100ForTheNextLevel) {
    const std::string key = "DataValue BaseHP";
    EnemyField f;
    f.AddBuilding({0, 0, 0}, 1);
    f.Finish();
    EXPECT_EQ(f.base->HitPoints(), 700);
    EXPECT_EQ(f.base->HitPointsUpgradeCost(), 200);
    EXPECT_FALSE(PlayerPrefs::HasKey(key)) << "the starting value is not written";

    f.base->UpgradeBaseHP();
    EXPECT_EQ(PlayerPrefs::GetInt(key), 800);
    EXPECT_EQ(f.base->HitPointsUpgradeCost(), 300);
    EXPECT_EQ(f.base->HitPoints(), 700) << "the running level keeps its hit points";

    // The next level's base (same store) starts at the new maximum.
    PlayerBase* next = nullptr;
    f.scene.Build([&] { next = f.world.Create("NextBase")->AddComponent<PlayerBase>(); });
    // The upgrade was written to the store at once, so a base created afterwards reads 800 while
    // the running one stays at 700.
    EXPECT_EQ(next->HitPoints(), 800);
}

TEST(PlayerBaseTest, HandsOutSlotsBuildingByBuildingAndAFreedSlotFirst) {
    EnemyField f;
    for (int i = 0; i < 3; ++i) f.AddBuilding({static_cast<float>(i) * 8, 0, 0}, 2);
    f.Finish();
    std::vector<TargetForEnemy*> taken;
    TargetForEnemy* slot = nullptr;
    IDamageable* building = nullptr;
    while (f.base->TryGetTargetForEnemy(slot, building)) {
        // The count of slots taken so far is the running index: with two slots a building, the
        // fourth slot has index 3, so building 3 / 2 = 1 and its slot 3 % 2 = 1. The push must
        // therefore come after both checks.
        EXPECT_EQ(building, f.buildings[taken.size() / 2]);
        EXPECT_EQ(slot, f.buildings[taken.size() / 2]->EnemyTargets()[taken.size() % 2]);
        taken.push_back(slot);
    }
    EXPECT_EQ(taken.size(), 6u);
    // A failed request clears both outputs, so a caller cannot go on using the slot from the call
    // before.
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(building, nullptr);

    taken[1]->ReleaseTarget();
    taken[4]->ReleaseTarget();
    ASSERT_TRUE(f.base->TryGetTargetForEnemy(slot, building));
    // Index 1 is in the first building and index 4 in the third; the search begins at the first
    // building again, so its free slot wins.
    EXPECT_EQ(slot, taken[1]);
}

}  // namespace
}  // namespace sf::test
