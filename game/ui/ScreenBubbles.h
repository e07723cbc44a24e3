// Keeps the bubbles pinned over world points from hiding one another or the wallet's counters.
// After the camera is placed and every bubble stands over its point, the bubbles shown this
// frame are taken in a fixed order (by kind, then by when they signed up) and each one moves up
// or down, by the least amount, out of the rectangles of those before it and of the counters.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/ScopedConnection.h"
#include "engine/core/Screen.h"

namespace sf {

class Canvas;
class GameObject;
class RectTransform;
class Transform;

/// The layout rule alone, in screen pixels (y up), with storage reserved once.
class BubbleLayout {
public:
    static constexpr int kCapacity = 64;  ///< bubbles beyond this many stay where they are

    struct Slot {
        Rect rect;           ///< where the bubble stands before the layout
        int priority = 0;    ///< lower keeps its place, higher moves out of its way
        uint32_t order = 0;  ///< ties between equal priorities: earlier keeps its place
        float shift = 0;     ///< out: pixels to move up (negative: down)
        int side = 0;        ///< in/out: the way it moved last frame (+1 up, -1 down, 0 none)
    };

    /// Pixels a move against last frame's way costs more: a bubble straddling another does not
    /// jump from above it to below it as the two drift by a pixel.
    static constexpr float kTurnCost = 24.0f;

    /// Fills every slot's shift (and side). `fixed` rectangles (up to 12)
    /// never move and come before all;
    /// no move takes a bubble's top above `top` (the screen's).
    void Solve(Slot* slots, int count, const Rect* fixed, int fixedCount, float gap, float top = 1e30f);

private:
    bool Free(const Rect& r, float dy, int placedCount) const;
    float _top = 1e30f;

    std::array<int, kCapacity> _order{};
    std::array<Rect, kCapacity + 12> _placed{};
};

/// The scene's list of bubbles that take part, laid out on the camera brain's OnScreenLayout.
class ScreenBubbles : public ISceneSystem {
public:
    /// Kinds in the order they keep their place.
    static constexpr int kEdgeMarker = 0;   ///< enemies incoming, a building being hit
    static constexpr int kFullMarker = 1;   ///< "MAX" over a full stack
    static constexpr int kStackCount = 2;   ///< "x3" over the character
    static constexpr int kBulletGain = 3;   ///< "+10" over a loaded cannon
    static constexpr int kBulletCount = 4;  ///< a cannon's bullet count
    /// Room kept between two bubbles, reference units of the screen canvas.
    static constexpr float kGap = 6.0f;

    explicit ScreenBubbles(Scene& scene);

    static ScreenBubbles& Of(Scene& scene) { return scene.GetOrAddSystem<ScreenBubbles>(); }
    /// Signs `owner` off, if this scene has the list at all.
    static void RemoveFrom(Scene& scene, const Component* owner);

    /// A bubble on a screen canvas: `root` is what places it, `visible` its drawn part; it takes
    /// part while `visible` is active.
    void AddScreen(const Component* owner, Transform* root, RectTransform* visible, int priority);
    /// A label on a world canvas: `holder` is moved in the world (its owner places it afresh every
    /// frame), `canvas` gives its size; it takes part while `holder` is active.
    void AddWorld(const Component* owner, GameObject* holder, RectTransform* canvas, int priority);
    /// A piece of the interface that bubbles keep out of, like the wallet's counters: it counts
    /// while `rect` is active and `shownWith` (its window's canvas, if any) is enabled.
    void AddFixed(const Component* owner, RectTransform* rect, const Canvas* shownWith);
    void Remove(const Component* owner);
    /// The fixed rectangles that count now, in screen pixels (the wallet's counters first, if shown).
    int FixedRects(Rect* out, int capacity);

    int Count() const { return static_cast<int>(_entries.size()); }
    /// Lays the bubbles out now.
    void Layout();

    void OnAfterLateUpdate() override;

private:
    struct Entry {
        const Component* owner = nullptr;
        Ref<Transform> root;         ///< screen bubbles
        Ref<RectTransform> visible;  ///< screen bubbles
        Ref<GameObject> holder;      ///< world labels
        Ref<RectTransform> canvas;   ///< world labels
        int priority = 0;
        uint32_t order = 0;
        int side = 0;
        bool world = false;
    };
    void Connect();

    struct Fixed {
        const Component* owner = nullptr;
        Ref<RectTransform> rect;
        const Canvas* shownWith = nullptr;  ///< lives as long as its owner, which signs off first
    };
    static constexpr int kMaxFixed = 12;

    Scene& _scene;
    std::vector<Entry> _entries;
    std::vector<Fixed> _fixed;
    std::array<Rect, kMaxFixed> _fixedRects{};
    std::array<BubbleLayout::Slot, BubbleLayout::kCapacity> _slots{};
    std::array<int, BubbleLayout::kCapacity> _slotEntry{};
    BubbleLayout _layout;
    uint32_t _nextOrder = 0;
    ScopedConnection _screenLayout;
};

}  // namespace sf
