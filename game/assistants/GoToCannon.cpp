/*
 * Sends the agent to the target the cannon search has already stored, and disables it on leaving.
 */
#include "game/assistants/GoToCannon.h"

#include "engine/nav/NavAgent.h"
#include "game/assistants/Assistant.h"

namespace sf {

void GoToCannon::OnEnter() {
    if (!_agent) return;
    _agent->SetEnabled(true);
    _agent->SetDestination(_assistant.CurrentTarget);
}

void GoToCannon::OnExit() {
    if (_agent) _agent->SetEnabled(false);
}

}  // namespace sf
