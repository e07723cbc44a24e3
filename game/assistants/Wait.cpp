/*
 * Refills the assistant's shared Timer on entry and drains it by frame time.
 */
#include "game/assistants/Wait.h"

#include "engine/core/Time.h"
#include "game/assistants/Assistant.h"

namespace sf {

void Wait::OnEnter() { _assistant.Timer = _timer; }

void Wait::Tick() { _assistant.Timer -= Time::deltaTime(); }

}  // namespace sf
