/*
 * Shows and hides a gun by switching its whole object, and gives the point its bullets start from.
 */
#include "game/player/GunView.h"

#include "engine/core/GameObject.h"

namespace sf {

Transform& GunView::MuzzleTransform() const { return _muzzleTransform ? *_muzzleTransform : transform(); }

void GunView::Show() { gameObject().SetActive(true); }

void GunView::Hide() { gameObject().SetActive(false); }

}  // namespace sf
