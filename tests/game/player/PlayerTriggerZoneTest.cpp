// Zones that report the character: only the character's body counts, once per stay; a disabled
// zone reports nothing; and the output marker that grows while the character stands in one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/SphereCollider.h"
#include "game/player/PlayerTriggerZone.h"
#include "game/player/Rescaler.h"
#include "tests/game/player/PlayerFixture.h"

namespace sf {
namespace {

using player_test::PlayerFixture;

class PlayerTriggerZoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        f.world.scene().Build([&] {
            GameObject* zoneObj = f.world.Create("PayZone");
            zoneObj->transform().SetPosition({20, 0, 0});
            zone = zoneObj->AddComponent<PlayerTriggerZone>();
            zoneVolume = zoneObj->AddComponent<SphereCollider>();
            zoneVolume->SetIsTrigger(true);
            zoneVolume->SetRadius(1.5f);

            // An assistant: a body with a collider but no Player.
            assistant = f.world.Create("Assistant");
            assistant->transform().SetPosition({-20, 0, 0});
            assistant->AddComponent<Rigidbody>();
            assistantCollider = assistant->AddComponent<SphereCollider>();
        });
        zone->OnEnter.Add(this, [this](Player& p) { log.push_back("enter " + p.gameObject().name()); });
        zone->OnExit.Add(this, [this](Player& p) { log.push_back("exit " + p.gameObject().name()); });
        f.world.Step();
    }
    void Enter(Collider& c) { zone->OnTriggerEnter(*zoneVolume, c); }
    void Exit(Collider& c) { zone->OnTriggerExit(*zoneVolume, c); }

    PlayerFixture f{false};
    PlayerTriggerZone* zone = nullptr;
    SphereCollider* zoneVolume = nullptr;
    GameObject* assistant = nullptr;
    SphereCollider* assistantCollider = nullptr;
    std::vector<std::string> log;
};

TEST_F(PlayerTriggerZoneTest, OnlyTheCharacterIsReportedAndRepeatedEntersAreIgnoredWhileOccupied) {
    Enter(*assistantCollider);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(zone->IsOccupied());

    Enter(*f.solid);
    EXPECT_TRUE(zone->IsOccupied());
    Enter(*f.solid);
    Enter(*assistantCollider);
    EXPECT_EQ(log, (std::vector<std::string>{"enter Player"}));

    Exit(*assistantCollider);
    EXPECT_TRUE(zone->IsOccupied());
    Exit(*f.solid);
    EXPECT_FALSE(zone->IsOccupied());
    Enter(*f.solid);
    EXPECT_EQ(log, (std::vector<std::string>{"enter Player", "exit Player", "enter Player"}));
}

TEST_F(PlayerTriggerZoneTest, TheCharactersOwnTriggerVolumeIsNotItsBody) {
    // The character carries a solid collider and a larger trigger volume; walking in and out
    // must be one enter and one exit, not two of each or an exit while the body stands inside.
    f.player->GoTo(Vec3{17.6f, 0, 0});  // the volume (1.2) overlaps the zone (1.5), the body (0.45) does not
    f.world.Step(3);
    EXPECT_TRUE(log.empty());
    f.player->GoTo(Vec3{20, 0, 0});
    f.world.Step(3);
    f.player->GoTo(Vec3{17.6f, 0, 0});  // the body leaves, the volume stays
    f.world.Step(3);
    f.player->GoTo(Vec3{0, 0, 0});
    f.world.Step(3);
    EXPECT_EQ(log, (std::vector<std::string>{"enter Player", "exit Player"}));
}

TEST_F(PlayerTriggerZoneTest, ADisabledZoneReportsNothingAndEnablingFreesIt) {
    Enter(*f.solid);
    zone->Disable();
    Exit(*f.solid);  // never reported
    EXPECT_TRUE(zone->IsOccupied());
    Enter(*f.solid);
    EXPECT_EQ(log, (std::vector<std::string>{"enter Player"}));

    zone->Enable();
    EXPECT_FALSE(zone->IsOccupied());
    Enter(*f.solid);
    EXPECT_EQ(log, (std::vector<std::string>{"enter Player", "enter Player"}));
    // An exit also counts when the zone did not see the matching enter.
    zone->Enable();
    Exit(*f.solid);
    EXPECT_EQ(log.back(), "exit Player");
}

class RescalerTest : public PlayerTriggerZoneTest {
protected:
    void SetUp() override {
        PlayerTriggerZoneTest::SetUp();
        f.world.scene().Build([&] {
            GameObject* holder = f.world.Create("OutputMarker");
            marker = f.world.Create("Marker", holder);
            marker->transform().SetLocalScale({2, 2, 2});
            rescaler = holder->AddComponent<Rescaler>();
            rescaler->SetTrigger(zone);
            rescaler->SetObjectToRescale(&marker->transform());
        });
    }
    float Scale() const { return marker->transform().localScale().x; }
    void ExpectUniform(float s) const {
        const Vec3 v = marker->transform().localScale();
        EXPECT_NEAR(v.x, s, 1e-4f);
        EXPECT_NEAR(v.y, s, 1e-4f);
        EXPECT_NEAR(v.z, s, 1e-4f);
    }

    GameObject* marker = nullptr;
    Rescaler* rescaler = nullptr;
};

TEST_F(RescalerTest, TheMarkerShowsWhileProducingAndGrowsWhileTheCharacterStandsInTheZone) {
    ExpectUniform(0);
    EXPECT_FALSE(rescaler->DoRescale);

    // The machine starts producing.
    rescaler->DoRescale = true;
    rescaler->ScaleOriginal();
    f.world.StepSeconds(0.1f);
    EXPECT_GT(Scale(), 0.1f);
    EXPECT_LT(Scale(), 1.9f);
    f.world.StepSeconds(0.2f);
    ExpectUniform(2);

    Enter(*f.solid);
    f.world.StepSeconds(0.3f);
    ExpectUniform(2.32f);
    Exit(*f.solid);
    f.world.StepSeconds(0.3f);
    ExpectUniform(2);

    // The last item is taken: hidden, and the zone no longer moves it.
    rescaler->DoRescale = false;
    rescaler->ScaleZero();
    f.world.StepSeconds(0.3f);
    ExpectUniform(0);
    Enter(*f.solid);
    f.world.StepSeconds(0.3f);
    ExpectUniform(0);
    Exit(*f.solid);
    f.world.StepSeconds(0.3f);
    ExpectUniform(0);
}

TEST_F(RescalerTest, WithoutRescalingTheZoneLeavesTheShownMarkerAlone) {
    rescaler->ScaleOriginal();  // shown, but rescaling not allowed
    f.world.StepSeconds(0.3f);
    ExpectUniform(2);
    Enter(*f.solid);
    f.world.StepSeconds(0.3f);
    ExpectUniform(2);
    Exit(*f.solid);
    f.world.StepSeconds(0.3f);
    ExpectUniform(2);
}

TEST_F(RescalerTest, ALaterTargetReplacesARunningAnimation) {
    rescaler->DoRescale = true;
    rescaler->ScaleOriginal();
    f.world.StepSeconds(0.1f);
    Enter(*f.solid);  // grows on from where it is to 2.32
    f.world.StepSeconds(0.3f);
    ExpectUniform(2.32f);
    rescaler->DoRescale = false;
    rescaler->ScaleZero();
    f.world.StepSeconds(0.1f);
    Exit(*f.solid);  // ignored: the shrink carries on to 0
    f.world.StepSeconds(0.3f);
    ExpectUniform(0);
}

TEST_F(RescalerTest, DisabledItNoLongerListensToTheZone) {
    rescaler->DoRescale = true;
    rescaler->ScaleOriginal();
    f.world.StepSeconds(0.3f);
    rescaler->SetEnabled(false);
    Enter(*f.solid);
    f.world.StepSeconds(0.3f);
    ExpectUniform(2);
}

}  // namespace
}  // namespace sf
