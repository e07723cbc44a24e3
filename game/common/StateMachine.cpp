/*
 * Keeps one current state and switches it when a guard holds. Tick asks GetTransition for the
 * first match, SetState swaps the state together with its cached transition list, and whichever
 * state is then current gets ticked. States are held as plain pointers, so their owner must keep
 * them alive while the machine can reach them.
 */
#include "game/common/StateMachine.h"

#include <typeinfo>
#include <utility>

namespace sf {

const StateMachine::TransitionList StateMachine::EmptyTransitions;

StateMachine::StateMachine() : _currentTransitions(&EmptyTransitions) {}

void StateMachine::Tick() {
    if (const Transition* t = GetTransition()) SetState(t->To());
    if (_currentState) _currentState->Tick();
}

void StateMachine::SetState(IState& state) {
    if (&state == _currentState) return;
    if (_currentState) _currentState->OnExit();
    _currentState = &state;
    // typeid on the reference gives the object's runtime class, so two state objects of one class
    // share a list.
    auto found = _transitions.find(std::type_index(typeid(state)));
    _currentTransitions = found != _transitions.end() ? &found->second : &EmptyTransitions;
    // Runs last, so a SetState call made from inside OnEnter already finds the new state and its
    // list in place.
    state.OnEnter();
}

void StateMachine::AddTransition(IState& from, IState& to, std::function<bool()> predicate) {
    _transitions[std::type_index(typeid(from))].emplace_back(to, std::move(predicate));
}

void StateMachine::AddAnyTransition(IState& state, std::function<bool()> predicate) {
    _anyTransitions.emplace_back(state, std::move(predicate));
}

const StateMachine::Transition* StateMachine::GetTransition() const {
    // By index: a condition may add transitions, which can move the list's storage.
    for (std::size_t i = 0; i < _anyTransitions.size(); ++i)
        if (_anyTransitions[i].Condition()()) return &_anyTransitions[i];
    const TransitionList& current = *_currentTransitions;
    for (std::size_t i = 0; i < current.size(); ++i)
        if (current[i].Condition()()) return &current[i];
    return nullptr;
}

}  // namespace sf
