// The upgrade station's panel as the station template builds it: prices or "MAX", the level
// labels, buttons buyable at exactly their price and not a coin less, the refreshes of a line
// purchase, the base purchase, the window opened by the zone and closed by leaving or the close
// button, and the zone switched off and on for the tutorial.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/assistants/AssistantUpgrade.h"
#include "game/assistants/IUpgradable.h"
#include "game/economy/ResourceHandler.h"
#include "game/enemies/PlayerBase.h"
#include "game/player/PlayerTriggerZone.h"
#include "game/services/Trace.h"
#include "game/station/StationTemplate.h"
#include "game/station/UpgradesPanel.h"
#include "game/ui/MyButton.h"
#include "game/upgrades/IUpgradesPanel.h"
#include "game/upgrades/UpgradableParameters.h"
#include "tests/game/player/PlayerFixture.h"
#include "tests/game/saves/FlushTrackingStore.h"

namespace sf {
namespace {

int32_t Wallet() { return ResourceHandler::GetResourceCount(ResourceType::Money); }

// Brings the wallet to an exact amount by moving only the difference through ResourceHandler, so
// listeners hear it like any other change. From 850 to a target of 300 it subtracts 550; when the
// amount is already right it makes no call at all.
void SetMoney(int32_t amount) {
    const int32_t now = Wallet();
    if (now > amount) ResourceHandler::TrySubtractResource(ResourceType::Money, now - amount, false);
    if (now < amount) ResourceHandler::AddResource(ResourceType::Money, amount - now, false);
}

// Finds the first component of type T whose object has the given name, or null. Inactive objects
// are searched as well, because the labels and buttons are read while the window is still closed.
// Label() and Buy() use the result unchecked, so the names they are given must exist in the
// station template.
template <typename T> T* Part(GameObject& root, const std::string& name) {
    for (T* c : root.GetComponentsInChildren<T>(true))
        if (c->gameObject().name() == name) return c;
    return nullptr;
}

/// The character of the player tests (lines: speed and damage cost 100 + 50 a level up to level
/// 5, capacity the same up to level 2), a base of 700 hit points, and the station 10 m away.
class UpgradesPanelTest : public ::testing::Test {
protected:
    // The trace is opened before the station is built, so events from the build onwards can be
    // recorded. The panel gets its base before it is handed to the parameters, because hooking it
    // in refreshes it at once, and the step then lets the new components start.
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time from writing to
        // one file.
        tracePath = std::filesystem::temp_directory_path() /
                    ("station-trace-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".jsonl");
        ASSERT_TRUE(Trace::Open(tracePath.string()));
        LevelData::Station data;
        data.exists = true;
        data.position = {10, 0, 0};
        station = f.world.scene().Instantiate(StationTemplate::Make(data));
        panel = station->GetComponent<UpgradesPanel>();
        f.world.scene().Build([&] { base = f.world.Create("Base")->AddComponent<PlayerBase>(); });
        panel->SetPlayerBase(base);
        f.parameters->SetPanel(panel);
        f.world.Step();
    }
    void TearDown() override {
        // The trace is closed first so that the file is no longer in use when it is removed.
        Trace::Close();
        std::filesystem::remove(tracePath);
    }
    // Closes the trace so that everything written is on disk, then parses one JSON object per line
    // and keeps those with the given event name. Call it after the last action a test wants
    // recorded; it can be called again, since the file stays until the teardown.
    std::vector<nlohmann::json> Events(const std::string& event) {
        Trace::Close();
        std::vector<nlohmann::json> out;
        std::ifstream in(tracePath);
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line);
            if (j["event"] == event) out.push_back(j);
        }
        return out;
    }
    std::string Label(const std::string& name) { return Part<Text>(*station, name)->text(); }
    MyButton* Button(const std::string& name) { return Part<MyButton>(*station, name); }
    GameObject* Window() { return &station->transform().Find(StationTemplate::kWindowName)->gameObject(); }
    // Presses a line's button the given number of times, refilling the wallet before each press so
    // that money is never what stops a purchase. The wallet ends at 100000 less the last price, so
    // a test that checks the balance must set it again.
    void Buy(const std::string& line, int times) {
        for (int i = 0; i < times; ++i) {
            SetMoney(100000);
            Button(line + "Button")->ClickButton();
        }
    }

    // The station, panel and base below are plain pointers to objects living in this fixture's
    // world, and are good only as long as it is.
    player_test::PlayerFixture f{false};
    std::filesystem::path tracePath;
    GameObject* station = nullptr;
    UpgradesPanel* panel = nullptr;
    PlayerBase* base = nullptr;
};

// At level 0 a line costs 100 + 50 * 0 = 100, and its label shows the level plus one, hence 1. The
// labels are compared as whole strings, so their differing spaces count. AssistantButton is greyed
// because nobody is for hire, the others because the wallet is empty.
TEST_F(UpgradesPanelTest, AFreshSaveShowsThePricesTheFirstLevelsAndNothingBuyableWithoutMoney) {
    EXPECT_EQ(Label("SpeedCost"), "100");
    EXPECT_EQ(Label("CapacityCost"), "100");
    EXPECT_EQ(Label("DamageCost"), "100");
    EXPECT_EQ(Label("BaseHpCost"), "200") << "700 hit points cost 700 - 500";
    EXPECT_EQ(Label("AssistantCost"), "MAX") << "no assistant to hire on this level";
    EXPECT_EQ(Label("SpeedLevelView"), "速度LVL 1");
    EXPECT_EQ(Label("CapacityLevelView"), "容量 LVL   1");
    EXPECT_EQ(Label("DamageLevelView"), "伤害 LVL 1");
    for (const char* name : {"SpeedButton", "CapacityButton", "DamageButton", "AssistantButton", "BaseHpButton"})
        EXPECT_FALSE(Button(name)->IsInteractable()) << name;
}

// Two purchases take capacity to its last level, 2, which the label shows as 3. Three take speed
// to level 3 of 5, where the next costs 100 + 3 * 50 = 250. With the same full wallet only speed
// may be bought, so it is the maximum and not the money that greys the capacity button.
TEST_F(UpgradesPanelTest, ALineAtItsMaximumReadsMaxAndItsLevelPlusOneAndCannotBeBought) {
    Buy("Capacity", 2);
    Buy("Speed", 3);
    // Buy() left the wallet short by the last price; the exact amount is needed for the balance
    // check after the refused press.
    SetMoney(100000);
    EXPECT_EQ(f.parameters->CapacityLine().Level(), 2);
    EXPECT_EQ(Label("CapacityCost"), "MAX");
    EXPECT_EQ(Label("CapacityLevelView"), "容量 LVL   3");
    EXPECT_FALSE(Button("CapacityButton")->IsInteractable()) << "rich, but at the maximum";
    EXPECT_EQ(Label("SpeedCost"), "250");
    EXPECT_EQ(Label("SpeedLevelView"), "速度LVL 4");
    EXPECT_TRUE(Button("SpeedButton")->IsInteractable());

    Button("CapacityButton")->ClickButton();
    EXPECT_EQ(f.parameters->CapacityLine().Level(), 2) << "a greyed button ignores the press";
    EXPECT_EQ(Wallet(), 100000);
}

// No frame is stepped between the wallet change and the check, so the panel has to update its
// buttons during the change itself. Having bought damage once, the table mixes a line at 150 with
// lines still at 100 and the base at 200.
TEST_F(UpgradesPanelTest, AButtonIsBuyableWithExactlyItsPriceAndNotOneCoinLess) {
    Buy("Damage", 1);  // the damage line now costs 150
    struct Case {
        const char* button;
        int32_t price;
    };
    for (Case c : {Case{"SpeedButton", 100}, Case{"CapacityButton", 100}, Case{"DamageButton", 150},
                   Case{"BaseHpButton", 200}}) {
        SetMoney(c.price);
        EXPECT_TRUE(Button(c.button)->IsInteractable()) << c.button << " at " << c.price;
        SetMoney(c.price - 1);
        EXPECT_FALSE(Button(c.button)->IsInteractable()) << c.button << " at " << c.price - 1;
    }
}

// The line's own event must come before the general one. The purchase leaves 120 - 100 = 20, which
// does not cover the next price of 150, so the button greys again. The traced level is the line's
// own number, 1, while the label shows 2.
TEST_F(UpgradesPanelTest, PressingALineBuysItRaisesTheEventsInOrderAndShowsTheNewLevel) {
    std::vector<std::string> raised;
    panel->OnPressSpeedUpgradeButton.Add(this, [&] { raised.push_back("speed"); });
    panel->OnPressAnyButton.Add(this, [&] { raised.push_back("any"); });
    SetMoney(120);
    Button("SpeedButton")->ClickButton();
    EXPECT_EQ(raised, (std::vector<std::string>{"speed", "any"}));
    // Both listeners write to a local vector, so they are removed before it goes out of scope.
    panel->OnPressSpeedUpgradeButton.Remove(this);
    panel->OnPressAnyButton.Remove(this);
    EXPECT_EQ(Wallet(), 20);
    EXPECT_EQ(f.parameters->SpeedLine().Level(), 1);
    EXPECT_FLOAT_EQ(f.parameters->Speed(), 5.5f);
    EXPECT_EQ(Label("SpeedCost"), "150");
    EXPECT_EQ(Label("SpeedLevelView"), "速度LVL 2");
    EXPECT_FALSE(Button("SpeedButton")->IsInteractable());

    const auto bought = Events("UpgradeBought");
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(bought[0]["line"], "Speed");
    EXPECT_EQ(bought[0]["level"], 1);
}

// Stands in for an assistant: hiring only switches it on.
class HireableStub : public Component, public IUpgradable {
public:
    void SetComponentEnableState(bool isEnabled) override { working = isEnabled; }
    void SetViewEnableState(bool) override {}
    bool working = false;
};

// The row offers one assistant at a time, the first not yet hired: 1000 - 150 leaves 850, then 850
// - 260 leaves 590. The last press, with money left but nobody to hire, must neither cost anything
// nor add a third UpgradeBought event.
TEST_F(UpgradesPanelTest, TwoAssistantsAreOfferedOneAfterTheOtherInOrderThenTheRowReadsMax) {
    AssistantUpgrade* hires[2] = {nullptr, nullptr};
    f.world.scene().Build([&] {
        for (int i = 0; i < 2; ++i) {
            GameObject* obj = f.world.Create("PanelAssistant" + std::to_string(i));
            obj->AddComponent<HireableStub>();
            hires[i] = obj->AddComponent<AssistantUpgrade>();
            hires[i]->SetUpgradeCost(i == 0 ? 150 : 260);
        }
    });
    // The null entry in the middle has to be passed over: after the first hire the row must go
    // straight on to the one costing 260.
    panel->SetAssistantUpgrades({hires[0], nullptr, hires[1]});
    f.world.Step();
    SetMoney(149);
    EXPECT_EQ(Label("AssistantCost"), "150") << "the first in file order";
    EXPECT_FALSE(Button("AssistantButton")->IsInteractable());

    SetMoney(1000);
    Button("AssistantButton")->ClickButton();
    EXPECT_TRUE(hires[0]->IsUnlocked());
    EXPECT_FALSE(hires[1]->IsUnlocked()) << "one press hires one";
    EXPECT_EQ(Wallet(), 850);
    EXPECT_EQ(Label("AssistantCost"), "260") << "the second is offered next";
    EXPECT_TRUE(Button("AssistantButton")->IsInteractable());

    Button("AssistantButton")->ClickButton();
    EXPECT_TRUE(hires[1]->IsUnlocked());
    EXPECT_TRUE(hires[1]->GetComponent<HireableStub>()->working);
    EXPECT_EQ(Wallet(), 590);
    EXPECT_EQ(Label("AssistantCost"), "MAX");
    EXPECT_FALSE(Button("AssistantButton")->IsInteractable());
    Button("AssistantButton")->ClickButton();
    EXPECT_EQ(Wallet(), 590) << "nothing left to hire";
    EXPECT_EQ(Events("UpgradeBought").size(), 2u);
}

// The price is the base's maximum less 500, and each purchase adds 100 to that maximum. So 700
// costs 200 and gives 800, leaving 450 - 200 = 250; 800 costs 300 and gives 900, leaving nothing.
TEST_F(UpgradesPanelTest, TheBasePurchasePaysSavesTheWalletAndRaisesTheBase) {
    SetMoney(450);
    Button("BaseHpButton")->ClickButton();
    EXPECT_EQ(Wallet(), 250);
    EXPECT_EQ(base->SavedMaximum(), 800);
    // The preferences are read straight after the press, with no frame in between, so the new
    // maximum and the reduced wallet must already have been written.
    EXPECT_EQ(f.world.prefs().GetInt("DataValue BaseHP", 0), 800);
    EXPECT_EQ(f.world.prefs().GetInt("DataValue Money", -1), 250) << "the wallet is saved at once";
    EXPECT_EQ(Label("BaseHpCost"), "300");
    EXPECT_FALSE(Button("BaseHpButton")->IsInteractable()) << "250 does not buy the next, at 300";

    SetMoney(299);
    // Only asks for the price and drops the answer; the button must stay greyed at 299, one coin
    // under 300.
    base->HitPointsUpgradeCost();
    EXPECT_FALSE(Button("BaseHpButton")->IsInteractable());
    SetMoney(300);
    EXPECT_TRUE(Button("BaseHpButton")->IsInteractable());
    Button("BaseHpButton")->ClickButton();
    EXPECT_EQ(base->SavedMaximum(), 900);
    EXPECT_EQ(Wallet(), 0);

    const auto bought = Events("UpgradeBought");
    ASSERT_EQ(bought.size(), 2u);
    EXPECT_EQ(bought[0]["line"], "BaseHP");
    EXPECT_EQ(bought[0]["level"], 1);
    EXPECT_EQ(bought[1]["level"], 2);
    std::vector<std::string> funnels;
    for (const auto& e : Events("Funnel")) funnels.push_back(e["name"]);
    // Both purchases carry the same funnel name; it is the level in UpgradeBought that tells them
    // apart.
    EXPECT_EQ(funnels, (std::vector<std::string>{"UpgradeUpgradeBaseHp", "UpgradeUpgradeBaseHp"}));
}

// A purchase reaches the disk when it is made: a game killed a moment later keeps both what was
// bought and what was paid (before, both waited for the next flush and were lost together).
TEST_F(UpgradesPanelTest, EveryPurchaseReachesTheDiskWhenItIsMade) {
    FlushTrackingStore disk;
    // Sends the global preferences to a local store that counts its saves and keeps the saved
    // values apart in `durable`. The last line of the test points them back at the world's own
    // store, which must happen before `disk` goes out of scope.
    PlayerPrefs::SetStore(&disk);
    struct Case {
        const char* button;
        const char* key;
        int32_t saved;
    };
    // Speed comes twice to show that a second purchase overwrites the stored 1 with 2. The prices
    // run 100, 100, 100, 200 and 150, so the 1000 set before each press always covers them.
    for (const Case c :
         {Case{"SpeedButton", "DataValue PlayerSpeed", 1}, Case{"CapacityButton", "DataValue PlayerCapacity", 1},
          Case{"DamageButton", "DataValue PlayerDamage", 1}, Case{"BaseHpButton", "DataValue BaseHP", 800},
          Case{"SpeedButton", "DataValue PlayerSpeed", 2}}) {
        SCOPED_TRACE(c.key);
        SetMoney(1000);
        // Taken after the wallet is filled, so that only the flushes of the press itself are
        // counted.
        const int flushes = disk.saves;
        Button(c.button)->ClickButton();
        EXPECT_EQ(disk.saves, flushes + 1) << "one flush a purchase";
        EXPECT_EQ(disk.durable.GetInt(c.key, -1), c.saved);
        EXPECT_EQ(disk.durable.GetInt("DataValue Money", -1), Wallet()) << "with the wallet that paid";
    }
    // One press raises a pair of lines: speed brings the speed with cargo along, so two presses
    // store 2, and damage brings the fire speed, so one press stores 1.
    EXPECT_EQ(disk.durable.GetInt("DataValue PlayerSpeedWCargo", -1), 2);
    EXPECT_EQ(disk.durable.GetInt("DataValue PlayerFireSpeed", -1), 1);
    // A refused purchase writes nothing.
    SetMoney(0);
    const int flushes = disk.saves;
    Button("SpeedButton")->ClickButton();
    EXPECT_EQ(disk.saves, flushes);
    PlayerPrefs::SetStore(&f.world.prefs());
}

// The station stands at x = 10, so moving the character there and back to the origin enters and
// leaves its zone; the tenth of a second after each move gives the zone time to notice. Leaving
// and the close button each raise OnClosePanel once, so the count goes to 1 and then to 2.
TEST_F(UpgradesPanelTest, StandingOnThePadOpensTheWindowLeavingOrTheCloseButtonShutsIt) {
    int closed = 0;
    panel->OnClosePanel.Add(this, [&] { ++closed; });
    EXPECT_FALSE(Window()->activeSelf());
    f.character->transform().SetPosition({10, 0, 0});
    f.world.StepSeconds(0.1f);
    EXPECT_TRUE(Window()->activeSelf());
    EXPECT_TRUE(panel->IsWindowOpen());

    f.character->transform().SetPosition({0, 0, 0});
    f.world.StepSeconds(0.1f);
    EXPECT_FALSE(Window()->activeSelf());
    EXPECT_EQ(closed, 1);

    f.character->transform().SetPosition({10, 0, 0});
    f.world.StepSeconds(0.1f);
    ASSERT_TRUE(Window()->activeSelf()) << "opens again on the next entry";
    // The character still stands on the pad here, so the zone sees no new entry and the window has
    // to stay shut through the next 0.3 s.
    Button("CloseButton")->ClickButton();
    EXPECT_FALSE(Window()->activeSelf());
    EXPECT_EQ(closed, 2);
    f.world.StepSeconds(0.3f);
    EXPECT_FALSE(Window()->activeSelf()) << "standing on does not open it again";

    // The count dies with this test; the zone's exit at the teardown must not reach it.
    panel->OnClosePanel.Remove(this);
    // Two entries opened the window, so two events are expected; closing it adds none.
    const auto shown = Events("WindowShown");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]["name"], StationTemplate::kWindowName);
}

// The character walks onto the pad while the zone is off, so that entry must be lost and the
// window must stay shut.
TEST_F(UpgradesPanelTest, TheTutorialsDisableHidesTheMarkerAndIgnoresTheCharacterUntilEnable) {
    GameObject* marker = &station->transform().Find("UpgradeTriggerCanvas")->gameObject();
    panel->Disable();
    EXPECT_FALSE(marker->activeSelf());
    f.character->transform().SetPosition({10, 0, 0});
    f.world.StepSeconds(0.2f);
    EXPECT_FALSE(Window()->activeSelf());

    // Still standing there: enabling frees the zone; the next entry opens.
    panel->Enable();
    EXPECT_TRUE(marker->activeSelf());
    // Stepping off first makes the next move a fresh entry, which is what opens the window once
    // the zone is back on.
    f.character->transform().SetPosition({0, 0, 0});
    f.world.StepSeconds(0.1f);
    f.character->transform().SetPosition({10, 0, 0});
    f.world.StepSeconds(0.1f);
    EXPECT_TRUE(Window()->activeSelf());
}

/// Records the levels each refresh was given.
class SpyPanel : public Component, public IUpgradesPanel {
public:
    void RefreshPanel(const Upgrade& speed, const Upgrade& capacity, const Upgrade& damage) override {
        speedLevels.push_back(speed.Level());
        capacityLevels.push_back(capacity.Level());
        damageLevels.push_back(damage.Level());
    }
    std::vector<int> speedLevels, capacityLevels, damageLevels;
};

// A purchase changes two things one after the other. Paying changes the wallet, which refreshes
// the panel while the level is still 0; then the level rises and refreshes it again with 1. That
// makes {0, 1} for one press, and swapping payment and level would change the recorded sequence.
TEST(UpgradesPanelRefreshTest, ALinePurchaseRefreshesTwiceFirstWithTheOldLevelOtherKindsNever) {
    player_test::PlayerFixture f(false);
    SpyPanel* spy = nullptr;
    f.world.scene().Build([&] { spy = f.world.Create("Spy")->AddComponent<SpyPanel>(); });
    f.parameters->SetPanel(spy);
    EXPECT_EQ(spy->speedLevels, std::vector<int>{0}) << "refreshed on hooking in";

    SetMoney(500);
    // Cleared after SetMoney, because a change of money refreshes the panel by itself and would
    // add an entry.
    spy->speedLevels.clear();
    spy->OnPressSpeedUpgradeButton.Raise();
    EXPECT_EQ(spy->speedLevels, (std::vector<int>{0, 1})) << "the payment's refresh, then the new level's";
    spy->damageLevels.clear();
    spy->OnPressDamageUpgradeButton.Raise();
    EXPECT_EQ(spy->damageLevels, (std::vector<int>{0, 1}));

    spy->speedLevels.clear();
    ResourceHandler::AddResource(ResourceType::Resource2, 10, false);
    EXPECT_TRUE(spy->speedLevels.empty()) << "another kind of the wallet";
    spy->OnPressCapacityUpgradeButton.Raise();
    EXPECT_EQ(spy->capacityLevels.back(), 1);

    // Short of money: the press buys nothing and refreshes nothing.
    SetMoney(0);
    spy->speedLevels.clear();
    spy->OnPressSpeedUpgradeButton.Raise();
    EXPECT_TRUE(spy->speedLevels.empty());
    EXPECT_EQ(f.parameters->SpeedLine().Level(), 1);

    // Switched off, it stops listening; back on, it hears each event once.
    f.parameters->SetEnabled(false);
    // The wallet changes while the parameters are off; clearing the list afterwards leaves only
    // what the press itself would cause.
    SetMoney(1000);
    spy->speedLevels.clear();
    spy->OnPressSpeedUpgradeButton.Raise();
    EXPECT_TRUE(spy->speedLevels.empty());
    f.parameters->SetEnabled(true);
    // Forgets anything the switching on reported. Exactly two entries for the next press, {1, 2},
    // show that the events were not hooked up twice.
    spy->speedLevels.clear();
    spy->OnPressSpeedUpgradeButton.Raise();
    EXPECT_EQ(spy->speedLevels, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace sf
