/*
 * Keeps the gun models and a pointer to the current one; setting a new list goes back to its first
 * entry.
 */
#include "game/player/DamageUpgradeView.h"

#include <utility>

namespace sf {

void DamageUpgradeView::SetGunViews(std::vector<GunView*> gunViews) {
    _gunViews = std::move(gunViews);
    _current = _gunViews.empty() ? nullptr : _gunViews.front();
}

void DamageUpgradeView::SetLevel(int damageLevel) {
    // With three models, levels 0 to 2 switch and level 3 changes nothing.
    if (damageLevel >= 0 && damageLevel < static_cast<int>(_gunViews.size()))
        _current = _gunViews[static_cast<size_t>(damageLevel)];
}

}  // namespace sf
