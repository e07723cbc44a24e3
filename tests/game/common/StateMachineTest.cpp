// The state machine: which transition wins, when states are entered, left and ticked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/StateMachine.h"

namespace sf {
namespace {

// Each state writes "<name>.<call>" into a shared log, so a test can read the exact order.
class LoggedState : public IState {
public:
    LoggedState(std::string name, std::vector<std::string>& log) : _name(std::move(name)), _log(log) {}
    void Tick() override { _log.push_back(_name + ".Tick"); }
    void OnEnter() override { _log.push_back(_name + ".Enter"); }
    void OnExit() override { _log.push_back(_name + ".Exit"); }

private:
    std::string _name;
    // Held by reference, so the log must outlive every state that writes to it.
    std::vector<std::string>& _log;
};

// Transitions are keyed by class, so every role in a test gets its own class.
class Idle final : public LoggedState {
    using LoggedState::LoggedState;
};
class Walk final : public LoggedState {
    using LoggedState::LoggedState;
};
class Attack final : public LoggedState {
    using LoggedState::LoggedState;
};
class Death final : public LoggedState {
    using LoggedState::LoggedState;
};

using Trace = std::vector<std::string>;

class StateMachineTest : public ::testing::Test {
protected:
    // A condition that counts its calls and answers what the flag says.
    struct Guard {
        bool value = false;
        int calls = 0;
        std::function<bool()> Fn() {
            // The function points back at this guard, so a flag changed after registration is seen
            // at the next check. The guard must therefore stay in place for as long as the machine
            // may call it.
            return [this] {
                ++calls;
                return value;
            };
        }
    };

    // Declared before the states because they bind to it on construction, and members are built in
    // order of declaration.
    Trace log;
    Idle idle{"Idle", log};
    Walk walk{"Walk", log};
    Attack attack{"Attack", log};
    Death death{"Death", log};
    StateMachine machine;
};

TEST_F(StateMachineTest, TakingATransitionExitsEntersAndTicksTheNewStateInOneTick) {
    Guard go;
    machine.AddTransition(idle, walk, go.Fn());
    machine.SetState(idle);
    machine.Tick();
    go.value = true;
    // The first tick found the condition false and only ticked Idle. This one switches and ticks
    // Walk without waiting for another call.
    machine.Tick();
    EXPECT_EQ(log, (Trace{"Idle.Enter", "Idle.Tick", "Idle.Exit", "Walk.Enter", "Walk.Tick"}));
}

TEST_F(StateMachineTest, AnyTransitionIntoTheCurrentStateKeepsItTickingAndHidesItsOwnTransitions) {
    Guard dead{true};
    Guard revive{true};
    machine.AddAnyTransition(death, dead.Fn());
    machine.AddTransition(death, idle, revive.Fn());
    machine.SetState(idle);
    for (int i = 0; i < 3; ++i) machine.Tick();
    EXPECT_EQ(log, (Trace{"Idle.Enter", "Idle.Exit", "Death.Enter", "Death.Tick", "Death.Tick", "Death.Tick"}));
    // The any-transition is still evaluated on every tick, even with Death current. Being true it
    // ends the search, so Death's own transition is never asked, yet the state is not entered
    // again.
    EXPECT_EQ(dead.calls, 3);
    EXPECT_EQ(revive.calls, 0);
}

TEST_F(StateMachineTest, OwnTransitionToTheSameObjectNeitherExitsNorEnters) {
    Guard always{true};
    machine.AddTransition(idle, idle, always.Fn());
    machine.SetState(idle);
    machine.Tick();
    // Setting the current object again from outside is a no-op as well: the log keeps its single
    // Enter.
    machine.SetState(idle);
    machine.Tick();
    EXPECT_EQ(log, (Trace{"Idle.Enter", "Idle.Tick", "Idle.Tick"}));
    EXPECT_EQ(always.calls, 2);
}

TEST_F(StateMachineTest, BeforeAnyStateOnlyAnyTransitionsAreCheckedAndNothingTicks) {
    Guard own{true};
    Guard spawned;
    machine.AddTransition(idle, attack, own.Fn());
    machine.AddAnyTransition(walk, spawned.Fn());
    machine.Tick();
    machine.Tick();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(spawned.calls, 2);
    // Idle was never set, so its list is not consulted even though its condition is true.
    EXPECT_EQ(own.calls, 0);

    spawned.value = true;
    machine.Tick();
    EXPECT_EQ(log, (Trace{"Walk.Enter", "Walk.Tick"}));
}

TEST_F(StateMachineTest, TheEarliestTrueConditionWinsAndLaterOnesAreNotCalled) {
    struct Case {
        const char* name;
        bool anyTrue;
        const char* expectedEnter;
        int ownFirstCalls;
    };
    const Case cases[] = {
        {"own list, first added wins", false, "Walk.Enter", 1},
        {"any-transition beats the own list", true, "Death.Enter", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own log, states and machine, since transitions added to the shared
        // machine would carry over into the next case.
        Trace caseLog;
        Idle i{"Idle", caseLog};
        Walk w{"Walk", caseLog};
        Attack a{"Attack", caseLog};
        Death d{"Death", caseLog};
        Guard any{c.anyTrue}, first{true}, second{true};
        StateMachine m;
        m.AddAnyTransition(d, any.Fn());
        m.AddTransition(i, w, first.Fn());
        m.AddTransition(i, a, second.Fn());
        m.SetState(i);
        m.Tick();
        ASSERT_EQ(caseLog.size(), 4u);
        // The log reads Idle.Enter, Idle.Exit, the winner's Enter, the winner's Tick, so index 2
        // names the state that won.
        EXPECT_EQ(caseLog[2], c.expectedEnter);
        EXPECT_EQ(first.calls, c.ownFirstCalls);
        EXPECT_EQ(second.calls, 0);
    }
}

TEST_F(StateMachineTest, AStateWithoutTransitionsStaysUntilAnAnyTransitionOrAnOutsideSetState) {
    Guard start{true};
    Guard attacked;
    machine.AddTransition(idle, walk, start.Fn());
    machine.AddAnyTransition(attack, attacked.Fn());
    machine.SetState(idle);
    for (int i = 0; i < 4; ++i) machine.Tick();
    // The first of the four ticks already switches to Walk, so Walk ticks four times.
    EXPECT_EQ(log,
              (Trace{"Idle.Enter", "Idle.Exit", "Walk.Enter", "Walk.Tick", "Walk.Tick", "Walk.Tick", "Walk.Tick"}));

    log.clear();
    machine.SetState(idle);  // from outside
    // SetState exits and enters but does not tick; the new state's first Tick waits for the
    // machine's next one.
    EXPECT_EQ(log, (Trace{"Walk.Exit", "Idle.Enter"}));

    log.clear();
    attacked.value = true;
    machine.Tick();
    EXPECT_EQ(log, (Trace{"Idle.Exit", "Attack.Enter", "Attack.Tick"}));
}

TEST_F(StateMachineTest, TransitionsBelongToTheStateClassNotTheObject) {
    Walk otherWalk{"OtherWalk", log};
    Guard go{true};
    // Registered with one Walk object and triggered by another of the same class.
    machine.AddTransition(walk, attack, go.Fn());
    machine.SetState(otherWalk);
    machine.Tick();
    EXPECT_EQ(log, (Trace{"OtherWalk.Enter", "OtherWalk.Exit", "Attack.Enter", "Attack.Tick"}));
}

TEST_F(StateMachineTest, TheOutgoingListIsLookedUpOnEntry) {
    Guard never;
    Guard go{true};
    // Walk has a list when entered: a transition appended to it later is seen at once.
    machine.AddTransition(walk, idle, never.Fn());
    machine.SetState(walk);
    machine.AddTransition(walk, attack, go.Fn());
    machine.Tick();
    EXPECT_EQ(log.back(), "Attack.Tick");

    // Attack had no list when entered: a transition added now waits for the next entry.
    log.clear();
    Guard leave{true};
    machine.AddTransition(attack, death, leave.Fn());
    machine.Tick();
    // The condition is true but was never called, because the machine still holds the empty result
    // of the lookup made when Attack was entered.
    EXPECT_EQ(log, Trace{"Attack.Tick"});
    EXPECT_EQ(leave.calls, 0);

    // Goes through Idle because setting Attack while it is current would not enter it again, and
    // the list would not be looked up anew.
    machine.SetState(idle);
    machine.SetState(attack);
    log.clear();
    machine.Tick();
    EXPECT_EQ(log, (Trace{"Attack.Exit", "Death.Enter", "Death.Tick"}));
}

}  // namespace
}  // namespace sf
