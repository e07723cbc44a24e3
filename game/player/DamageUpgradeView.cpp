#include "game/player/DamageUpgradeView.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "game/player/GunView.h"

namespace sf {

void DamageUpgradeView::SetGunViews(std::vector<GunView*> gunViews) {
    _gunViews = std::move(gunViews);
    _current = _gunViews.empty() ? nullptr : _gunViews.front();
}

void DamageUpgradeView::SetLevel(int damageLevel) {
    if (damageLevel < 0 || damageLevel >= static_cast<int>(_gunViews.size())) return;
    GunView* next = _gunViews[static_cast<size_t>(damageLevel)];
    // Bought while the gun is out: the new model takes the old one's place in the hand, so the
    // gun later puts away the model it shows.
    if (_current && next && next != _current && _current->gameObject().activeSelf()) {
        _current->Hide();
        next->Show();
    }
    _current = next;
}

}  // namespace sf
