// The cannon side's templates: a cannon is made as a closed box with every part of its level's
// view inside it and unfolds into that level's look (one barrel, two, a spinning cluster of six)
// at twice the size; a merge shows the next level open with its colour on the range; the zone
// the character reaches takes packs only while the cannon stands deployed; each bullet type's
// bullet has its look's ball, flash and impact; the bubble's pointer shows with its low look,
// the bubble standing back from its tip; a deploy pad is found only with the character's centre
// on it and the drop point goes to its centre; the full-stack tag rides the stack; the three
// buttons carry their icons.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/cannons/BubbleTemplates.h"
#include "game/cannons/BubblesPool.h"
#include "game/cannons/Bullet.h"
#include "game/cannons/BulletCountBubble.h"
#include "game/cannons/BulletPack.h"
#include "game/cannons/BulletPool.h"
#include "game/cannons/BulletRecharger.h"
#include "game/cannons/BulletTemplates.h"
#include "game/cannons/BulletsList.h"
#include "game/cannons/Cannon.h"
#include "game/cannons/CannonDeployZone.h"
#include "game/cannons/CannonTemplates.h"
#include "game/cannons/CannonUpgrader.h"
#include "game/cannons/CannonView.h"
#include "game/cannons/DeployZoneTemplate.h"
#include "game/cannons/FirstLevelCannonAnimator.h"
#include "game/cannons/MaxBubbleView.h"
#include "game/cannons/SecondLevelCannonAnimator.h"
#include "game/cannons/ThirdLevelCannonAnimator.h"
#include "game/carrying/FollowingStack.h"
#include "game/common/LineDrawing.h"
#include "game/data/BulletLookData.h"
#include "game/player/Player.h"
#include "game/player/PlayerTemplate.h"
#include "game/ui/ActionButtonsTemplate.h"
#include "game/ui/GameIcons.h"
#include "game/ui/MyButton.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

/// Three levels of settings, listed out of order as the content may list them.
struct Ladder {
    // Level n sits at level[n - 1]: level 2, for example, gets radius 7 and 25 bullets from index
    // 1. The list points into this object's own array, so a copied Ladder would still refer to the
    // settings of the one it was copied from.
    Ladder() {
        const float radii[] = {6, 7, 8.5f};
        const int bullets[] = {15, 25, 40};
        for (int i = 0; i < 3; ++i) {
            level[i].Level = i + 1;
            level[i].Radius = radii[i];
            level[i].BulletsCount = bullets[i];
        }
        // The order is 2, 3, 1, so a place in the list never equals the level found there. Code
        // that took the position for the level would go wrong here, and the merge test climbs from
        // 1 to 3 over this list.
        list = {&level[1], &level[2], &level[0]};
    }
    CannonSettings level[3];
    std::vector<const CannonSettings*> list;
};

/// A cannon of that level as a machine leaves it: made from the template, then Init.
Cannon* MakeCannon(TestWorld& world, const Ladder& ladder, int level, Vec3 at = {0, 0, 0}) {
    // The level runs from 1 to 3 and is not checked; 0 or 4 would index outside the array. The
    // template gets both this level's settings and the whole list, since one cannon carries the
    // views of the three levels.
    GameObject* obj = world.scene().Instantiate(CannonTemplates::Make(&ladder.level[level - 1], ladder.list));
    obj->transform().SetPosition(at);
    auto* cannon = obj->GetComponent<Cannon>();
    cannon->Init(nullptr, &ladder.level[level - 1]);
    // The template, Init and this call are given the same settings object, so the look, the range
    // and the bullet count belong to one level. A new fixture that changes one of the three has to
    // change the others with it.
    cannon->SetResourceSettings(&ladder.level[level - 1]);
    return cannon;
}

// Builds the child's name from the level, as in "Level2View", and gives null when there is no such
// child. Hidden views have to be found as well, because the tests ask for the inactive levels too.
CannonView* ViewOf(const Cannon* cannon, int level) {
    Transform* t = cannon->transform().Find("Level" + std::to_string(level) + "View");
    return t ? t->gameObject().GetComponent<CannonView>() : nullptr;
}

/// The renderers of a view's morph parts, in part order.
std::vector<MeshRenderer*> PartsOf(const CannonView* view) {
    // The true argument brings in inactive objects. The box pose test needs this, as it measures
    // the views of levels 2 and 3 on a level 1 cannon, where both are switched off.
    return view->gameObject().GetComponentsInChildren<MeshRenderer>(true);
}

/// Every transform under `t` whose name starts with `prefix`.
void CollectNamed(Transform& t, std::string_view prefix, std::vector<Transform*>& out) {
    // Walks depth first, parents before their children, and goes on below a child that matched.
    // The root `t` itself is not compared, and `out` is appended to without being cleared, so a
    // caller passes an empty vector to get just this search.
    for (Transform* child : t.children()) {
        if (child->gameObject().name().starts_with(prefix)) out.push_back(child);
        CollectNamed(*child, prefix, out);
    }
}

// Unpacks the cannon, waits for it to report that it is deployed, then runs one more step so that
// checks see the frame after. A timeout fails the test, but the assertion returns from this helper
// only, and the caller's next lines still run.
void Unfold(TestWorld& world, Cannon* cannon) {
    cannon->UnpackCannon();
    ASSERT_GE(world.StepUntil([cannon] { return cannon->IsDeployed(); }, 2), 0);
    world.Step();
}

TEST(CannonTemplatesTest, EachLevelIsMadeAClosedBoxAndUnfoldsIntoItsOwnLookAtTwiceTheSize) {
    // Barrels are counted as meshes and muzzles as firing points, and the two differ on level 3:
    // the cluster is one barrel mesh with six muzzles. Level 2 has two of each.
    struct Case {
        int level;
        int barrels;
        int muzzles;
    };
    for (const Case c : {Case{1, 1, 1}, Case{2, 2, 2}, Case{3, 1, 6}}) {
        SCOPED_TRACE(c.level);
        // Each level gets a fresh world, so colliders, views and deploy state from the previous
        // case cannot reach the next one.
        TestWorld world;
        Ladder ladder;
        Cannon* cannon = MakeCannon(world, ladder, c.level);
        world.Step();
        CannonView* view = ViewOf(cannon, c.level);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(cannon->View(), view) << "the cannon fires through the view of the level it is made at";
        for (int other = 1; other <= 3; ++other)
            EXPECT_EQ(ViewOf(cannon, other)->gameObject().activeSelf(), other == c.level) << other;

        // Made boxed: every part at full box weight, shown so by the rig, at scale 1.
        const std::vector<MeshRenderer*> parts = PartsOf(view);
        // Three fixed parts plus the barrels: 4 renderers on levels 1 and 3, 5 on level 2. A part
        // added to the template changes this sum, and the new part must have a box pose too, since
        // the loop below asks each renderer for a morph target.
        ASSERT_EQ(parts.size(), 3u + static_cast<size_t>(c.barrels)) << "box, pedestal, turret, barrels";
        for (MeshRenderer* part : parts) {
            EXPECT_TRUE(part->mesh()->hasMorphTarget()) << part->gameObject().name();
            EXPECT_FLOAT_EQ(part->morphWeight(), 1) << part->gameObject().name();
        }
        // This pointer is kept and read again after the unfolding, so the same node is seen to go
        // from scale 1 to 2.
        Transform* rescale = view->transform().Find("Rescale");
        EXPECT_FLOAT_EQ(rescale->localScale().x, 1);
        EXPECT_EQ(CannonTemplates::BarrelCount(c.level), c.barrels);
        EXPECT_EQ(CannonTemplates::MuzzleCount(c.level), c.muzzles);
        std::vector<Transform*> muzzles;
        CollectNamed(view->transform(), "Muzzle", muzzles);
        EXPECT_EQ(muzzles.size(), static_cast<size_t>(c.muzzles));
        // The spawn point must be one of the muzzles collected under this very view. A point left
        // on another level's view would fail here even though it is not null.
        EXPECT_NE(std::find(muzzles.begin(), muzzles.end(), view->GetBulletSpawnPoint()), muzzles.end());
        const bool first = view->GetComponent<FirstLevelCannonAnimator>() != nullptr;
        const bool second = view->GetComponent<SecondLevelCannonAnimator>() != nullptr;
        const bool third = view->GetComponent<ThirdLevelCannonAnimator>() != nullptr;
        EXPECT_EQ(first, c.level == 1);
        EXPECT_EQ(second, c.level == 2);
        EXPECT_EQ(third, c.level == 3) << "the spinning cluster";

        // Deployed: open, twice the size, the range that of the level, its disc in its colour.
        Unfold(world, cannon);
        EXPECT_FLOAT_EQ(rescale->localScale().x, 2);
        // The weight has to be close to zero here, not exactly zero, because the cannon got here
        // by playing the unfolding. The merge test, where the new view is shown already open, asks
        // for exactly 0.
        for (MeshRenderer* part : parts) EXPECT_LE(part->morphWeight(), 0.02f) << part->gameObject().name();
        // The range is taken by its place: the second sphere collider in search order, counting
        // inactive ones. Adding a collider ahead of it in the template shifts the index, and at()
        // throws if there are fewer than two.
        const auto* range = cannon->gameObject().GetComponentsInChildren<SphereCollider>(true).at(1);
        EXPECT_TRUE(range->IsTrigger());
        EXPECT_FLOAT_EQ(range->radius(), ladder.level[c.level - 1].Radius);
        const Color paint = CannonTemplates::LevelColor(c.level);
        EXPECT_FLOAT_EQ(cannon->DiscColor().r, paint.r);
        EXPECT_FLOAT_EQ(cannon->DiscColor().b, paint.b);
    }
    // Three colours that read apart.
    EXPECT_NE(CannonTemplates::LevelColor(1).r, CannonTemplates::LevelColor(2).r);
    EXPECT_NE(CannonTemplates::LevelColor(2).b, CannonTemplates::LevelColor(3).b);
}

TEST(CannonTemplatesTest, TheBoxPoseHidesEveryPartOfEveryLevelInsideTheClosedBox) {
    TestWorld world;
    Ladder ladder;
    Cannon* cannon = MakeCannon(world, ladder, 1);
    world.Step();
    // The print and the tape stand a little proud of the box's faces.
    const float half = CannonTemplates::kBoxWidth * 0.5f + 0.025f;
    // One level 1 cannon is enough for this loop, since the views of the three levels hang under
    // it and the meshes can be read while a view is inactive.
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        CannonView* view = ViewOf(cannon, level);
        Transform* rescale = view->transform().Find("Rescale");
        float openReach = 0;
        for (MeshRenderer* part : PartsOf(view)) {
            const Mesh& mesh = *part->mesh();
            // The two arrays run in parallel: morphPositions()[i] is the boxed place of
            // vertices()[i]. Both go through world space into the frame of "Rescale", which takes
            // that node's own scale out, so the limits are plain box sizes.
            for (size_t i = 0; i < mesh.vertices().size(); ++i) {
                // Where the vertex is in the box's frame, boxed and open.
                const Vec3 boxed =
                    rescale->InverseTransformPoint(part->transform().TransformPoint(mesh.morphPositions()[i]));
                const Vec3 open =
                    rescale->InverseTransformPoint(part->transform().TransformPoint(mesh.vertices()[i].position));
                // The box is centred on x and z but stands on y = 0. That is why x and z are
                // compared by absolute value with half the width, while y runs from 0 up to the
                // full height.
                ASSERT_LE(std::fabs(boxed.x), half) << part->gameObject().name();
                ASSERT_LE(std::fabs(boxed.z), half) << part->gameObject().name();
                ASSERT_GE(boxed.y, -1e-3f) << part->gameObject().name();
                ASSERT_LE(boxed.y, CannonTemplates::kBoxHeight + 1e-3f) << part->gameObject().name();
                if (part->gameObject().name().starts_with("Barrel")) openReach = std::max(openReach, open.z);
            }
        }
        // The box's front face is half a width from its centre, so passing a full width means the
        // barrels stick out by at least another half width.
        EXPECT_GT(openReach, CannonTemplates::kBoxWidth) << "open, the barrels reach well out of the box";
    }
}

TEST(CannonTemplatesTest, AMergeShowsTheNextLevelOpenAndPaintsTheRangeInItsColour) {
    TestWorld world;
    Ladder ladder;
    Cannon* cannon = MakeCannon(world, ladder, 1);
    world.Step();
    Unfold(world, cannon);
    auto* upgrader = cannon->gameObject().GetComponentInChildren<CannonUpgrader>();
    ASSERT_NE(upgrader, nullptr);
    EXPECT_TRUE(upgrader->CanBeUpgraded());
    // The settings move to the next level first, and the view is switched after that. The result
    // is asserted because showing a view makes no sense if there was no level to move to.
    ASSERT_TRUE(upgrader->UpgradeSettings());
    upgrader->UpgradeView();
    world.Step();
    CannonView* view = ViewOf(cannon, 2);
    EXPECT_EQ(cannon->View(), view);
    EXPECT_FALSE(ViewOf(cannon, 1)->gameObject().activeSelf());
    EXPECT_TRUE(view->gameObject().activeSelf());
    for (MeshRenderer* part : PartsOf(view)) EXPECT_FLOAT_EQ(part->morphWeight(), 0) << part->gameObject().name();
    EXPECT_FLOAT_EQ(view->transform().Find("Rescale")->localScale().x, 2);
    EXPECT_FLOAT_EQ(cannon->DiscColor().g, CannonTemplates::LevelColor(2).g);
    // The outline is drawn at the new range, in the new colour.
    upgrader->EnableCircle();
    auto* line = cannon->GetComponent<LineDrawing>();
    EXPECT_TRUE(line->enabled());
    // The cannon stands at the origin, so the length of an outline point is its radius. With a
    // tolerance of 0.2, the expected 7 cannot be confused with level 1's 6 or level 3's 8.5.
    EXPECT_NEAR(line->GetPosition(0).Length(), 7, 0.2f);
    EXPECT_FLOAT_EQ(line->color.r, CannonTemplates::LevelColor(2).r);

    ASSERT_TRUE(upgrader->UpgradeSettings());
    upgrader->UpgradeView();
    // Level 3 is in the middle of the list and level 1 at its end, so the top has to be recognised
    // by the Level value, not by being the last entry.
    EXPECT_FALSE(upgrader->CanBeUpgraded()) << "level 3 is the top of the ladder";
    EXPECT_EQ(cannon->View(), ViewOf(cannon, 3));
}

TEST(CannonTemplatesTest, ThePackZoneIsTheCharactersReachAndTakesPacksOnlyWhileTheCannonIsDeployed) {
    TestWorld world;
    Ladder ladder;
    Cannon* cannon = MakeCannon(world, ladder, 1);
    world.Step();
    auto* upgrader = cannon->gameObject().GetComponentInChildren<CannonUpgrader>();
    auto* recharger = cannon->gameObject().GetComponentInChildren<BulletRecharger>();
    ASSERT_NE(recharger, nullptr);
    auto* zone = upgrader->gameObject().GetComponent<SphereCollider>();
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(&recharger->gameObject(), &upgrader->gameObject()) << "the volume the courier touches";
    EXPECT_TRUE(upgrader->IsZone(*zone));
    // GetComponent looks at the cannon's root object alone, while the search above went through
    // its children. Together they show that the recharger sits on the inner zone and not on the
    // root.
    EXPECT_EQ(cannon->gameObject().GetComponent<BulletRecharger>(), nullptr) << "not behind the wide range";
    EXPECT_FALSE(zone->enabled()) << "boxed: no packs, no merge";
    Unfold(world, cannon);
    EXPECT_TRUE(zone->enabled());
    EXPECT_FLOAT_EQ(zone->radius(), CannonTemplates::kZoneTriggerRadius);
    // Nothing is stepped between these calls and the check, so the zone must be switched off
    // within the calls themselves, not by a later update.
    cannon->PackCannon();
    upgrader->PickUpCannon();
    EXPECT_FALSE(zone->enabled());
}

TEST(CannonTemplatesTest, EachBulletTypeFliesItsLooksBallAndPlaysItsFlashAndImpact) {
    TestWorld world;
    AssetList<BulletLookData> looks;
    BulletLookData first;
    first.Type = BulletType::FirstCannonBullet;
    first.size = 0.25f;
    first.color = Color::Hex(0x2b2d42);
    BulletLookData third;
    third.Type = BulletType::ThirdCannonBullet;
    third.size = 0.4f;
    third.color = Color::Hex(0x6a040f);
    looks.Add("FirstCannonBullet", first);
    looks.Add("ThirdCannonBullet", third);
    BulletsList list;
    BulletTemplates::Fill(list, looks);
    // Only two looks were added, with none for the second type, so the list must hold an entry for
    // each look given and not for each enum value. The choice between `first` and `third` below
    // relies on this.
    ASSERT_EQ(list.Bullets.size(), 2u);

    for (const BulletTemplate& entry : list.Bullets) {
        const BulletLookData& look = entry.Type == BulletType::FirstCannonBullet ? first : third;
        SCOPED_TRACE(entry.Object.name);
        GameObject* obj = world.scene().Instantiate(entry.Object);
        auto* bullet = obj->GetComponent<Bullet>();
        ASSERT_NE(bullet, nullptr);
        EXPECT_EQ(bullet->Type(), entry.Type);
        // The enum value is the index into the names, so both must keep the same order.
        EXPECT_EQ(obj->name(), BulletLookData::kTypeNames[static_cast<size_t>(entry.Type)]);
        ASSERT_NE(bullet->Flash(), nullptr);
        ASSERT_NE(bullet->Projectile(), nullptr);
        ASSERT_NE(bullet->Hit(), nullptr);
        EXPECT_FALSE(bullet->Projectile()->gameObject().activeSelf()) << "shown only in flight";
        auto* ball = bullet->Projectile()->gameObject().GetComponentInChildren<MeshRenderer>(true);
        ASSERT_NE(ball, nullptr);
        // The look's size is a diameter: the first ball, with size 0.25, must be 0.25 high, not
        // 0.5.
        EXPECT_NEAR(ball->mesh()->bounds().size().y, look.size, 1e-3f) << "pole to pole";
        EXPECT_FLOAT_EQ(ball->mesh()->vertices().front().color.r, look.color.r);

        // Fired: the flash at the muzzle, the ball on its way, the burst where it lands.
        GameObject* muzzle = world.Create("Muzzle");
        GameObject* target = world.Create("Target");
        target->transform().SetPosition({0, 0, 5});
        // The bullet is placed at the muzzle before it is sent off, so the flash and the flight
        // start there. The callback writes to a local of this loop pass, which is why the test
        // waits for the arrival before the pass ends.
        bullet->Refresh(muzzle->transform());
        bool arrived = false;
        bullet->FlyToTarget(target->transform(), 0.3f, [&] { arrived = true; });
        world.Step();
        EXPECT_TRUE(bullet->Flash()->IsPlaying());
        EXPECT_TRUE(bullet->Projectile()->gameObject().activeSelf());
        EXPECT_GT(world.StepUntil([&] { return arrived; }, 1), 0);
        EXPECT_TRUE(bullet->Hit()->IsPlaying());
        EXPECT_FLOAT_EQ(bullet->Hit()->duration, BulletTemplates::kImpactTime);
    }
}

TEST(CannonTemplatesTest, TheBubblesPointerShowsWithItsLowLookAndTurnsTowardsTheCannonsEdge) {
    TestWorld world;
    Ladder ladder;
    BubblesPool* pool = nullptr;
    world.scene().Build([&] {
        GameObject* cameraObj = world.Create("Camera");
        cameraObj->transform().SetPosition({0, 28, -19});
        cameraObj->transform().LookAt({0, 0, 0});
        cameraObj->AddComponent<Camera>();
        GameObject* canvas = world.Create("Canvas");
        canvas->AddComponent<Canvas>();
        pool = world.Create("BubblesPool")->AddComponent<BubblesPool>();
        pool->SetTemplate(BubbleTemplates::BulletCount(CannonTemplates::kBubbleOffset));
        pool->SetAmountInPool(1);
        pool->SetParent(canvas);
    });
    Cannon* cannon = MakeCannon(world, ladder, 1, {0, 0, 4});
    BulletCountBubble* bubble = pool->Take();
    bubble->Init(cannon);
    // The bubble is hidden by hand before the cannon unfolds. Since the test never asks for it to
    // be shown, the check after Unfold proves that deploying brings it back.
    bubble->Hide();
    Unfold(world, cannon);
    EXPECT_TRUE(bubble->IsShown());
    Transform& root = bubble->transform();
    auto text = [&] { return root.Find("Bubble")->Find("Count")->gameObject().GetComponent<Text>()->text(); };
    Transform* pointerAt = root.Find("Bubble")->Find("LowBack")->Find("Pointer");
    ASSERT_NE(pointerAt, nullptr);
    GameObject* pointer = &pointerAt->gameObject();
    EXPECT_EQ(text(), "15");
    EXPECT_FALSE(pointer->activeSelf());

    cannon->AddBullets(-13);  // 2 of 15: under a fifth
    world.Step();
    EXPECT_EQ(text(), "2");
    EXPECT_TRUE(pointer->activeSelf());
    // Off the screen's right edge the bubble sits on that edge and its pointer turns there.
    cannon->transform().SetPosition({40, 0, 4});
    world.Step(2);
    EXPECT_FLOAT_EQ(bubble->InScreenPosition().x, bubble->xMax());
    EXPECT_FLOAT_EQ(bubble->IndicatorAngle(), 90);
    // The visible part stands back (left) from the pointer, whose tip is on the pinned point.
    Transform* visible = root.Find("Bubble");
    // With the pointer at 90 degrees the shift is purely sideways: 0.5 * 1.45 = 0.725 of the
    // bubble's width to the left, with no change in y.
    EXPECT_NEAR(visible->localPosition().x, -BubbleTemplates::kBubbleSize.x * 0.5f * 1.45f, 1e-3f);
    EXPECT_NEAR(visible->localPosition().y, 0, 1e-3f);

    // The count goes from 2 to 12 of 15, which is 0.8 and well over a fifth. The cannon is still
    // off the screen, so it is the count alone that hides the pointer and brings the bubble back
    // to its point.
    cannon->AddBullets(10);
    world.Step();
    EXPECT_FALSE(pointer->activeSelf());
    EXPECT_NEAR(visible->localPosition().x, 0, 1e-3f) << "back on its point without the pointer";
}

TEST(CannonTemplatesTest, APadIsFoundOnceTheCharactersBodyTouchesItAndTheDropPointGoesToItsCentre) {
    TestWorld world;
    LevelData::DeployZone data;
    data.position = {6, 0, 0};
    data.radius = 1.6f;
    GameObject* pad = world.scene().Instantiate(DeployZoneTemplate::Make(data, "DeployZone0"));
    GameObject* playerObj = world.scene().Instantiate(PlayerTemplate::Make());
    auto* player = playerObj->GetComponent<Player>();
    EXPECT_EQ(pad->name(), "DeployZone0");
    ASSERT_NE(pad->GetComponent<CannonDeployZone>(), nullptr);
    EXPECT_NE(pad->GetComponent<SphereCollider>(), nullptr) << "the zone's own volume";
    world.Step(2);
    Transform* drop = playerObj->transform().Find("ResDropPoint");
    ASSERT_NE(drop, nullptr);

    // The limit is 1.6 + 0.45 = 2.05 from the pad's centre. The third case, at 1.9, is outside the
    // pad but still touches it, while the fourth, at 2.3, does not. The same character goes
    // through the cases in order, so the step from third to fourth also checks leaving the pad.
    struct Case {
        float x;
        bool onPad;
    };
    // The pad's edge is 1.6 from its centre; the character counts as on it once its body (0.45)
    // touches that edge, as it looks from the high camera.
    for (const Case c :
         {Case{6 - 1.4f, true}, Case{6 + 0.5f, true}, Case{6 - 1.9f, true}, Case{6 - 2.3f, false}, Case{0, false}}) {
        SCOPED_TRACE(c.x);
        player->GoTo({c.x, 0, 0});
        world.Step(3);
        EXPECT_EQ(player->InDeployZone(), c.onPad);
        // On the pad the drop point is compared with a fixed world position just above the ground.
        // Off it, the point must be back at its usual offset from the character, wherever the
        // character stands.
        if (c.onPad)
            EXPECT_NEAR(Vec3::Distance(drop->position(), {6, 0.06f, 0}), 0, 1e-4f) << "onto the pad's centre";
        else
            EXPECT_NEAR(
                Vec3::Distance(drop->position(), playerObj->transform().TransformPoint(PlayerTemplate::kDropPoint)), 0,
                1e-4f);
    }
}

TEST(CannonTemplatesTest, TheFullStackTagRidesTheTopOfAFullStackUntilTheNextDrop) {
    TestWorld world;
    GameObject* playerObj = world.scene().Instantiate(PlayerTemplate::Make());
    auto* player = playerObj->GetComponent<Player>();
    world.Step();
    Transform* tagAt = playerObj->transform().Find("MaxBubbleView")->Find("MaxBubble");
    ASSERT_NE(tagAt, nullptr);
    GameObject* tag = &tagAt->gameObject();
    EXPECT_FALSE(tag->activeSelf());
    EXPECT_EQ(tag->GetComponentInChildren<Text>(true)->text(), "MAX");
    std::vector<BulletPack*> packs;
    // The stack's own limit ends the loop, so a change of capacity needs no change here. The pack
    // is added before the event is raised; the other way round, the last event would go out while
    // the stack was not yet full. No step runs, so the tag must answer at once.
    while (!player->StackIsFull()) {
        auto* pack = world.Create("Pack")->AddComponent<BulletPack>();
        player->Stack().Add(pack);
        player->OnTakeResource.Raise();
        packs.push_back(pack);
    }
    EXPECT_TRUE(tag->activeSelf());
    // The tag has to hang under the top element itself to move with it; being visible somewhere on
    // the character is not enough.
    EXPECT_TRUE(tag->transform().IsChildOf(&player->Stack().GetMaxElementTransform()));
    // Remove takes an index, so Count() - 1 is the top pack, the one the tag hangs on. The tag
    // must survive that and be hidden once the drop event is raised.
    player->Stack().Remove(player->Stack().Count() - 1);
    player->OnDropResource.Raise();
    EXPECT_FALSE(tag->activeSelf());
}

TEST(CannonTemplatesTest, TheThreeButtonsCarryTheirIconsUnderTheCharactersFieldNames) {
    TestWorld world;
    ActionButtonsTemplate::Buttons buttons;
    world.scene().Build([&] {
        GameObject* canvas = world.Create("Canvas");
        canvas->AddComponent<Canvas>();
        buttons = ActionButtonsTemplate::Build(*canvas);
    });
    struct Case {
        MyButton* button;
        const char* name;
        GameIcon icon;
    };
    for (const Case c :
         {Case{buttons.drop, "DropButton", GameIcon::Deploy}, Case{buttons.merge, "MergeButton", GameIcon::Merge},
          Case{buttons.pickUp, "PickUpButton", GameIcon::PickUp}}) {
        ASSERT_NE(c.button, nullptr);
        EXPECT_EQ(c.button->gameObject().name(), c.name);
        const Image* icon = c.button->transform().Find("Icon")->gameObject().GetComponent<Image>();
        // The image is traced back to its icon value, so the test does not depend on how the icon
        // is drawn.
        EXPECT_EQ(GameIcons::Of(*icon), c.icon) << c.name;
        // At the bottom of the screen, big.
        const RectTransform& rect = RectTransform::Of(c.button->gameObject());
        EXPECT_LT(rect.anchoredPosition().y, 400) << c.name;
        EXPECT_GE(rect.sizeDelta().x, 180) << c.name;
    }
}

}  // namespace
}  // namespace sf
