/*
 * Refills the shared Timer on entry and drains it each tick until the assistant times out.
 */
#include "game/assistants/WaitNearCannon.h"

#include "engine/core/Time.h"
#include "game/assistants/Assistant.h"

namespace sf {

void WaitNearCannon::OnEnter() { _assistant.Timer = _timer; }

void WaitNearCannon::Tick() { _assistant.Timer -= Time::deltaTime(); }

}  // namespace sf
