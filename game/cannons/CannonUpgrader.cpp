/*
 * Raises a cannon's level in two separate steps: UpgradeSettings swaps the settings the cannon
 * uses, and UpgradeView shows the model that matches them. Both work from the level read out of
 * the cannon itself, so the settings must change before the view does. The zone collider is off on
 * enable, goes on when the cannon signals its unpacking, and goes off again at pick-up.
 */
#include "game/cannons/CannonUpgrader.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/physics/Collider.h"
#include "game/cannons/Cannon.h"
#include "game/cannons/CannonSettings.h"
#include "game/cannons/CannonView.h"

namespace sf {

// Without a cannon the level is 0, which lies below the first real level, so CanBeUpgraded refuses
// it.
int CannonUpgrader::Level() const { return _cannon ? _cannon->CannonLevel() : 0; }

const CannonSettings* CannonUpgrader::FindLevelSettings(int level) const {
    for (const CannonSettings* settings : _cannonSettingsList)
        if (settings && settings->Level == level) return settings;
    return nullptr;
}

CannonView* CannonUpgrader::ViewOfLevel(int level) const {
    if (level < 1 || level > static_cast<int>(_views.size())) return nullptr;
    return _views[static_cast<size_t>(level - 1)];
}

bool CannonUpgrader::CanBeUpgraded() const {
    // With levels running from 1 without gaps this is "below the highest level"; a list with a
    // gap stops at the gap instead of handing the cannon no settings.
    const int next = Level() + 1;
    return Level() > 0 && FindLevelSettings(next) && ViewOfLevel(next);
}

bool CannonUpgrader::UpgradeSettings() {
    if (!CanBeUpgraded()) return false;
    // CanBeUpgraded has just found an entry for this level, so the cannon is not handed null here.
    _cannon->InitSettings(FindLevelSettings(Level() + 1));
    return true;
}

void CannonUpgrader::AddBullets(int bulletsCount) {
    SF_ASSERT(_cannon, "a cannon upgrader without its cannon");
    _cannon->AddBullets(bulletsCount);
}

void CannonUpgrader::UpgradeView() {
    if (_poof) _poof->Play();
    // After UpgradeSettings has taken the cannon from 1 to 2, Level() gives 2 and this picks
    // _views[1].
    CannonView* view = ViewOfLevel(Level());
    SF_ASSERT(view, "a cannon upgrader without a view for its cannon's level");
    for (CannonView* v : _views)
        if (v) v->gameObject().SetActive(false);
    view->gameObject().SetActive(true);
    _cannon->InitCannonView(view);
}

Cannon* CannonUpgrader::PickUpCannon() {
    SF_ASSERT(_cannon, "a cannon upgrader without its cannon");
    _cannon->DisableTrigger();
    if (_trigger) _trigger->SetEnabled(false);
    return _cannon;
}

void CannonUpgrader::EnableCircle() {
    if (_cannon) _cannon->DrawCircle();
}

void CannonUpgrader::DisableCircle() {
    if (_cannon) _cannon->HideCircle();
}

void CannonUpgrader::OnEnable() {
    // The zone exists only while the cannon stands deployed.
    if (_trigger) _trigger->SetEnabled(false);
    // The connection is kept so that OnDisable can end it; enabling again makes a new one.
    if (_cannon) _onCannonUnpack = _cannon->OnCannonUnpack.Add(this, &CannonUpgrader::UnpackUpgrader);
}

void CannonUpgrader::OnDisable() { _onCannonUnpack.Disconnect(); }

void CannonUpgrader::UnpackUpgrader() {
    if (_trigger) _trigger->SetEnabled(true);
}

}  // namespace sf
