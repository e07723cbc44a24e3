/*
 * Asks the enemy to decide once per entry; ticking does nothing.
 */
#include "game/enemies/SelectAction.h"

#include "game/enemies/Enemy.h"

namespace sf {

void SelectAction::OnEnter() { _enemy.SelectAction(); }

}  // namespace sf
