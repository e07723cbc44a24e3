// The first level's script on the shipped first level: the set-up switches everything off and
// empties the wallet, each step waits for its own event (the first lift of the finger, the
// pickup, the cannon paid for, deployed, the wave wiped out, its money, the bullets paid for and
// loaded, the second cannon paid for and merged), points, swings the view, reports once; the
// field swept clean of money skips the money step; and a returning player's level starts its
// first wave at tap to play (never before) with everything left as built.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/cannons/Cannon.h"
#include "game/cannons/CannonDeployZone.h"
#include "game/carrying/Bin.h"
#include "game/carrying/FollowingStack.h"
#include "game/economy/Money.h"
#include "game/economy/ResourceHandler.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/PlayerBase.h"
#include "game/flow/ContentLibrary.h"
#include "game/level/Level.h"
#include "game/machines/Machine.h"
#include "game/machines/MoneyReceiver.h"
#include "game/player/Player.h"
#include "game/player/PlayerTriggerZone.h"
#include "game/services/Trace.h"
#include "game/station/UpgradesPanel.h"
#include "game/tutorial/PointArrow.h"
#include "game/tutorial/Tutorial.h"
#include "game/tutorial/TutorialHint.h"
#include "game/ui/MyButton.h"
#include "support/TestWorld.h"

namespace sf {
namespace {

constexpr const char* kFunnelPrefix = "Analytics - Funnel: ";
/// The script's reports; the level sends its own besides.
const std::vector<std::string> kSteps = {
    "StartTutorial",           "CollectMoney", "BuyCannon",          "DeployCannon",    "KillEnemiesWave",
    "CollectMoneyFromEnemies", "BuyBullets",   "AddBulletsToCannon", "BuySecondCannon", "UpgradeCannon"};

class TutorialTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(library.Load()) << ::testing::PrintToString(library.faults()); }

    /// The first level after its first frame; with `tapped` the player has tapped to play.
    void Build(bool tapped = true) {
        GameObject* root = world.scene().Instantiate(library.levels().levels.front());
        world.Step();
        level = root->GetComponent<Level>();
        ASSERT_NE(level, nullptr);
        if (tapped) level->SetLevelStarted(true);
        player = level->player();
        spawner = level->GetComponentInChildren<EnemySpawner>();
        cannonZone = Named<MoneyReceiver>("CannonPayZone");
        bulletsZone = Named<MoneyReceiver>("BulletPayZone");
        arrow = Named<PointArrow>("PointArrow");
        ASSERT_TRUE(player && spawner && cannonZone && bulletsZone);
        spawner->OnEnemyKilled.Add(this, [this] { ++kills; });
    }

    template <typename T> T* Named(const char* name) {
        GameObject* obj = world.scene().Find(name);
        return obj ? obj->GetComponent<T>() : nullptr;
    }
    Transform* Place(const char* name) {
        GameObject* obj = world.scene().Find(name);
        return obj ? &obj->transform() : nullptr;
    }
    VirtualCamera* Camera(const char* name) { return Named<VirtualCamera>(name); }
    Transform& Arrow() { return *world.scene().Find("PointArrow")->transform().Find("Arrow"); }
    Transform& Marker() { return *world.scene().Find("PointArrow")->transform().Find("Place"); }
    int32_t Wallet() { return ResourceHandler::GetResourceCount(ResourceType::Money); }
    static bool IsDoneSaved() { return PlayerPrefs::GetInt("DataValue TutorialIsDone", 0) == 1; }
    static bool ZoneOpen(MoneyReceiver* zone) { return !zone->GetComponent<PlayerTriggerZone>()->IsDisabled(); }

    std::vector<std::string> Funnels() const {
        std::vector<std::string> names;
        for (const LogCapture::Line& line : log.Lines())
            if (line.text.starts_with(kFunnelPrefix)) {
                std::string name = line.text.substr(std::string(kFunnelPrefix).size());
                if (std::find(kSteps.begin(), kSteps.end(), name) != kSteps.end()) names.push_back(std::move(name));
            }
        return names;
    }
    bool Sent(const char* name) const {
        const std::vector<std::string> names = Funnels();
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    /// The arrow stands over `target` (bobbing between 3 and 4 above it) at full size.
    void ExpectArrowOver(const Transform& target, const char* what) {
        const Vec3 a = Arrow().position(), t = target.position();
        EXPECT_NEAR(a.x, t.x, 1e-3f) << what;
        EXPECT_NEAR(a.z, t.z, 1e-3f) << what;
        EXPECT_GE(a.y - t.y, 3 - 1e-3f) << what;
        EXPECT_LE(a.y - t.y, 4 + 1e-3f) << what;
        EXPECT_GT(Arrow().localScale().x, 0.2f) << what << ": shown";
    }

    void Lift() {
        world.FingerDown({540, 800});
        world.Step(3);
        world.FingerUp();
        world.Step();
    }

    /// Steps until that pay zone has charged for one item.
    void Pay(MoneyReceiver* zone, const char* name) {
        int paid = 0;
        zone->OnStopCollectMoney.Add(&paid, [&] { ++paid; });
        ASSERT_TRUE(player->GoTo(name));
        ASSERT_GT(world.StepUntil([&] { return paid > 0; }, 6), 0) << name << " charged nothing";
        zone->OnStopCollectMoney.Remove(&paid);
    }
    /// Takes the machine's made items onto the stack.
    void Take(const char* machineName, int count) {
        auto* machine = Named<Machine>(machineName);
        ASSERT_GE(world.StepUntil([&] { return !machine->IsProducing() && !machine->IsEmpty(); }, 6), 0);
        player->GoTo(machine->transform().Find("OutputPoint0")->position());
        ASSERT_GT(world.StepUntil([&] { return player->Stack().Count() == count; }, 4), 0) << machineName;
        world.StepSeconds(0.6f);  // the jump onto the stack
    }
    void Press(const char* name) {
        auto* button = Named<MyButton>(name);
        ASSERT_NE(button, nullptr) << name;
        ASSERT_GE(world.StepUntil([&] { return button->IsInteractable(); }, 3), 0) << name << " never shows";
        button->ClickButton();
    }
    /// Kills the first wave once all of it is out (a wave whose live enemies all die while it
    /// still spawns counts as wiped out), making room while every attack slot is taken; with
    /// `spare` that many are left alive.
    void KillFirstWave(int spare = 0) {
        const int count = library.content().waves.Find(library.content().levels[0].spawner.waves[0])->EnemiesCount;
        ASSERT_GT(world.StepUntil(
                      [&] {
                          const std::vector<Enemy*> alive = spawner->InWaveEnemies();
                          const bool allOut = kills + static_cast<int>(alive.size()) == count;
                          const size_t kill = allOut              ? alive.size() - std::min<size_t>(alive.size(), spare)
                                              : alive.size() >= 6 ? 2
                                                                  : 0;
                          for (size_t i = 0; i < kill; ++i) alive[i]->TryKillMe(100000);
                          return kills == count - spare;
                      },
                      60),
                  0)
            << "the first wave never ended";
        EXPECT_EQ(spawner->WaveIndex(), spare == 0 ? 1 : 0);
    }
    void WipeOutFirstWave() { KillFirstWave(0); }
    /// Collects every pickup lying on the field.
    void SweepMoney() {
        for (int i = 0; i < 40; ++i) {
            Money* lying = world.scene().FindObjectOfType<Money>([](const Money& m) { return !m.IsCollected(); });
            if (!lying) return;
            player->GoTo(lying->transform().position());
            world.StepSeconds(0.2f);
        }
    }

    /// Steps 1 to 4: the money, the cannon bought, taken and deployed on the install place.
    void PlayUpToTheWave() {
        Lift();
        world.StepSeconds(0.4f);
        ASSERT_TRUE(player->GoTo("MoneySpawnPoint"));
        ASSERT_GT(world.StepUntil([&] { return Wallet() == Tutorial::kFirstMoneyAmount; }, 3), 0);
        world.StepSeconds(1.6f);  // the pay zone opens 1.5 s after the pickup
        Pay(cannonZone, "CannonPayZone");
        Take("CannonMachine", 1);
        ASSERT_TRUE(player->GoTo("CannonInstallPlace"));
        Press("DropButton");
        world.Step();
    }

    TestWorld world;
    ContentLibrary library{STACKFORT_CONTENT_DIR};
    LogCapture log;
    Level* level = nullptr;
    Player* player = nullptr;
    EnemySpawner* spawner = nullptr;
    MoneyReceiver* cannonZone = nullptr;
    MoneyReceiver* bulletsZone = nullptr;
    PointArrow* arrow = nullptr;
    int kills = 0;  ///< enemies of the level killed so far
};

TEST_F(TutorialTest, TheSetUpSwitchesEverythingOffAndEmptiesTheWalletWithoutSaving) {
    ResourceHandler::AddResource(ResourceType::Money, 0, true);
    ResourceHandler::AddResource(ResourceType::Money, 500, false);
    Build();
    EXPECT_EQ(Wallet(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("DataValue Money", -1), 0) << "emptied in memory only";
    EXPECT_EQ(Funnels(), std::vector<std::string>{"StartTutorial"});
    EXPECT_TRUE(spawner->IsTutorialSpawner);
    EXPECT_TRUE(cannonZone->IsTutorialMachine && bulletsZone->IsTutorialMachine);
    EXPECT_FALSE(ZoneOpen(cannonZone));
    EXPECT_FALSE(ZoneOpen(bulletsZone));
    EXPECT_EQ(world.scene().FindObjectOfType<Bin>(), nullptr) << "the bin is switched off";
    EXPECT_TRUE(level->gameObject().GetComponentInChildren<Bin>(true)) << "the first level has one";
    EXPECT_EQ(world.scene().Find("CannonDeployZones"), nullptr) << "the ordinary pads are off";
    // Only the install place's pad takes a cannon.
    const std::vector<CannonDeployZone*> open = world.scene().FindObjectsOfType<CannonDeployZone>();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_NEAR(Vec3::Distance(open[0]->transform().position(), Place("CannonInstallPlace")->position()), 0, 1e-4f);
    EXPECT_NEAR(Arrow().localScale().x, 0, 1e-6f);
    EXPECT_NEAR(Marker().localScale().x, 0, 1e-6f);
    for (const char* name : {"MoneyCamera", "CannonMachineCamera", "CannonPositionCamera", "BulletsMachineCamera",
                             "UpgradeCamera", "EnemyCamera", "MoneyFromEnemiesCamera"}) {
        ASSERT_NE(Camera(name), nullptr) << name;
        EXPECT_EQ(Camera(name)->priority(), 1) << name;
    }
    // The upgrade station, where the level has one, does not open.
    auto* panel = level->gameObject().GetComponentInChildren<UpgradesPanel>(true);
    EXPECT_EQ(panel != nullptr, library.content().levels[0].station.exists);
    if (panel) {
        ASSERT_TRUE(player->GoTo("UpgradeStation"));
        world.StepSeconds(1);
        EXPECT_FALSE(panel->IsWindowOpen());
    }
}

// Saved money is progress: a wallet that the store holds (a developer jump back to this level, a
// rescued store that lost the tutorial's flag) is kept, and the script runs all the same.
TEST_F(TutorialTest, AWalletHoldingSavedMoneyIsKept) {
    ResourceHandler::AddResource(ResourceType::Money, 5000, true);
    ResourceHandler::AddResource(ResourceType::Money, 30, false);
    Build();
    EXPECT_EQ(Wallet(), 5030);
    EXPECT_EQ(PlayerPrefs::GetInt("DataValue Money", -1), 5000);
    EXPECT_EQ(Funnels(), std::vector<std::string>{"StartTutorial"});
    EXPECT_TRUE(spawner->IsTutorialSpawner);
}

TEST_F(TutorialTest, OnlyTheFirstLiftAfterTapToPlayStartsTheScriptAndTheWavesWait) {
    Build(false);
    Lift();  // before tap to play: nothing
    world.StepSeconds(1);
    EXPECT_EQ(world.scene().FindObjectOfType<Money>(), nullptr);
    level->SetLevelStarted(true);
    Lift();
    world.StepSeconds(0.25f);
    EXPECT_EQ(world.scene().FindObjectOfType<Money>(), nullptr) << "the money comes 0.3 s after the lift";
    world.StepSeconds(0.1f);
    const std::vector<Money*> lying = world.scene().FindObjectsOfType<Money>();
    ASSERT_EQ(lying.size(), 1u);
    EXPECT_EQ(lying[0]->Amount(), 170);
    EXPECT_NEAR(Vec3::Distance(lying[0]->transform().position(), Place("MoneySpawnPoint")->position()), 0, 1e-4f);
    ExpectArrowOver(*Place("MoneySpawnPoint"), "over the money");
    EXPECT_EQ(Camera("MoneyCamera")->priority(), 200);
    world.StepSeconds(2.1f);
    EXPECT_EQ(Camera("MoneyCamera")->priority(), 1) << "a shot lasts 2.1 s";

    Lift();
    Lift();
    world.StepSeconds(1);
    EXPECT_EQ(world.scene().FindObjectsOfType<Money>().size(), 1u) << "later lifts do nothing";
    EXPECT_EQ(spawner->InWaveEnemies().size(), 0u);
    world.StepSeconds(8);
    EXPECT_EQ(spawner->InWaveEnemies().size(), 0u) << "no lift of the finger starts a wave here";
}

TEST_F(TutorialTest, EachStepWaitsForItsEventAndTheScriptEndsWithTheUpgradesAndTheSecondWave) {
    Build();
    ASSERT_NO_FATAL_FAILURE(Lift());
    world.StepSeconds(0.4f);

    // 2: the pickup flies into the character; the cannon machine's zone opens 1.5 s later.
    ASSERT_TRUE(player->GoTo("MoneySpawnPoint"));
    ASSERT_GT(world.StepUntil([&] { return Sent("CollectMoney"); }, 2), 0);
    EXPECT_FALSE(arrow->IsBobbing());
    world.StepSeconds(1.45f);
    EXPECT_FALSE(ZoneOpen(cannonZone));
    world.StepSeconds(0.1f);
    EXPECT_TRUE(ZoneOpen(cannonZone));
    EXPECT_FALSE(ZoneOpen(bulletsZone));
    ExpectArrowOver(cannonZone->transform(), "over the cannon pay zone");
    EXPECT_EQ(Camera("CannonMachineCamera")->priority(), 200);
    EXPECT_EQ(Wallet(), 170);

    // 3: paid for one cannon only; the zone closes 0.55 s later, the install place shows 4 s on.
    Pay(cannonZone, "CannonPayZone");
    EXPECT_TRUE(Sent("BuyCannon"));
    EXPECT_EQ(Wallet(), 130);
    world.StepSeconds(0.6f);
    EXPECT_FALSE(ZoneOpen(cannonZone));
    world.StepSeconds(4.0f);
    ExpectArrowOver(*Place("CannonInstallPlace"), "over the install place");
    EXPECT_GT(world.StepUntil([&] { return Marker().localScale().x > 0.999f; }, 0.5f), -1);
    EXPECT_NEAR(Vec3::Distance(Marker().position(), Place("CannonInstallPlace")->position()), 0, 1e-4f);
    EXPECT_EQ(Camera("CannonPositionCamera")->priority(), 200);
    EXPECT_EQ(world.scene().Find("CannonMachine")->GetComponent<Machine>()->IsFull(), false);
    Take("CannonMachine", 1);

    // 4: deployed on the install place: the wave starts, its shot comes 5.5 s later.
    ASSERT_TRUE(player->GoTo("CannonInstallPlace"));
    world.StepSeconds(0.5f);
    EXPECT_FALSE(Sent("DeployCannon"));
    Press("DropButton");
    EXPECT_TRUE(Sent("DeployCannon"));
    world.StepSeconds(5.4f);
    EXPECT_EQ(Camera("EnemyCamera")->priority(), 1);
    world.StepSeconds(0.2f);
    EXPECT_EQ(Camera("EnemyCamera")->priority(), 200);
    world.StepSeconds(2.8f);
    EXPECT_EQ(Camera("EnemyCamera")->priority(), 200) << "this shot lasts 3.1 s";
    world.StepSeconds(0.4f);
    EXPECT_EQ(Camera("EnemyCamera")->priority(), 1);

    // 5: the wave's money lies about, so a pickup of 10 joins it.
    WipeOutFirstWave();
    EXPECT_TRUE(Sent("KillEnemiesWave"));
    Money* ten = world.scene().FindObjectOfType<Money>([](const Money& m) { return m.Amount() == 10; });
    ASSERT_NE(ten, nullptr);
    EXPECT_NEAR(Vec3::Distance(ten->transform().position(), Place("MoneyFromEnemiesSpawnPoint")->position()), 0, 1e-4f);
    EXPECT_EQ(Camera("MoneyFromEnemiesCamera")->priority(), 1);
    world.StepSeconds(1.05f);
    ExpectArrowOver(ten->transform(), "over the enemies' money");
    EXPECT_EQ(Camera("MoneyFromEnemiesCamera")->priority(), 200) << "a second after the wave";

    // 6: that pickup opens the bullet machine's zone.
    EXPECT_FALSE(ZoneOpen(bulletsZone));
    player->GoTo(ten->transform().position());
    ASSERT_GT(world.StepUntil([&] { return Sent("CollectMoneyFromEnemies"); }, 2), 0);
    EXPECT_TRUE(ZoneOpen(bulletsZone));
    world.StepSeconds(1.05f);
    ExpectArrowOver(bulletsZone->transform(), "over the bullet pay zone");
    EXPECT_EQ(Camera("BulletsMachineCamera")->priority(), 200);
    SweepMoney();

    // 7: one pack paid for; the arrow goes to the deployed cannon.
    Pay(bulletsZone, "BulletPayZone");
    EXPECT_TRUE(Sent("BuyBullets"));
    Take("BulletMachine", 1);
    world.StepSeconds(4.6f);
    Cannon* cannon = world.scene().FindObjectOfType<Cannon>();
    ASSERT_NE(cannon, nullptr);
    ExpectArrowOver(cannon->transform(), "over the cannon");
    EXPECT_FALSE(ZoneOpen(bulletsZone));

    // 8: the pack handed to the cannon opens the cannon machine's zone again.
    player->GoTo(cannon->transform().position() + Vec3{-1.6f, 0, 0});
    ASSERT_GT(world.StepUntil([&] { return Sent("AddBulletsToCannon"); }, 3), 0);
    EXPECT_TRUE(ZoneOpen(cannonZone));
    world.StepSeconds(1.55f);
    ExpectArrowOver(cannonZone->transform(), "over the cannon pay zone again");

    // 9: the second cannon paid for: the arrow points at the first one, the place marker goes.
    Pay(cannonZone, "CannonPayZone");
    EXPECT_TRUE(Sent("BuySecondCannon"));
    Take("CannonMachine", 1);
    world.StepSeconds(4.05f);
    ExpectArrowOver(cannon->transform(), "over the first cannon for merging");
    EXPECT_EQ(world.scene().Find("CannonInstallPlace"), nullptr) << "the marker is switched off";

    // 10: merged: everything opens again, the flag is saved, the second wave follows the shot.
    EXPECT_FALSE(IsDoneSaved());
    player->GoTo(cannon->transform().position());
    Press("MergeButton");
    world.StepSeconds(0.3f);  // the box flies in, then the drop is reported
    EXPECT_TRUE(Sent("UpgradeCannon"));
    EXPECT_TRUE(IsDoneSaved());
    EXPECT_TRUE(ZoneOpen(cannonZone) && ZoneOpen(bulletsZone));
    EXPECT_FALSE(cannonZone->IsTutorialMachine || bulletsZone->IsTutorialMachine);
    EXPECT_TRUE(world.scene().FindObjectOfType<Bin>() != nullptr) << "the bin is back";
    EXPECT_NE(world.scene().Find("CannonDeployZones"), nullptr) << "the ordinary pads are back";
    EXPECT_EQ(spawner->InWaveEnemies().size(), 0u);
    world.StepSeconds(1.05f);
    EXPECT_EQ(Camera("UpgradeCamera")->priority(), 200);
    world.StepSeconds(2.1f);
    EXPECT_EQ(Camera("UpgradeCamera")->priority(), 1);
    if (auto* panel = level->gameObject().GetComponentInChildren<UpgradesPanel>(true)) {
        ASSERT_TRUE(player->GoTo("UpgradeStation"));
        EXPECT_GT(world.StepUntil([&] { return panel->IsWindowOpen(); }, 2), 0) << "the station opens again";
        player->GoTo("CannonPayZone");
    }
    EXPECT_GT(world.StepUntil([&] { return !spawner->InWaveEnemies().empty(); }, 10), 0) << "the second wave comes";

    const std::vector<std::string> expected = kSteps;
    EXPECT_EQ(Funnels(), expected) << "each once, in order";

    // Buying after the end reports nothing and moves no camera.
    ResourceHandler::AddResource(ResourceType::Money, 100, false);
    Pay(bulletsZone, "BulletPayZone");
    world.StepSeconds(5);
    EXPECT_EQ(Funnels(), expected);
    for (VirtualCamera* camera : world.scene().Find("Tutorial")->GetComponentsInChildren<VirtualCamera>())
        EXPECT_EQ(camera->priority(), 1) << camera->gameObject().name();
}

// A player who only does what the script shows: the deployed first cannon alone ends the first
// wave (the character waits by the cannon pay zone, out of the gun's reach of the route), and the
// script goes on to the enemies' money.
TEST_F(TutorialTest, TheFirstWaveDiesToTheFirstCannonsBulletsAlone) {
    Build();
    ASSERT_NO_FATAL_FAILURE(PlayUpToTheWave());
    ASSERT_TRUE(Sent("DeployCannon"));
    ASSERT_TRUE(player->GoTo("CannonPayZone"));
    Cannon* cannon = world.scene().FindObjectOfType<Cannon>();
    ASSERT_NE(cannon, nullptr);
    const int bullets = cannon->CurrentBulletsCount();
    EXPECT_GT(world.StepUntil([&] { return Sent("KillEnemiesWave") || Sent("CollectMoneyFromEnemies"); }, 60), 0)
        << "the first wave outlived the first cannon (" << kills << " killed, " << cannon->CurrentBulletsCount()
        << " bullets left)";
    EXPECT_EQ(kills, bullets - cannon->CurrentBulletsCount()) << "one bullet a kill, every kill the cannon's";
}

// Each step says what to do in one line at the top; a target off screen is pointed at from the edge.
TEST_F(TutorialTest, EachStepSaysWhatToDoAndAnOffScreenTargetIsPointedAtFromTheEdge) {
    // The view, as the main scene has it: a camera the brain moves to the level's cameras.
    world.scene().Build([&] { world.Create("Main Camera")->AddComponent<sf::Camera>(); });
    world.scene().GetOrAddSystem<CameraBrain>();
    Build();
    auto* hint = Named<TutorialHint>("TutorialHint");
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->IsShown()) << "nothing before the first lift";
    ASSERT_NO_FATAL_FAILURE(Lift());
    world.StepSeconds(0.4f);
    EXPECT_TRUE(hint->IsShown());
    EXPECT_EQ(hint->Line(), Tutorial::kPickUpCoins);
    ASSERT_TRUE(player->GoTo("MoneySpawnPoint"));
    ASSERT_GT(world.StepUntil([&] { return Sent("CollectMoney"); }, 2), 0);
    EXPECT_EQ(hint->Line(), Tutorial::kBuyCannon);
    world.StepSeconds(1.6f);
    EXPECT_EQ(hint->Target(), &cannonZone->transform());

    // Walked far off, the pay zone leaves the screen: the edge marker points at it until back.
    world.StepSeconds(2.2f);  // the machine's camera shot is over
    EXPECT_FALSE(hint->IsPointingFromEdge()) << "on screen, the arrow itself shows it";
    player->GoTo(Vec3{-15, 0, 16});
    EXPECT_GT(world.StepUntil([&] { return hint->IsPointingFromEdge(); }, 3), 0);
    ASSERT_TRUE(player->GoTo("CannonPayZone"));
    EXPECT_GT(world.StepUntil([&] { return !hint->IsPointingFromEdge(); }, 3), 0);

    // Paid: take the cannon; taken: deploy it; deployed: the cannon fires.
    int paid = 0;
    cannonZone->OnStopCollectMoney.Add(&paid, [&] { ++paid; });
    ASSERT_GT(world.StepUntil([&] { return paid > 0; }, 6), 0);
    cannonZone->OnStopCollectMoney.Remove(&paid);
    EXPECT_EQ(hint->Line(), Tutorial::kTakeCannon);
    Take("CannonMachine", 1);
    EXPECT_EQ(hint->Line(), Tutorial::kDeployIt);
    ASSERT_TRUE(player->GoTo("CannonInstallPlace"));
    Press("DropButton");
    world.Step();
    EXPECT_EQ(hint->Line(), Tutorial::kCannonDefends);
    EXPECT_FALSE(hint->IsPointingFromEdge()) << "nothing to point at during the wave";
}

TEST_F(TutorialTest, InBriskPlayEachStepsArrowStandsOverItsOwnTarget) {
    Build();
    Lift();
    world.StepSeconds(0.4f);
    ASSERT_TRUE(player->GoTo("MoneySpawnPoint"));
    ASSERT_GT(world.StepUntil([&] { return Wallet() == Tutorial::kFirstMoneyAmount; }, 3), 0);
    world.StepSeconds(1.6f);

    // Deployed before the install place is shown (4.55 s after the payment): it is never shown.
    Pay(cannonZone, "CannonPayZone");
    int frames = 0;
    Take("CannonMachine", 1);
    ASSERT_TRUE(player->GoTo("CannonInstallPlace"));
    Press("DropButton");
    ASSERT_TRUE(Sent("DeployCannon"));
    for (; frames < 60 * 5; ++frames) {
        world.Step();
        ASSERT_LT(Arrow().localScale().x, 0.05f) << "an arrow over a cannon already deployed, frame " << frames;
        ASSERT_LT(Marker().localScale().x, 0.05f) << "the place marker after the deploy, frame " << frames;
    }

    // 5 and 6: the enemies' money, then the bullet pay zone.
    WipeOutFirstWave();
    Money* ten = world.scene().FindObjectOfType<Money>([](const Money& m) { return m.Amount() == 10; });
    ASSERT_NE(ten, nullptr);
    world.StepSeconds(1.05f);
    ExpectArrowOver(ten->transform(), "step 5 over the enemies' money");
    player->GoTo(ten->transform().position());
    ASSERT_GT(world.StepUntil([&] { return Sent("CollectMoneyFromEnemies"); }, 2), 0);
    world.StepSeconds(1.05f);
    ExpectArrowOver(bulletsZone->transform(), "step 6 over the bullet pay zone");
    SweepMoney();

    // 7 and 8: the pack loaded before the cannon is pointed at (4.55 s after the payment): the
    // arrow goes to the cannon pay zone and stays there.
    Pay(bulletsZone, "BulletPayZone");
    Take("BulletMachine", 1);
    Cannon* cannon = world.scene().FindObjectOfType<Cannon>();
    ASSERT_NE(cannon, nullptr);
    player->GoTo(cannon->transform().position() + Vec3{-1.6f, 0, 0});
    ASSERT_GT(world.StepUntil([&] { return Sent("AddBulletsToCannon"); }, 3), 0);
    world.StepSeconds(1.55f);
    for (int frame = 0; frame < 60 * 5; ++frame) {
        world.Step();
        ExpectArrowOver(cannonZone->transform(), "step 8 over the cannon pay zone");
        if (::testing::Test::HasFailure()) FAIL() << "frame " << frame;
    }
}

TEST_F(TutorialTest, AFieldSweptCleanOfMoneyShowsTheBulletMachineAtOnce) {
    Build();
    ASSERT_NO_FATAL_FAILURE(PlayUpToTheWave());
    ASSERT_TRUE(Sent("DeployCannon"));
    // Every enemy but the last, and their money picked up, before the last one dies.
    KillFirstWave(1);
    world.StepSeconds(1.5f);
    SweepMoney();
    world.StepSeconds(1);
    spawner->InWaveEnemies().front()->TryKillMe(100000);
    EXPECT_TRUE(Sent("CollectMoneyFromEnemies"));
    EXPECT_FALSE(Sent("KillEnemiesWave"));
    EXPECT_TRUE(ZoneOpen(bulletsZone));
    EXPECT_EQ(world.scene().FindObjectOfType<Money>([](const Money& m) { return m.Amount() == 10; }), nullptr);
    world.StepSeconds(1.05f);
    ExpectArrowOver(bulletsZone->transform(), "over the bullet pay zone");
}

TEST_F(TutorialTest, WithoutACannonTheLoadingStepPointsAtTheInstallPlace) {
    Build();
    ASSERT_NO_FATAL_FAILURE(PlayUpToTheWave());
    WipeOutFirstWave();
    SweepMoney();
    ASSERT_TRUE(Sent("CollectMoneyFromEnemies"));
    world.StepSeconds(1.1f);
    for (Cannon* cannon : world.scene().FindObjectsOfType<Cannon>()) world.scene().Destroy(&cannon->gameObject());
    Pay(bulletsZone, "BulletPayZone");
    world.StepSeconds(4.6f);
    ExpectArrowOver(*Place("CannonInstallPlace"), "over the install place instead");
}

TEST_F(TutorialTest, AReturningPlayerLeftOnTapToPlaySeesNoWaveAndItsCountdownStartsAtTheTap) {
    world.prefs().SetInt("DataValue TutorialIsDone", 1);
    const std::string trace =
        (std::filesystem::temp_directory_path() / ("stackfort-tutorial-wait-" + std::to_string(::getpid()) + ".jsonl"))
            .string();
    ASSERT_TRUE(Trace::Open(trace));
    Build(false);
    const int hp = level->gameObject().GetComponentInChildren<PlayerBase>()->HitPoints();
    world.StepSeconds(90);  // the base fell at 52 s when the wave ran before the tap
    EXPECT_TRUE(spawner->InWaveEnemies().empty());
    EXPECT_EQ(level->gameObject().GetComponentInChildren<PlayerBase>()->HitPoints(), hp);
    level->SetLevelStarted(true);
    const WaveData* wave = library.content().waves.Find(library.content().levels[0].spawner.waves[0]);
    ASSERT_NE(wave, nullptr);
    const float first = world.StepUntil([&] { return !spawner->InWaveEnemies().empty(); }, 10);
    EXPECT_NEAR(first, wave->CooldownBeforeWave, 0.05f) << "the countdown ran from the tap";
    ASSERT_TRUE(Trace::Close());
    std::ifstream in(trace);
    int started = 0, beforeTap = 0;
    bool tapped = false;
    for (std::string line; std::getline(in, line);) {
        if (line.find(R"("event":"LevelStarted")") != std::string::npos) tapped = true;
        if (line.find(R"("event":"WaveStarted")") != std::string::npos) {
            ++started;
            if (!tapped) ++beforeTap;
        }
    }
    std::remove(trace.c_str());
    EXPECT_EQ(started, 1);
    EXPECT_EQ(beforeTap, 0) << "no wave before tap to play";
}

TEST_F(TutorialTest, AReturningPlayersLevelStartsItsFirstWaveAtTapToPlayAndLeavesEverythingAsBuilt) {
    world.prefs().SetInt("DataValue TutorialIsDone", 1);
    ResourceHandler::AddResource(ResourceType::Money, 250, false);
    const std::string trace = (std::filesystem::temp_directory_path() / "stackfort-tutorial-trace.jsonl").string();
    ASSERT_TRUE(Trace::Open(trace));
    Build();
    EXPECT_TRUE(Funnels().empty());
    EXPECT_EQ(Wallet(), 250);
    EXPECT_FALSE(spawner->IsTutorialSpawner);
    EXPECT_FALSE(cannonZone->IsTutorialMachine || bulletsZone->IsTutorialMachine);
    EXPECT_TRUE(ZoneOpen(cannonZone) && ZoneOpen(bulletsZone));
    EXPECT_NE(world.scene().FindObjectOfType<Bin>(), nullptr);
    EXPECT_EQ(world.scene().Find("CannonInstallPlace"), nullptr);
    EXPECT_EQ(world.scene().FindObjectsOfType<CannonDeployZone>().size(),
              library.content().levels[0].deployZones.size());

    // A lift of the finger starts nothing more; the wave comes after its countdown all the same.
    Lift();
    EXPECT_GT(world.StepUntil([&] { return !spawner->InWaveEnemies().empty(); }, 5), 0);
    EXPECT_NEAR(Arrow().localScale().x, 0, 1e-6f) << "no arrow";
    EXPECT_EQ(world.scene().FindObjectOfType<Money>(), nullptr) << "no tutorial money";
    for (VirtualCamera* camera : world.scene().Find("Tutorial")->GetComponentsInChildren<VirtualCamera>())
        EXPECT_EQ(camera->priority(), 1) << camera->gameObject().name();
    ASSERT_TRUE(Trace::Close());
    std::ifstream in(trace);
    int started = 0, startedOnFirstFrame = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find(R"("event":"WaveStarted")") != std::string::npos) {
            ++started;
            if (line.find(R"("frame":1,)") != std::string::npos) ++startedOnFirstFrame;
        }
    std::remove(trace.c_str());
    EXPECT_EQ(started, 1) << "one start of the first wave";
    EXPECT_EQ(startedOnFirstFrame, 1) << "at the tap right after the first frame";
}

}  // namespace
}  // namespace sf
