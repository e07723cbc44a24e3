// One walk over the enabled canvases of a scene: lays out every rectangle (screen size and
// canvas scale included), combines canvas groups, and lists the graphics in drawing order,
// canvas by canvas in sort order. Drawing (CollectUi) and the pointer test both read it; it
// is rebuilt each time they ask, into reused storage. The pointer test walks the screen
// canvases only: world canvases never catch the pointer, and there may be hundreds of them
// (a bar over every enemy).
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace sf {

class Canvas;
class GameObject;
class Graphic;
class Scene;

class UiTree {
public:
    struct Item {
        Graphic* graphic = nullptr;
        int layer = 0;    ///< index into layers()
        float alpha = 1;  ///< product of the groups above
        bool blocksRaycasts = true;
    };
    /// A canvas drawn as its own layer: a root canvas, or a nested one that overrides sorting.
    struct Layer {
        Canvas* canvas = nullptr;
        bool worldSpace = false;
        Mat4 model;                ///< world canvases: canvas units to the world
        int first = 0, count = 0;  ///< its items in items()
    };

    /// Which canvases a walk takes in.
    enum class Scope { All, ScreenOnly };

    /// Room for a crowd's bars and the whole interface, so that a walk that meets more graphics
    /// than any before (a burst of coins flying to the counter) does not grow its lists mid-play.
    static constexpr size_t kReservedItems = 2048;
    static constexpr size_t kReservedLayers = 512;
    UiTree();

    /// The walk shared by drawing and the pointer test.
    static UiTree& Shared();

    /// With ScreenOnly, world canvases are left out: no layers, and their rectangles keep
    /// the last full layout.
    void Build(Scene& scene, Scope scope = Scope::All);
    /// Layers bottom to top; each one's items in drawing order.
    const std::vector<Layer>& layers() const { return _layers; }
    const std::vector<Item>& items() const { return _items; }

    /// Lays out every canvas of the scene now (rectangles are otherwise as of the last
    /// drawing or pointer test; world canvases as of the last drawing).
    static void Layout(Scene& scene) { Shared().Build(scene); }
    /// The same for the screen canvases only: cheap however many world canvases there are.
    static void LayoutScreen(Scene& scene) { Shared().Build(scene, Scope::ScreenOnly); }

    /// Graphics under the screen point that catch the pointer, topmost first (screen
    /// canvases only).
    void Raycast(Vec2 screenPoint, std::vector<Graphic*>& out) const;
    /// The topmost one, or nullptr.
    Graphic* RaycastTop(Vec2 screenPoint) const;

private:
    struct Context {
        float alpha = 1;
        bool blocks = true;
    };
    void Visit(GameObject& obj, const RectTransform::Frame& parent, Context ctx, int layer, bool isRoot);
    int AddLayer(Canvas* canvas, bool worldSpace, const Mat4& model);
    bool Hits(const Item& item, Vec2 p) const;

    std::vector<Layer> _layers;
    std::vector<Layer> _sorted;
    std::vector<Item> _visit;  ///< in walk order
    std::vector<Item> _items;  ///< grouped by layer, layers in sort order
    std::vector<int> _order;
    std::vector<int> _layerOf;  ///< scratch: sorted position of each walked layer
};

}  // namespace sf
