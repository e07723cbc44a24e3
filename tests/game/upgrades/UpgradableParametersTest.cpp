// Upgrade lines and the values worked out from them: the cost and value formulas, truncation to
// whole numbers, purchases paid from the wallet (or refused), the lines that ride along, and the
// levels kept across two runs on one data folder.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "game/economy/ResourceHandler.h"
#include "game/services/Trace.h"
#include "game/upgrades/UpgradableParameters.h"
#include "game/upgrades/Upgrade.h"
#include "support/TestWorld.h"
#include "tests/engine/prefs/TempDir.h"

namespace sf {
namespace {

// Exercises single upgrade lines first, then the component that owns five of them. A line takes
// its tuning from the fields filled in here and its level from the preference store once Init has
// given it a key; cost and value are worked out from both. The component tests add money through
// the static ResourceHandler, buy, and compare wallet, values, stored levels and trace events. The
// expected sums assume a wallet that starts at zero. The last test puts a SQLite store in place of
// the in-memory one to carry levels and wallet from one world to the next.
Upgrade Line(int32_t maxLevel, float startValue, float step, int32_t startCost, int32_t costStep) {
    Upgrade u;
    u.MaxLevel = maxLevel;
    u.StartValue = startValue;
    u.UpgradeStep = step;
    u.StartCost = startCost;
    u.CostStep = costStep;
    return u;
}

// The content's lines for the tests: speed 5 + 0.5 per level (100, +50), speed with cargo
// 4 + 0.4, capacity 3.9 + 1 up to level 3, damage 10 + 5 (200, +100), fire speed 1 + 0.25.
struct Lines {
    Upgrade speed = Line(10, 5, 0.5f, 100, 50);
    // The 999 costs here and on fireSpeed are decoys. Both lines rise along with another one and
    // are not paid for, so charging them by mistake would upset the wallet sums: buying speed from
    // 1000 must leave 900.
    Upgrade speedWithCargo = Line(10, 4, 0.4f, 999, 999);
    // 3.9 tells truncation from rounding: level 0 must read as 3, where rounding would give 4.
    Upgrade capacity = Line(3, 3.9f, 1, 80, 40);
    Upgrade damage = Line(5, 10, 5, 200, 100);
    Upgrade fireSpeed = Line(5, 1, 0.25f, 999, 999);
};

// The object name matters, because it is the first part of each save key: "Carrier" keeps its
// capacity level under "DataValue CarrierCapacity". Objects given the same name would share their
// stored levels.
UpgradableParameters* MakeParameters(TestWorld& world, const std::string& name, const Lines& lines = {}) {
    UpgradableParameters* p = nullptr;
    world.scene().Build([&] {
        p = world.Create(name)->AddComponent<UpgradableParameters>();
        p->SetUpgrades(lines.speed, lines.speedWithCargo, lines.capacity, lines.damage, lines.fireSpeed);
    });
    return p;
}

int32_t Wallet() { return ResourceHandler::GetResourceCount(ResourceType::Money); }

class UpgradableParametersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep tests that run in parallel from writing to the
        // same file.
        tracePath = std::filesystem::temp_directory_path() /
                    ("upgrades-trace-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".jsonl");
        // A failed assertion here skips the test body, so params is not used while still null;
        // TearDown runs all the same.
        ASSERT_TRUE(Trace::Open(tracePath.string()));
        params = MakeParameters(world, "Player");
    }
    void TearDown() override {
        Trace::Close();
        std::filesystem::remove(tracePath);
    }
    /// The trace lines written so far, of the named events.
    std::vector<nlohmann::json> Events(const std::string& event) {
        // Closed first so that the file is complete when read. Nothing here opens the trace again,
        // so a test makes all its purchases before its first call. Later calls, and TearDown,
        // close it once more.
        Trace::Close();
        std::vector<nlohmann::json> out;
        std::ifstream in(tracePath);
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line);
            // On a line with no "event" key, operator[] adds a null, which matches no name, so the
            // line is skipped.
            if (j["event"] == event) out.push_back(j);
        }
        return out;
    }

    TestWorld world;
    std::filesystem::path tracePath;
    // Belongs to the world's scene; the fixture does not delete it.
    UpgradableParameters* params = nullptr;
};

TEST(UpgradeTest, CostAndValueFollowTheSavedLevel) {
    TestWorld world;
    struct Case {
        int32_t saved;
        int32_t level;
        int32_t cost;
        float value;
        bool canUpgrade;
    };
    // Speed line: 5 + 0.5 L, costing 100 + 50 L, up to level 4. A saved level outside the line
    // (the content changed since it was saved, or a damaged store) reads as the nearest end.
    for (Case c : {Case{0, 0, 100, 5.0f, true}, Case{1, 1, 150, 5.5f, true}, Case{3, 3, 250, 6.5f, true},
                   Case{4, 4, 300, 7.0f, false}, Case{6, 4, 300, 7.0f, false}, Case{-2, 0, 100, 5.0f, true}}) {
        // Stored before Init, under the line's key with "DataValue " in front, so that the new
        // line finds it.
        world.prefs().SetInt("DataValue HeroSpeed", c.saved);
        Upgrade u = Line(4, 5, 0.5f, 100, 50);
        u.Init("HeroSpeed");
        EXPECT_EQ(u.SaveKey(), "HeroSpeed");
        EXPECT_EQ(u.Level(), c.level) << "saved " << c.saved;
        // The limit is applied on reading, not to the stored number: with 6 saved, Level() gives 4
        // while CurrentLevel still holds 6.
        EXPECT_EQ(u.CurrentLevel->Value(), c.saved) << "the store keeps what it holds";
        // The cost uses the limited level too: 6 saved gives 100 + 50 * 4 = 300, not 400.
        EXPECT_EQ(u.CurrentCost(), c.cost) << "level " << c.level;
        EXPECT_FLOAT_EQ(u.CurrentValue(), c.value) << "level " << c.level;
        EXPECT_FLOAT_EQ(u.MaxValue(), 7.0f);
        EXPECT_EQ(u.CanValueBeUpgraded(), c.canUpgrade) << "level " << c.level;
        // The exact cost is enough and one less is not. The check ignores the top of the line: at
        // level 4 it still accepts 300 although CanValueBeUpgraded is false, so a purchase needs
        // both checks.
        EXPECT_TRUE(u.PlayerHaveEnoughMoneyOnUpgrade(c.cost));
        EXPECT_FALSE(u.PlayerHaveEnoughMoneyOnUpgrade(c.cost - 1));
    }
}

TEST(UpgradeTest, UpgradeValueSavesOneLevelMoreWithoutFlushingUpToTheTop) {
    TestWorld world;
    world.prefs().SetInt("DataValue HeroCapacity", 1);
    Upgrade u = Line(2, 1, 1, 10, 10);
    u.Init("HeroCapacity");
    u.UpgradeValue();
    EXPECT_EQ(u.Level(), 2);
    EXPECT_EQ(world.prefs().GetInt("DataValue HeroCapacity", 0), 2);
    // 10 + 10 * 2: a cost is still worked out at the top level, where nothing is left to buy.
    EXPECT_EQ(u.CurrentCost(), 30);
    EXPECT_FALSE(u.CanValueBeUpgraded());
    // The panel keeps the button off at the top; a call past it changes nothing, so the saved
    // level never leaves the line.
    u.UpgradeValue();
    EXPECT_EQ(u.Level(), 2);
    EXPECT_EQ(world.prefs().GetInt("DataValue HeroCapacity", 0), 2);
    EXPECT_FLOAT_EQ(u.CurrentValue(), u.MaxValue());
}

TEST(UpgradeTest, ACopyTakesTheTuningButNotTheSavedLevel) {
    TestWorld world;
    world.prefs().SetInt("DataValue ASpeed", 3);
    Upgrade original = Line(9, 2, 1, 10, 5);
    original.Init("ASpeed");
    Upgrade copy = original;
    // The copy comes from a line already initialized, yet it needs its own Init, with its own key,
    // before its level can be read.
    EXPECT_FALSE(copy.IsInitialized());
    EXPECT_EQ(copy.MaxLevel, 9);
    EXPECT_EQ(copy.CostStep, 5);
    copy.Init("BSpeed");
    EXPECT_EQ(copy.CurrentLevel->Value(), 0);
    EXPECT_EQ(original.CurrentLevel->Value(), 3);
}

TEST_F(UpgradableParametersTest, AFreshInstallReadsLevelZeroOfEveryLine) {
    EXPECT_FLOAT_EQ(params->Speed(), 5);
    EXPECT_FLOAT_EQ(params->SpeedWCargo(), 4);
    EXPECT_EQ(params->Capacity(), 3);     // 3.9 truncated
    EXPECT_EQ(params->MaxCapacity(), 6);  // 3.9 + 3 = 6.9 truncated
    EXPECT_EQ(params->Damage(), 10);
    EXPECT_FLOAT_EQ(params->FireSpeed(), 1);
    EXPECT_EQ(params->SpeedLine().CurrentCost(), 100);
    // Saved levels are found by these keys, so changing a suffix would make existing players'
    // levels read as 0.
    EXPECT_EQ(params->SpeedLine().SaveKey(), "PlayerSpeed");
    EXPECT_EQ(params->SpeedWithCargoLine().SaveKey(), "PlayerSpeedWCargo");
    EXPECT_EQ(params->CapacityLine().SaveKey(), "PlayerCapacity");
    EXPECT_EQ(params->DamageLine().SaveKey(), "PlayerDamage");
    EXPECT_EQ(params->FireSpeedLine().SaveKey(), "PlayerFireSpeed");
}

TEST_F(UpgradableParametersTest, BuyingSpeedPaysRaisesBothSpeedsAndSavesBothLevels) {
    ResourceHandler::AddResource(ResourceType::Money, 1000, true);
    params->UpgradeSpeed();
    EXPECT_EQ(Wallet(), 900);
    EXPECT_FLOAT_EQ(params->Speed(), 5.5f);
    EXPECT_FLOAT_EQ(params->SpeedWCargo(), 4.4f);
    EXPECT_EQ(params->SpeedLine().Level(), 1);
    EXPECT_EQ(params->SpeedLine().CurrentCost(), 150);
    // The default of -1 tells a missing key from a stored level of 0.
    EXPECT_EQ(world.prefs().GetInt("DataValue PlayerSpeed", -1), 1);
    EXPECT_EQ(world.prefs().GetInt("DataValue PlayerSpeedWCargo", -1), 1);
    // The wallet that paid is saved with the level, so a quit cannot keep both.
    EXPECT_EQ(world.prefs().GetInt("DataValue Money", -1), 900);

    params->UpgradeSpeed();
    // The second purchase is charged at the level held before it: 100 + 50 * 1 = 150, and 900 -
    // 150 = 750.
    EXPECT_EQ(Wallet(), 750);
    EXPECT_FLOAT_EQ(params->Speed(), 6);
    EXPECT_EQ(params->SpeedLine().CurrentCost(), 200);

    auto funnels = Events("Funnel");
    ASSERT_EQ(funnels.size(), 2u);
    EXPECT_EQ(funnels[0]["name"], "UpgradeSpeed");
    auto bought = Events("UpgradeBought");
    // One event for each purchase: the cargo speed that rises along reports none of its own. The
    // level in the event is the one reached, not the one left.
    ASSERT_EQ(bought.size(), 2u);
    EXPECT_EQ(bought[0]["line"], "Speed");
    EXPECT_EQ(bought[0]["level"], 1);
    EXPECT_EQ(bought[1]["level"], 2);
}

TEST_F(UpgradableParametersTest, CapacityIsTruncatedAndMaxCapacityStaysAsCreated) {
    ResourceHandler::AddResource(ResourceType::Money, 1000, false);
    EXPECT_EQ(params->Capacity(), 3);
    params->UpgradeCapacity();
    EXPECT_EQ(Wallet(), 920);
    EXPECT_EQ(params->Capacity(), 4);  // 4.9
    EXPECT_EQ(params->MaxCapacity(), 6);
    params->UpgradeCapacity();
    params->UpgradeCapacity();
    // Level 3 gives 6.9, truncated to 6, so a fully upgraded capacity meets MaxCapacity exactly.
    EXPECT_EQ(params->Capacity(), 6);
    EXPECT_EQ(params->MaxCapacity(), 6);
    EXPECT_EQ(Wallet(), 1000 - 80 - 120 - 160);
    auto funnels = Events("Funnel");
    ASSERT_EQ(funnels.size(), 3u);
    EXPECT_EQ(funnels[2]["name"], "UpgradeCapacity");
}

TEST_F(UpgradableParametersTest, MaxCapacityIsTakenWhenTheParametersAreCreated) {
    // A saved level already beyond the line's maximum (a line shortened by a content update)
    // does not move the slot count: it comes from the line's maximum alone, and the capacity
    // stops there too (above it the stack ran out of slots and the game aborted).
    world.prefs().SetInt("DataValue CarrierCapacity", 5);
    // A new object is needed because SetUp has already created "Player", and the saved level has
    // to be in the store before the parameters are made.
    UpgradableParameters* carrier = MakeParameters(world, "Carrier");
    EXPECT_EQ(carrier->Capacity(), 6);     // 3.9 + 3, not 3.9 + 5
    EXPECT_EQ(carrier->MaxCapacity(), 6);  // 3.9 + 3
}

TEST_F(UpgradableParametersTest, BuyingDamageAlsoRaisesTheFireSpeed) {
    ResourceHandler::AddResource(ResourceType::Money, 500, false);
    params->UpgradeDamage();
    EXPECT_EQ(Wallet(), 300);
    EXPECT_EQ(params->Damage(), 15);
    EXPECT_FLOAT_EQ(params->FireSpeed(), 1.25f);
    EXPECT_EQ(params->DamageLine().Level(), 1);
    EXPECT_EQ(params->FireSpeedLine().Level(), 1);
    EXPECT_EQ(params->DamageLine().CurrentCost(), 300);
    EXPECT_EQ(world.prefs().GetInt("DataValue PlayerFireSpeed", -1), 1);
    // Nothing else moved.
    EXPECT_FLOAT_EQ(params->Speed(), 5);
    EXPECT_EQ(params->Capacity(), 3);
    auto funnels = Events("Funnel");
    ASSERT_EQ(funnels.size(), 1u);
    EXPECT_EQ(funnels[0]["name"], "UpgradeDamage");
    auto bought = Events("UpgradeBought");
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(bought[0]["line"], "Damage");
}

TEST_F(UpgradableParametersTest, NotEnoughMoneyBuysNothing) {
    // One short of the speed price, and enough for capacity at 80, which leaves 19.
    ResourceHandler::AddResource(ResourceType::Money, 99, false);
    int changes = 0;
    // Added after the money, so that only payments are counted: one for capacity, none for the two
    // refusals.
    ResourceHandler::OnValueChanged.Add(this, [&](ResourceType, int32_t) { ++changes; });
    params->UpgradeSpeed();     // 100
    params->UpgradeCapacity();  // 80: affordable, bought
    params->UpgradeDamage();    // 200
    EXPECT_EQ(Wallet(), 19);
    EXPECT_EQ(changes, 1);
    EXPECT_FLOAT_EQ(params->Speed(), 5);
    EXPECT_FLOAT_EQ(params->SpeedWCargo(), 4);
    EXPECT_EQ(params->Damage(), 10);
    EXPECT_FLOAT_EQ(params->FireSpeed(), 1);
    EXPECT_EQ(params->Capacity(), 4);
    // A refused purchase must not write the key at all, not even with level 0.
    EXPECT_FALSE(world.prefs().HasKey("DataValue PlayerSpeed"));
    EXPECT_FALSE(world.prefs().HasKey("DataValue PlayerDamage"));
    EXPECT_FALSE(world.prefs().HasKey("DataValue PlayerFireSpeed"));
    auto funnels = Events("Funnel");
    ASSERT_EQ(funnels.size(), 1u);
    EXPECT_EQ(funnels[0]["name"], "UpgradeCapacity");
}

TEST_F(UpgradableParametersTest, EachObjectKeepsItsOwnLevelsFromTheSameContentLines) {
    const Lines shared;
    UpgradableParameters* helper = MakeParameters(world, "Assistant", shared);
    ResourceHandler::AddResource(ResourceType::Money, 1000, false);
    params->UpgradeSpeed();
    EXPECT_FLOAT_EQ(params->Speed(), 5.5f);
    EXPECT_FLOAT_EQ(helper->Speed(), 5);
    EXPECT_EQ(helper->SpeedLine().Level(), 0);
    EXPECT_EQ(helper->SpeedLine().SaveKey(), "AssistantSpeed");
    // The component initializes its own copies, so the content's lines stay without a key and can
    // serve further objects.
    EXPECT_EQ(shared.speed.IsInitialized(), false);
}

TEST(UpgradeAcrossRunsTest, LevelsBoughtInOneRunAreReadBackInTheNext) {
    // Declared outside both blocks so that the folder outlives the first run.
    TempDir dir;
    const auto file = dir / "prefs.sqlite";
    {
        TestWorld world;
        SqlitePreferenceStore store(file);
        // Set after the world is built and before money or parameters exist, so that everything
        // this run saves goes to the file.
        PlayerPrefs::SetStore(&store);
        ResourceHandler::AddResource(ResourceType::Money, 1000, true);
        UpgradableParameters* p = MakeParameters(world, "Player");
        EXPECT_FLOAT_EQ(p->Speed(), 5);
        p->UpgradeSpeed();
        p->UpgradeDamage();
        p->UpgradeCapacity();
        p->UpgradeCapacity();
        // No wallet save of its own: each purchase saves what it paid.
        EXPECT_EQ(Wallet(), 1000 - 100 - 200 - 80 - 120);
        // PlayerPrefs holds a plain pointer to a local store, so it is cleared before that store
        // is destroyed at the end of the block.
        PlayerPrefs::SetStore(nullptr);
    }  // the process ends: the store writes its pending changes
    {
        TestWorld world;
        SqlitePreferenceStore store(file);
        PlayerPrefs::SetStore(&store);
        UpgradableParameters* p = MakeParameters(world, "Player");
        EXPECT_EQ(p->SpeedLine().Level(), 1);
        EXPECT_FLOAT_EQ(p->Speed(), 5.5f);
        EXPECT_FLOAT_EQ(p->SpeedWCargo(), 4.4f);
        EXPECT_EQ(p->SpeedLine().CurrentCost(), 150);
        EXPECT_EQ(p->Damage(), 15);
        EXPECT_FLOAT_EQ(p->FireSpeed(), 1.25f);
        EXPECT_EQ(p->DamageLine().CurrentCost(), 300);
        // Two levels bought: 3.9 + 2 = 5.9, truncated to 5. The next one costs 80 + 40 * 2 = 160.
        EXPECT_EQ(p->Capacity(), 5);
        EXPECT_EQ(p->MaxCapacity(), 6);
        EXPECT_EQ(p->CapacityLine().CurrentCost(), 160);
        // No money is added in this run, so the 500 can only come from the file.
        EXPECT_EQ(Wallet(), 500);
        // Another object's lines start from scratch on the same folder.
        UpgradableParameters* other = MakeParameters(world, "Assistant");
        EXPECT_EQ(other->SpeedLine().Level(), 0);
        PlayerPrefs::SetStore(nullptr);
    }
}

}  // namespace
}  // namespace sf
