// Root of a tree of interface objects. A screen canvas covers the window: its rectangle is
// the screen in reference units (the 1080 x 1920 reference scaled to the window) and its
// Transform gets the screen centre as position and the canvas scale as scale, so world
// positions of its objects are screen pixels. A world canvas is placed in the scene by its
// Transform (usually scaled small, e.g. 0.01 per unit); its rectangle is its sizeDelta in
// canvas units. Canvases draw in sort order (world canvases first, then by sortingOrder,
// then by their place in the hierarchy); a canvas inside another draws with its parent
// unless it overrides the sorting. A disabled canvas draws nothing and takes no input.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace sf {

class RectTransform;
class Scene;

enum class RenderMode { ScreenSpace, WorldSpace };

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpace;
    /// Higher draws above lower (and is hit first by the pointer).
    int sortingOrder = 0;
    /// A canvas inside another: draw as its own layer by sortingOrder instead of in place.
    bool overrideSorting = false;
    /// How the reference size follows a screen of another shape: 0 keeps the reference
    /// width across the screen, 1 keeps the height, between blends the two logarithmically.
    /// The default 0.5 scales a 1080 x 1080 window by 0.75.
    float matchWidthOrHeight = 0.5f;
    /// Instead of the match: the whole reference rectangle fits in the screen (the smaller of
    /// the width and the height ratios), so a landscape screen keeps the sizes of a portrait
    /// one of its height and a wide window does not blow the interface up.
    bool fitReference = false;

    /// Screen pixels per reference unit for a screen canvas (the root's, for a nested one);
    /// 1 for a world canvas.
    float scaleFactor() const;
    /// The canvas scale for a screen of `width` x `height` pixels.
    static float ScaleFor(int width, int height, float matchWidthOrHeight);
    /// The canvas scale at which the reference fits a screen of `width` x `height` pixels.
    static float FitScaleFor(int width, int height);

    RectTransform& rectTransform() const;
    /// The outermost canvas this one is inside (itself when it is a root).
    const Canvas& rootCanvas() const;
    bool IsRootCanvas() const { return &rootCanvas() == this; }
    bool worldSpace() const { return rootCanvas().renderMode == RenderMode::WorldSpace; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    ~Canvas() override;

    /// Enabled canvases of every scene, in no particular order.
    static const std::vector<Canvas*>& enabledCanvases() { return _enabled; }

private:
    friend class UiTree;
    static inline std::vector<Canvas*> _enabled;
    static inline size_t _existing = 0;  ///< canvases awake and not destroyed
    bool _awake = false;
    static inline uint64_t _creationCounter = 0;
    uint64_t _creation = 0;
    RectTransform* _rect = nullptr;
};

}  // namespace sf
