// Levels a deployed cannon up by merging and hands it out for a pick-up. Beside the Cannon on its
// object, it holds the settings and the view of every level, and the zone in which the character
// finds the cannon; the zone is on only while the cannon is deployed.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ScopedConnection.h"

namespace sf {

class Cannon;
class CannonView;
class Collider;
class ParticleEffect;
struct CannonSettings;

class CannonUpgrader : public Component {
public:
    /// The cannon's current level (its settings' Level).
    int Level() const;
    /// The next level exists: its settings are in the list (found by their Level value) and it
    /// has a view. A cannon at the highest level is never offered for merging.
    bool CanBeUpgraded() const;
    /// Raises the cannon one level: the first entry of the list, in list order, whose Level is
    /// one above the current one becomes the cannon's settings (bullets and view kept). False,
    /// and nothing changes, when there is no next level.
    bool UpgradeSettings();
    void AddBullets(int bulletsCount);
    /// After a merge has reached the cannon: the poof, and the view of the current level (shown
    /// open) becomes the only one switched on and the one the cannon fires through.
    void UpgradeView();
    /// Switches the cannon's colliders and this zone off and hands the cannon out.
    Cannon* PickUpCannon();
    void EnableCircle();
    void DisableCircle();

    /// The first entry of the list, in list order, with that Level; null when there is none.
    const CannonSettings* FindLevelSettings(int level) const;
    /// The view of `level` (entry level - 1); null when there is none.
    CannonView* ViewOfLevel(int level) const;
    /// Is `collider` this upgrader's zone (and not the cannon's range or body)?
    bool IsZone(const Collider& collider) const { return &collider == _trigger; }
    Cannon* GetCannon() const { return _cannon; }

    // Authored: the cannon and the parts of its tree; the level list comes from the content.
    void SetCannon(Cannon* cannon) { _cannon = cannon; }
    /// The settings of every level, in any order; levels are told apart by their Level value.
    void SetCannonSettingsList(std::vector<const CannonSettings*> list) { _cannonSettingsList = std::move(list); }
    /// One view per level in level order: entry i shows level i + 1.
    void SetViews(std::vector<CannonView*> views) { _views = std::move(views); }
    /// The zone in which the character finds this cannon.
    void SetTrigger(Collider* trigger) { _trigger = trigger; }
    /// Played when a merge completes; may be absent.
    void SetPoof(ParticleEffect* poof) { _poof = poof; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void UnpackUpgrader();

    Cannon* _cannon = nullptr;                               ///< on this object
    std::vector<const CannonSettings*> _cannonSettingsList;  ///< content assets, live all run
    std::vector<CannonView*> _views;                         ///< children of the cannon
    Collider* _trigger = nullptr;                            ///< in the cannon's own tree
    ParticleEffect* _poof = nullptr;                         ///< in the cannon's own tree
    ScopedConnection _onCannonUnpack;
};

}  // namespace sf
