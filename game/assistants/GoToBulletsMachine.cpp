/*
 * Aims the assistant at the bullet machine's standing point before the agent reads that target,
 * and disables the agent on leaving.
 */
#include "game/assistants/GoToBulletsMachine.h"

#include "engine/nav/NavAgent.h"
#include "game/assistants/Assistant.h"

namespace sf {

void GoToBulletsMachine::OnEnter() {
    _assistant.SetTargetToBulletMachine();
    if (!_agent) return;
    _agent->SetEnabled(true);
    _agent->SetDestination(_assistant.CurrentTarget);
}

void GoToBulletsMachine::OnExit() {
    if (_agent) _agent->SetEnabled(false);
}

}  // namespace sf
