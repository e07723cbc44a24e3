// The small finite-state machine of enemies and assistants: guarded transitions per state class,
// any-state transitions that win over them, and one Tick per frame from the owner.
#pragma once

#include <functional>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/common/IState.h"

namespace sf {

class StateMachine {
public:
    StateMachine();
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    /// Takes the first transition whose condition holds, then ticks the (possibly new) state.
    void Tick();
    /// Switching to the current state object does nothing: no OnExit, no OnEnter.
    void SetState(IState& state);
    /// Outgoing transitions are keyed by the class of `from`, not by the object.
    void AddTransition(IState& from, IState& to, std::function<bool()> predicate);
    /// Checked in every state, before the current state's own transitions.
    void AddAnyTransition(IState& state, std::function<bool()> predicate);
    /// The state entered last; nullptr before the first SetState.
    const IState* CurrentState() const { return _currentState; }

private:
    class Transition {
    public:
        Transition(IState& to, std::function<bool()> condition) : _condition(std::move(condition)), _to(&to) {}
        const std::function<bool()>& Condition() const { return _condition; }
        IState& To() const { return *_to; }

    private:
        std::function<bool()> _condition;
        IState* _to;
    };
    using TransitionList = std::vector<Transition>;

    /// The transition to take this tick, or nullptr.
    const Transition* GetTransition() const;

    IState* _currentState = nullptr;
    // Node-based map: a list keeps its address while other classes are added, so
    // _currentTransitions can point into it and sees later additions at once.
    std::unordered_map<std::type_index, TransitionList> _transitions;
    const TransitionList* _currentTransitions;
    TransitionList _anyTransitions;

    /// Shared by every state class without outgoing transitions. Never added to.
    static const TransitionList EmptyTransitions;
};

}  // namespace sf
