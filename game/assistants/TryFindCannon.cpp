/*
 * Searches once per entry; another search needs the state entered again.
 */
#include "game/assistants/TryFindCannon.h"

#include "game/assistants/Assistant.h"

namespace sf {

void TryFindCannon::OnEnter() { _assistant.TryFindCannons(); }

}  // namespace sf
