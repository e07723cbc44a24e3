/*
 * Keeps a cannon's bullet count on the screen canvas, driven by the cannon's events for what it
 * shows and by the camera for where it stands. Init ties a bubble to a cannon, RefreshView picks
 * the look and decides whether Place pins the bubble, and ReturnToPool cuts the ties again.
 * Enabling and disabling handle only the camera event and the ScreenBubbles entry, so a pooled
 * bubble can be enabled before it has a cannon.
 */
#include "game/cannons/BulletCountBubble.h"

#include <charconv>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/cannons/Cannon.h"
#include "game/common/Helper.h"
#include "game/common/ScreenPin.h"
#include "game/ui/ResourceView.h"
#include "game/ui/ScreenBubbles.h"

namespace sf {

void BulletCountBubble::Init(Cannon* cannon) {
    SF_ASSERT(cannon && cannon->Settings(), "a bullet-count bubble attached to no initialised cannon");
    _cannon = cannon;
    _target = &cannon->transform();
    // Read before the first RefreshView, which measures the count against it.
    _maxAmount = cannon->Settings()->BulletsCount;
    RefreshView(_maxAmount);

    _onBulletAmountChanged = cannon->OnBulletAmountChanged.Add(this, &BulletCountBubble::RefreshView);
    _onCannonDisable = cannon->OnCannonDisable.Add(this, &BulletCountBubble::ReturnToPool);
    _onCannonPack = cannon->OnCannonPack.Add(this, &BulletCountBubble::Hide);
    _onCannonUnpack = cannon->OnCannonUnpack.Add(this, &BulletCountBubble::Show);

    // The pinning bounds are worked out once here, from the size of the visible part, and Place
    // uses them as they stand.
    _bounds = ScreenPin::Bounds(transform(), _bubbleTransform, kSideShare);
    // The wallet's counters at the top left draw above the level's canvas: pinned there, the
    // low look would be hidden under them.
    Rect counters;
    if (ResourceView* view = ResourceView::Instance(); view && view->CountersScreenRect(counters)) {
        const float scale = ScreenPin::CanvasScale(transform());
        const Vec2 size = _bubbleTransform ? _bubbleTransform->sizeDelta() * scale : Vec2{};
        // Sizes and the gap are in reference units and the bounds in pixels, hence the scale: at a
        // scale of 2 the gap of 16 becomes 32 pixels.
        ScreenPin::KeepBelow(_bounds, counters, size.x, size.y, kCountersGap * scale);
    }
    // The visible part is known by now: sign up again with it.
    if (IsActiveAndEnabled())
        ScreenBubbles::Of(scene()).AddScreen(this, &transform(), _bubbleTransform, ScreenBubbles::kBulletCount);
    // Placed at once, so a reused bubble does not wait at its last cannon's position for the next
    // camera event.
    Place();
}

void BulletCountBubble::RefreshView(int bulletsCount) {
    if (_countViewText) {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, bulletsCount).ptr;
        // to_chars writes no terminator, so the length goes along. Sixteen characters hold any
        // 32-bit int with its sign.
        _countViewText->SetText({digits, static_cast<size_t>(end - digits)});
    }
    // Fewer than a fifth of the reference maximum, in whole numbers: 10 is low at 1 and 0.
    if (static_cast<int64_t>(bulletsCount) * kLowShareDivisor < _maxAmount) {
        _showOnScreenEdge = true;
        SetLowLook(true);
        _enoughBullets = false;
    } else {
        // With a maximum of 10, a count of 2 gives 10 < 10, which is false, so the normal look
        // stays. The flag starts false and is cleared by the low look, so the first sufficient
        // count after either one restores the normal parts.
        if (!_enoughBullets) {
            _enoughBullets = true;
            SetLowLook(false);
        }
        _showOnScreenEdge = false;
    }
    // A bubble hidden by packing stays hidden when its count changes; only Show brings it back.
    if (_isShown) Show();
}

void BulletCountBubble::SetLowLook(bool low) {
    if (_bulletIcon) _bulletIcon->SetEnabled(!low);
    if (_bulletIconNoBullets) _bulletIconNoBullets->SetEnabled(low);
    if (_backGroundNoBullets) _backGroundNoBullets->SetEnabled(low);
}

void BulletCountBubble::Show() {
    _isShown = true;
    if (_bubbleTransform) _bubbleTransform->gameObject().SetActive(true);
}

void BulletCountBubble::Hide() {
    _isShown = false;
    if (_bubbleTransform) _bubbleTransform->gameObject().SetActive(false);
}

// Disconnects before handing itself back, so the old cannon's events cannot reach a bubble that is
// idle or already serves another cannon. Without a return action it only detaches.
void BulletCountBubble::ReturnToPool() {
    _onBulletAmountChanged.Disconnect();
    _onCannonDisable.Disconnect();
    _onCannonPack.Disconnect();
    _onCannonUnpack.Disconnect();
    if (_returnToPool) _returnToPool(this);
}

float BulletCountBubble::IndicatorAngle() const {
    if (!_backGroundNoBullets) return 0;
    const float z = _backGroundNoBullets->transform().localEulerAngles().z;
    // Brings the upper half of the turn to negative values: 270 becomes -90, while 180 stays 180.
    return z > 180.0f ? z - 360.0f : z;
}

void BulletCountBubble::OnEnable() {
    // Where there is no such event the connection stays empty, and LateUpdate takes over the
    // placing.
    if (Event<>* placed = Helper::CameraPlaced(scene())) _cameraPlaced = placed->Add(this, &BulletCountBubble::Place);
    ScreenBubbles::Of(scene()).AddScreen(this, &transform(), _bubbleTransform, ScreenBubbles::kBulletCount);
}

void BulletCountBubble::OnDisable() {
    _cameraPlaced.Disconnect();
    ScreenBubbles::RemoveFrom(scene(), this);
}

void BulletCountBubble::LateUpdate() {
    // Placed before the camera moves, it would trail the view by a frame.
    if (!_cameraPlaced.Connected()) Place();
}

void BulletCountBubble::Place() {
    Transform* target = _target.Get();
    Camera* camera = Helper::Camera();
    // Without a cannon or a camera the bubble keeps its last position.
    if (!target || !camera) return;

    _inScreenPosition = ScreenPin::ToScreen(*camera, target->position() + _offset);
    if (_showOnScreenEdge) {
        _inScreenPosition = ScreenPin::Pin(_inScreenPosition, _offset.y, _bounds);
        // The indicator follows where the bubble stood before this move.
        const float angle = ScreenPin::EdgeAngle(transform().position(), _bounds, 0);
        if (_backGroundNoBullets) _backGroundNoBullets->transform().SetLocalEulerAngles({0, 0, angle});
    }
    // Moves the root, also while the visible part is hidden, so the bubble is already in place
    // when shown again.
    transform().SetPosition(_inScreenPosition);
}

}  // namespace sf
