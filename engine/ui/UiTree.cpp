/*
 * Walks the canvases of a scene once and leaves a flat, ordered list of graphics that drawing and
 * pointer tests both read. Build starts at each root canvas, Visit recurses through the objects
 * carrying rectangle, alpha and layer downwards, and Build then sorts the layers and regroups the
 * items to match. CollectUi reads that list forwards to paint; the raycasts read it backwards, so
 * what was painted last is hit first. The lists belong to one shared tree and are overwritten by
 * the next Build, so results must be used before another layout runs.
 */
#include "engine/ui/UiTree.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiPainter.h"

namespace sf {

namespace {

// Looks only for the presence of a canvas, not whether it is enabled, so a canvas nested in a
// disabled one does not become a root of its own.
bool HasCanvasAbove(const Canvas& c) {
    for (Transform* p = c.transform().parent(); p; p = p->parent())
        if (p->gameObject().GetComponent<Canvas>()) return true;
    return false;
}

/// Hierarchy order of two objects: under a common parent by sibling index; `fallback`
/// decides between different roots.
bool HierarchyBefore(const Transform& a, const Transform& b, bool fallback) {
    constexpr int kMaxDepth = 64;
    const Transform* pa[kMaxDepth];
    const Transform* pb[kMaxDepth];
    int na = 0, nb = 0;
    for (const Transform* t = &a; t && na < kMaxDepth; t = t->parent()) pa[na++] = t;
    for (const Transform* t = &b; t && nb < kMaxDepth; t = t->parent()) pb[nb++] = t;
    // Walk down from the roots while the paths agree.
    int i = na - 1, j = nb - 1;
    // Each path runs from the object at index 0 up to its root at the end, so different last
    // entries mean different roots, where sibling indices say nothing.
    if (pa[i] != pb[j]) return fallback;
    while (i > 0 && j > 0 && pa[i - 1] == pb[j - 1]) {
        --i;
        --j;
    }
    // Index 0 is the object itself. For a = X and b = X/Y the walk stops at i = 0, j = 1 and a
    // comes first; an object compared with itself gives false, as std::sort requires.
    if (i == 0 || j == 0) return i == 0 && j != 0;  // an ancestor draws before its descendants
    return pa[i - 1]->GetSiblingIndex() < pb[j - 1]->GetSiblingIndex();
}

}  // namespace

UiTree::UiTree() {
    _layers.reserve(kReservedLayers);
    _sorted.reserve(kReservedLayers);
    _order.reserve(kReservedLayers);
    _layerOf.reserve(kReservedLayers);
    _visit.reserve(kReservedItems);
    _items.reserve(kReservedItems);
}

UiTree& UiTree::Shared() {
    static UiTree tree;
    return tree;
}

// Returns the layer's index in walk order, which holds only until Build sorts. `model` may refer
// into _layers itself (Visit passes the parent layer's), so it is copied into `l` before push_back
// can move the storage.
int UiTree::AddLayer(Canvas* canvas, bool worldSpace, const Mat4& model) {
    Layer l;
    l.canvas = canvas;
    l.worldSpace = worldSpace;
    l.model = model;
    _layers.push_back(l);
    return static_cast<int>(_layers.size()) - 1;
}

void UiTree::Build(Scene& scene, Scope scope) {
    _layers.clear();
    _visit.clear();
    for (Canvas* canvas : Canvas::enabledCanvases()) {
        // A world canvas is either a root world canvas or nested (and so walked with its root):
        // a screen-only walk skips it either way, before the costly walk up its parents.
        if (scope == Scope::ScreenOnly && canvas->renderMode == RenderMode::WorldSpace) continue;
        if (&canvas->scene() != &scene || !canvas->IsActiveAndEnabled() || HasCanvasAbove(*canvas)) continue;
        RectTransform& rt = canvas->rectTransform();
        RectTransform::Frame frame;
        bool world = canvas->renderMode == RenderMode::WorldSpace;
        // A world canvas is laid out in its own units; its matrix stays on the layer and is
        // applied to the finished vertices in BakeWorldCommand.
        if (world) {
            frame.size = rt.sizeDelta();
            frame.pivot = rt.pivot();
        } else {
            // The frame's size is in canvas units and its origin in pixels: a 1920 x 1080 screen
            // at scale 2 gives a size of 960 x 540 and an origin of (960, 540). The scale factor
            // must not be zero.
            float s = canvas->scaleFactor();
            float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
            frame.origin = {0.5f * w, 0.5f * h};
            frame.scale = {s, s};
            frame.size = {w / s, h / s};
            frame.pivot = {0.5f, 0.5f};
        }
        rt.SetRoot(frame, !world);
        int layer = AddLayer(canvas, world, world ? canvas->transform().localToWorldMatrix() : Mat4::Identity());
        Visit(canvas->gameObject(), frame, Context{}, layer, true);
    }

    // Sort the layers: world canvases first, then by sorting order, then hierarchy.
    _order.resize(_layers.size());
    for (size_t i = 0; i < _order.size(); ++i) _order[i] = static_cast<int>(i);
    // Sorts indices rather than layers, because the items still name their layer by walk position.
    std::sort(_order.begin(), _order.end(), [&](int ia, int ib) {
        const Layer& a = _layers[static_cast<size_t>(ia)];
        const Layer& b = _layers[static_cast<size_t>(ib)];
        if (a.worldSpace != b.worldSpace) return a.worldSpace;
        if (a.canvas->sortingOrder != b.canvas->sortingOrder) return a.canvas->sortingOrder < b.canvas->sortingOrder;
        if (a.worldSpace) return a.canvas->_creation < b.canvas->_creation;
        if (a.canvas == b.canvas) return false;
        return HierarchyBefore(a.canvas->transform(), b.canvas->transform(), a.canvas->_creation < b.canvas->_creation);
    });

    // Group the walked items by layer, layers in sorted order, keeping walk order inside.
    _layerOf.assign(_layers.size(), 0);
    // Inverts _order: with _order = {2, 0, 1}, walked layer 2 lands at position 0, layer 0 at 1
    // and layer 1 at 2.
    for (size_t k = 0; k < _order.size(); ++k) _layerOf[static_cast<size_t>(_order[k])] = static_cast<int>(k);
    for (auto& l : _layers) l.count = 0;
    for (const Item& it : _visit) ++_layers[static_cast<size_t>(it.layer)].count;
    _sorted.clear();
    for (int idx : _order) _sorted.push_back(_layers[static_cast<size_t>(idx)]);
    int first = 0;
    // Turns counts into start offsets: sorted counts 1, 2, 3 give firsts 0, 1, 3. Count then
    // restarts at zero to serve as the fill cursor below, and ends at its full value again.
    for (auto& l : _sorted) {
        l.first = first;
        first += l.count;
        l.count = 0;
    }
    _items.resize(_visit.size());
    for (const Item& it : _visit) {
        int k = _layerOf[static_cast<size_t>(it.layer)];
        Layer& l = _sorted[static_cast<size_t>(k)];
        Item moved = it;
        moved.layer = k;
        _items[static_cast<size_t>(l.first + l.count++)] = moved;
    }
    // From here layers() is in sorted order and matches the layer numbers in _items; those in
    // _visit still follow walk order.
    _layers.swap(_sorted);
}

// `ctx` and `layer` are passed by value, so a group or canvas found here affects this object and
// its descendants but not its siblings.
void UiTree::Visit(GameObject& obj, const RectTransform::Frame& parent, Context ctx, int layer, bool isRoot) {
    if (!isRoot && !obj.activeSelf()) return;
    RectTransform::Frame frame = parent;
    Transform& t = obj.transform();
    RectTransform* rt = obj.GetComponent<RectTransform>();
    if (!isRoot) {
        if (rt) {
            frame = rt->Layout(parent);
        } else {
            // A plain object in the tree: the parent's rectangle, moved and scaled by its Transform.
            Vec3 lp = t.localPosition(), ls = t.localScale();
            // With a parent origin of (100, 50) and scale 2, a local position of (10, 5) gives
            // (120, 60). Size and pivot stay the parent's.
            frame.origin = {parent.origin.x + parent.scale.x * lp.x, parent.origin.y + parent.scale.y * lp.y};
            frame.scale = {parent.scale.x * ls.x, parent.scale.y * ls.y};
        }
    }

    // Graphics are held back until all components are seen, so a group or canvas listed after a
    // graphic still sets its alpha and layer. An object contributes at most four.
    Graphic* graphics[4];
    int graphicCount = 0;
    for (auto& owned : obj.components()) {
        Component* c = owned.get();
        if (c == rt) continue;  // every object in the tree has one; it is none of the kinds below
        if (!c->IsActiveAndEnabled()) {
            // A disabled canvas inside another hides its whole subtree.
            if (!isRoot && ComponentCast<Canvas>(c)) return;
            continue;
        }
        if (auto* canvas = ComponentCast<Canvas>(c)) {
            // Without overrideSorting a nested canvas stays in its parent's layer. With it, the
            // new layer still takes its space and matrix from the parent layer, not from its own
            // render mode.
            if (!isRoot && canvas->overrideSorting) {
                const Layer& parentLayer = _layers[static_cast<size_t>(layer)];
                layer = AddLayer(canvas, parentLayer.worldSpace, parentLayer.model);
            }
        } else if (auto* group = ComponentCast<CanvasGroup>(c)) {
            // The reset comes before this group's own values are applied: under a parent alpha of
            // 0.5, a group of 0.4 gives 0.2, or 0.4 if it ignores parents.
            if (group->ignoreParentGroups) ctx = Context{};
            ctx.alpha *= group->alpha();
            ctx.blocks = ctx.blocks && group->blocksRaycasts();
        } else if (auto* g = ComponentCast<Graphic>(c)) {
            if (graphicCount < 4) graphics[graphicCount++] = g;
        }
    }
    // An object's own graphics go in before its children's, so children draw over them and are hit
    // first.
    for (int i = 0; i < graphicCount; ++i) {
        Item it;
        it.graphic = graphics[i];
        it.layer = layer;
        it.alpha = ctx.alpha;
        it.blocksRaycasts = ctx.blocks;
        _visit.push_back(it);
    }
    const auto& children = t.children();
    for (size_t i = 0; i < children.size(); ++i) Visit(children[i]->gameObject(), frame, ctx, layer, false);
}

// Alpha plays no part, so a fully transparent graphic still catches the pointer. The rectangle is
// the one from the latest layout.
bool UiTree::Hits(const Item& item, Vec2 p) const {
    if (!item.blocksRaycasts || !item.graphic->raycastTarget) return false;
    Rect r = item.graphic->rectTransform().worldRect();
    return r.width > 0 && r.height > 0 && r.Contains(p.x, p.y);
}

void UiTree::Raycast(Vec2 p, std::vector<Graphic*>& out) const {
    out.clear();
    // The test precedes the decrement, so the unsigned index stops at layer 0 instead of wrapping
    // round.
    for (size_t l = _layers.size(); l-- > 0;) {
        const Layer& layer = _layers[l];
        if (layer.worldSpace) continue;
        for (int i = layer.first + layer.count; i-- > layer.first;)
            if (Hits(_items[static_cast<size_t>(i)], p)) out.push_back(_items[static_cast<size_t>(i)].graphic);
    }
}

Graphic* UiTree::RaycastTop(Vec2 p) const {
    for (size_t l = _layers.size(); l-- > 0;) {
        const Layer& layer = _layers[l];
        if (layer.worldSpace) continue;
        for (int i = layer.first + layer.count; i-- > layer.first;)
            if (Hits(_items[static_cast<size_t>(i)], p)) return _items[static_cast<size_t>(i)].graphic;
    }
    return nullptr;
}

namespace {

/// World canvases are many and small (a bar over every enemy): each one's vertices are moved
/// into world units here, so consecutive world canvases share one command instead of one draw
/// each. They stay in their order inside it, so blending comes out the same.
void BakeWorldCommand(UiDrawList& out, size_t commandsBefore, size_t firstVertex, const Mat4& model) {
    if (out.commands.size() <= commandsBefore) return;  // the canvas drew nothing
    for (size_t v = firstVertex; v < out.vertices.size(); ++v) {
        UiVertex& vertex = out.vertices[v];
        const Vec3 p = model.MultiplyPoint({vertex.x, vertex.y, vertex.z});
        vertex.x = p.x;
        vertex.y = p.y;
        vertex.z = p.z;
    }
    UiDrawCommand& cmd = out.commands.back();
    // The vertices are already in world units; keeping the old matrix would apply it twice.
    cmd.model = Mat4::Identity();
    if (out.commands.size() < 2) return;
    UiDrawCommand& previous = out.commands[out.commands.size() - 2];
    // Only commands with the same texture, no clipping and adjoining index ranges can merge: 0 to
    // 60 followed by 30 more indices becomes one range of 90.
    if (previous.worldSpace && previous.texture == cmd.texture && previous.clip.width <= 0 && cmd.clip.width <= 0 &&
        previous.firstIndex + previous.indexCount == cmd.firstIndex) {
        previous.indexCount += cmd.indexCount;
        out.commands.pop_back();
    }
}

}  // namespace

void CollectUi(Scene& scene, UiDrawList& out) {
    out.Clear();
    UiTree& tree = UiTree::Shared();
    tree.Build(scene);
    GlyphAtlas& atlas = GlyphAtlas::Shared();
    atlas.BeginFrame();
    UiPainter painter(out, &atlas.texture(), atlas.whiteUv());
    for (const UiTree::Layer& layer : tree.layers()) {
        if (layer.count == 0) continue;
        // Taken before painting, these marks tell the bake which vertices and command belong to
        // this canvas.
        const size_t commandsBefore = out.commands.size();
        const size_t firstVertex = out.vertices.size();
        painter.BeginCommand(layer.worldSpace, layer.model);
        // World canvases have no pixel grid to feather against.
        painter.feather = layer.worldSpace ? 0.0f : 1.0f;
        for (int i = layer.first; i < layer.first + layer.count; ++i) {
            const UiTree::Item& it = tree.items()[static_cast<size_t>(i)];
            const RectTransform& rt = it.graphic->rectTransform();
            UiPaintContext ctx;
            ctx.rect = rt.worldRect();
            ctx.scale = rt.worldScale();
            ctx.alpha = it.alpha;
            ctx.worldSpace = layer.worldSpace;
            it.graphic->Populate(painter, ctx);
        }
        painter.EndCommand();
        if (layer.worldSpace) BakeWorldCommand(out, commandsBefore, firstVertex, layer.model);
    }
}

}  // namespace sf
