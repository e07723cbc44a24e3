// Picks the character's gun model for its damage level; the gun shows and hides the one picked,
// and a level bought while it is shown swaps the model in the hand.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "game/upgrades/IGunModelSwitch.h"

namespace sf {

class GunView;

class DamageUpgradeView : public Component, public IGunModelSwitch {
public:
    /// The model for this damage level; a level without a model keeps the current one. A model
    /// shown at the time (the gun is out) is swapped for the new one.
    void SetLevel(int damageLevel) override;
    /// The gun model in use; nullptr while there are no models.
    GunView* Current() const { return _current; }

    // Authored: entry i for damage level i, models of the character's own tree. The first is
    // current until a level is set.
    void SetGunViews(std::vector<GunView*> gunViews);
    const std::vector<GunView*>& GunViews() const { return _gunViews; }

private:
    std::vector<GunView*> _gunViews;
    GunView* _current = nullptr;
};

}  // namespace sf
