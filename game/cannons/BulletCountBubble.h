// The bullet count over a cannon, on the screen canvas. When the cannon runs low it switches
// to a warning look and stays pinned inside the screen, its indicator turned towards the edge
// the cannon lies beyond. Bubbles come from a BubblesPool; the cannon machine attaches one to
// every cannon it makes.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/ScopedConnection.h"
#include "game/common/IPoolable.h"
#include "game/common/ScreenPin.h"

namespace sf {

class Cannon;
class Image;
class RectTransform;
class Text;
class Transform;

class BulletCountBubble : public Component, public IPoolable<BulletCountBubble> {
public:
    /// Below this share of the reference maximum the bubble shows its low look.
    static constexpr int kLowShareDivisor = 5;
    /// Margins on the left and right, as a share of the visible part's width.
    static constexpr float kSideShare = 0.35f;
    /// Room kept between a pinned bubble and the wallet's counters, reference units.
    static constexpr float kCountersGap = 16.0f;

    /// Attaches to the cannon: its full load is the reference maximum from now on, also after
    /// merges. The bubble follows the cannon's events until the cannon is disabled.
    void Init(Cannon* cannon);
    /// Shows `bulletsCount` and switches between the normal and the low look.
    void RefreshView(int bulletsCount);
    void Show();
    void Hide();

    /// Detaches from the cannon and goes back to its pool.
    void ReturnToPool() override;
    void SetReturnAction(std::function<void(BulletCountBubble*)> returnAction) override {
        _returnToPool = std::move(returnAction);
    }

    bool IsShown() const { return _isShown; }
    /// Pinned inside the screen (the low look).
    bool ShowOnScreenEdge() const { return _showOnScreenEdge; }
    /// The normal look is shown.
    bool EnoughBullets() const { return _enoughBullets; }
    int MaxAmount() const { return _maxAmount; }
    Cannon* AttachedCannon() const { return _cannon.Get(); }
    float xMin() const { return _bounds.xMin; }
    float xMax() const { return _bounds.xMax; }
    float yMin() const { return _bounds.yMin; }
    float yMax() const { return _bounds.yMax; }
    /// All of the pinning bounds, with the step under the wallet's counters.
    const ScreenBounds& Bounds() const { return _bounds; }
    /// The last computed screen position (pixels; z the depth).
    Vec3 InScreenPosition() const { return _inScreenPosition; }
    /// The indicator's turn about the screen normal, degrees in -180..180.
    float IndicatorAngle() const;

    // Authored: parts of the bubble's own tree.
    void SetCountViewText(Text* text) { _countViewText = text; }
    void SetBulletIcon(Image* icon) { _bulletIcon = icon; }
    void SetBulletIconNoBullets(Image* icon) { _bulletIconNoBullets = icon; }
    /// Background of the low look; also the edge indicator.
    void SetBackGroundNoBullets(Image* background) { _backGroundNoBullets = background; }
    /// Scene units from the cannon's position to the point followed; its y is added once more,
    /// in pixels, while pinned.
    void SetOffset(Vec3 offset) { _offset = offset; }
    /// The visible part, a child of the bubble (the bubble itself keeps following its cannon
    /// while hidden). Its size sets the pinning margins.
    void SetBubbleTransform(RectTransform* bubble) { _bubbleTransform = bubble; }

    /// Follows the cannon once the camera has moved this frame (in LateUpdate where no camera
    /// brain moves it).
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Place();
    void SetLowLook(bool low);

    Text* _countViewText = nullptr;
    Image* _bulletIcon = nullptr;
    Image* _bulletIconNoBullets = nullptr;
    Image* _backGroundNoBullets = nullptr;
    Vec3 _offset{};
    RectTransform* _bubbleTransform = nullptr;
    bool _showOnScreenEdge = false;
    bool _enoughBullets = false;
    bool _isShown = true;
    int32_t _maxAmount = 0;
    ScreenBounds _bounds;
    Vec3 _inScreenPosition{};
    std::function<void(BulletCountBubble*)> _returnToPool;
    Ref<Cannon> _cannon;
    Ref<Transform> _target;
    // Scoped: a bubble destroyed before its cannon (a level being unloaded) leaves nothing behind.
    ScopedConnection _onBulletAmountChanged;
    ScopedConnection _onCannonDisable;
    ScopedConnection _onCannonPack;
    ScopedConnection _onCannonUnpack;
    ScopedConnection _cameraPlaced;
};

}  // namespace sf
