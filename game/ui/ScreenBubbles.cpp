/*
 * Turns the shown bubbles into screen rectangles, solves for vertical shifts and adds those shifts
 * to the bubbles' positions. Layout() gathers active entries into slots, takes the obstacles from
 * FixedRects(), lets BubbleLayout::Solve() fill in the shifts, then moves world labels by metres
 * and screen bubbles by pixels. Owners must have placed their bubbles for the frame before it
 * runs, because a shift is added to wherever the bubble stands. The side chosen is kept in the
 * entry between runs, which is what lets the turn cost work.
 */
#include "game/ui/ScreenBubbles.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"
#include "game/common/Helper.h"
#include "game/common/ScreenPin.h"
#include "game/ui/ResourceView.h"

namespace sf {

namespace {
// Rectangles that only touch do not overlap.
constexpr float kTouch = 0.01f;

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width - kTouch && b.x < a.x + a.width - kTouch && a.y < b.y + b.height - kTouch &&
           b.y < a.y + a.height - kTouch;
}

// Moves are vertical only, so an obstacle outside the bubble's columns can never block it.
bool OverlapX(const Rect& a, const Rect& b) { return a.x < b.x + b.width - kTouch && b.x < a.x + a.width - kTouch; }

Rect Grown(const Rect& r, float by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }
}  // namespace

bool BubbleLayout::Free(const Rect& r, float dy, int placedCount) const {
    const Rect moved{r.x, r.y + dy, r.width, r.height};
    // The top limits upward moves only: a bubble already above it may stay or move down.
    if (dy > 0 && moved.y + moved.height > _top) return false;
    for (int i = 0; i < placedCount; ++i)
        if (Overlap(moved, _placed[static_cast<size_t>(i)])) return false;
    return true;
}

void BubbleLayout::Solve(Slot* slots, int count, const Rect* fixed, int fixedCount, float gap, float top) {
    _top = top;
    count = std::clamp(count, 0, kCapacity);
    // Leaves room in _placed for every bubble after the obstacles: 64 bubbles allow 12 fixed
    // rectangles, 10 would allow 66.
    fixedCount = std::clamp(fixedCount, 0, static_cast<int>(_placed.size()) - count);
    // The order depends on kind and sign-up only, never on where the bubbles stand, so two
    // bubbles do not trade places from one frame to the next.
    for (int i = 0; i < count; ++i) _order[static_cast<size_t>(i)] = i;
    // The sign-up order breaks ties, since std::sort alone does not keep equal elements in
    // sequence.
    std::sort(_order.begin(), _order.begin() + count, [slots](int a, int b) {
        if (slots[a].priority != slots[b].priority) return slots[a].priority < slots[b].priority;
        return slots[a].order < slots[b].order;
    });

    // Obstacles are kept grown by the gap, so a bubble moved to touch one keeps the gap.
    int placed = 0;
    for (int i = 0; i < fixedCount; ++i) _placed[static_cast<size_t>(placed++)] = Grown(fixed[i], gap);

    for (int k = 0; k < count; ++k) {
        Slot& slot = slots[_order[static_cast<size_t>(k)]];
        const Rect& r = slot.rect;
        float best = 0;
        bool found = Free(r, 0, placed);
        float bestCost = 0;
        if (!found) {
            // The least move clears it to just above or just below one of the obstacles in its
            // columns; any other move is longer or lands in the middle of one.
            for (int i = 0; i < placed; ++i) {
                const Rect& o = _placed[static_cast<size_t>(i)];
                if (!OverlapX(r, o)) continue;
                // An obstacle at 100 to 140 with a gap of 6 is stored as 94 to 146. A bubble at
                // 110 to 140 can go up 146 - 110 = 36 or down 94 - 140 = -46. Up wins, unless it
                // moved down last frame: then up costs 36 + 24 = 60 against 46, and down wins.
                const float candidates[2] = {o.y + o.height - r.y, o.y - (r.y + r.height)};
                for (float dy : candidates) {
                    const int side = dy > 0 ? 1 : -1;
                    const float cost = std::fabs(dy) + (slot.side != 0 && side != slot.side ? kTurnCost : 0.0f);
                    // Tested before Free(), which walks all placed rectangles. On equal cost the
                    // earlier candidate stays.
                    if (found && cost >= bestCost) continue;
                    if (!Free(r, dy, placed)) continue;
                    best = dy;
                    bestCost = cost;
                    found = true;
                }
            }
        }
        // With no free place the bubble stays where it is, overlapping, but still becomes an
        // obstacle for those after it.
        slot.shift = found ? best : 0;
        slot.side = slot.shift > 0 ? 1 : (slot.shift < 0 ? -1 : 0);
        _placed[static_cast<size_t>(placed++)] = Grown({r.x, r.y + slot.shift, r.width, r.height}, gap);
    }
}

ScreenBubbles::ScreenBubbles(Scene& scene) : _scene(scene) {
    _entries.reserve(BubbleLayout::kCapacity);
    _fixed.reserve(kMaxFixed);
    Connect();
}

void ScreenBubbles::Connect() {
    // Called again on each sign-up and each late update, so a camera brain added after this system
    // is still picked up.
    if (_screenLayout.Connected()) return;
    if (CameraBrain* brain = _scene.GetSystem<CameraBrain>())
        _screenLayout = brain->OnScreenLayout.Add(this, &ScreenBubbles::Layout);
}

void ScreenBubbles::RemoveFrom(Scene& scene, const Component* owner) {
    if (ScreenBubbles* bubbles = scene.GetSystem<ScreenBubbles>()) bubbles->Remove(owner);
}

void ScreenBubbles::AddScreen(const Component* owner, Transform* root, RectTransform* visible, int priority) {
    // Signing up again replaces the old entry, with a new order and no remembered side. It also
    // drops the owner's fixed rectangles, so call AddFixed() after this.
    Remove(owner);
    Entry e;
    e.owner = owner;
    e.root = root;
    e.visible = visible;
    e.priority = priority;
    e.order = _nextOrder++;
    _entries.push_back(std::move(e));
    Connect();
}

void ScreenBubbles::AddWorld(const Component* owner, GameObject* holder, RectTransform* canvas, int priority) {
    Remove(owner);
    Entry e;
    e.owner = owner;
    e.holder = holder;
    e.canvas = canvas;
    e.priority = priority;
    e.order = _nextOrder++;
    e.world = true;
    _entries.push_back(std::move(e));
    Connect();
}

void ScreenBubbles::AddFixed(const Component* owner, RectTransform* rect, const Canvas* shownWith) {
    if (!rect) return;
    // Matched by rectangle, not by owner, so one owner can list several.
    std::erase_if(_fixed, [rect](const Fixed& f) { return f.rect.Get() == rect; });
    _fixed.push_back({owner, rect, shownWith});
    Connect();
}

void ScreenBubbles::Remove(const Component* owner) {
    std::erase_if(_entries, [owner](const Entry& e) { return e.owner == owner; });
    std::erase_if(_fixed, [owner](const Fixed& f) { return f.owner == owner; });
}

int ScreenBubbles::FixedRects(Rect* out, int capacity) {
    int n = 0;
    ResourceView* wallet = ResourceView::Instance();
    // The wallet's look-up lays out the screen canvases; without it, lay them out here.
    if (wallet && capacity > 0) {
        // When the counters are not shown, n stays 0 and the next rectangle reuses out[0].
        if (wallet->CountersScreenRect(out[0])) ++n;
    } else {
        UiTree::LayoutScreen(_scene);
    }
    for (const Fixed& f : _fixed) {
        if (n >= capacity) break;
        const RectTransform* rect = f.rect.Get();
        if (!rect || !rect->gameObject().activeInHierarchy()) continue;
        if (f.shownWith && !f.shownWith->enabled()) continue;
        out[n++] = rect->worldRect();
    }
    return n;
}

// Without a camera brain (a bare test scene) the bubbles are placed in LateUpdate: lay out after it.
void ScreenBubbles::OnAfterLateUpdate() {
    Connect();
    // A second run in the same frame would find the bubbles already clear and reset their side to
    // 0.
    if (!_screenLayout.Connected()) Layout();
}

void ScreenBubbles::Layout() {
    // None shown, nothing to lay out: the screen canvases' walk below is the costly part.
    if (std::none_of(_entries.begin(), _entries.end(), [](const Entry& e) {
            const GameObject* shown =
                e.world ? (e.canvas.Get() ? e.holder.Get() : nullptr)
                        : (e.root.Get() && e.visible.Get() ? &e.visible.Get()->gameObject() : nullptr);
            return shown && shown->activeInHierarchy();
        }))
        return;
    Camera* camera = Helper::Camera();
    // Must come before the loop, whose worldRect() calls need the screen canvases laid out.
    const int fixedCount = FixedRects(_fixedRects.data(), kMaxFixed);

    // Stays 1 when only world labels are shown, so the gap is then 6 pixels; a canvas scale of 2
    // makes it 12.
    float scale = 1;
    int count = 0;
    for (size_t i = 0; i < _entries.size() && count < BubbleLayout::kCapacity; ++i) {
        Entry& e = _entries[i];
        Rect r;
        if (e.world) {
            GameObject* holder = e.holder.Get();
            RectTransform* canvas = e.canvas.Get();
            if (!holder || !canvas || !camera || !holder->activeInHierarchy()) continue;
            const Vec2 size = canvas->sizeDelta() * canvas->transform().localScale().x;
            const Vec3 p = holder->transform().position();
            // Half extents along the camera's own axes, so the projected corners span the label as
            // if it faced the camera.
            const Vec3 right = camera->transform().right() * (0.5f * size.x);
            const Vec3 up = camera->transform().up() * (0.5f * size.y);
            const Vec3 a = camera->WorldToScreenPoint(p - right - up);
            const Vec3 b = camera->WorldToScreenPoint(p + right + up);
            if (a.z <= 0 || b.z <= 0) continue;  // behind the camera: not on the screen
            r = {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
        } else {
            RectTransform* visible = e.visible.Get();
            if (!visible || !e.root.Get() || !visible->gameObject().activeInHierarchy()) continue;
            r = visible->worldRect();
            scale = ScreenPin::CanvasScale(visible->transform());
        }
        BubbleLayout::Slot& slot = _slots[static_cast<size_t>(count)];
        slot.rect = r;
        slot.priority = e.priority;
        slot.order = e.order;
        slot.side = e.side;
        slot.shift = 0;
        // Hidden entries take no slot, so slot and entry indices differ: if entry 0 is hidden,
        // slot 0 belongs to entry 1.
        _slotEntry[static_cast<size_t>(count)] = static_cast<int>(i);
        ++count;
    }
    if (count == 0) return;

    _layout.Solve(_slots.data(), count, _fixedRects.data(), fixedCount, kGap * scale,
                  static_cast<float>(Screen::height()));

    for (int k = 0; k < count; ++k) {
        const BubbleLayout::Slot& slot = _slots[static_cast<size_t>(k)];
        Entry& e = _entries[static_cast<size_t>(_slotEntry[static_cast<size_t>(k)])];
        // Stored even without a shift, so a bubble that stood clear is free to go either way next
        // time.
        e.side = slot.side;
        if (slot.shift == 0) continue;
        if (e.world) {
            Transform& holder = e.holder.Get()->transform();
            const Vec3 p = holder.position();
            const Vec3 up = camera->transform().up();
            // Measured by projecting a point one metre up: at 50 pixels per metre, a shift of 25
            // moves the holder 0.5 m. A scale near zero is skipped to avoid the division.
            const float pixelsPerMetre = camera->WorldToScreenPoint(p + up).y - camera->WorldToScreenPoint(p).y;
            if (std::fabs(pixelsPerMetre) > 1e-4f) holder.SetPosition(p + up * (slot.shift / pixelsPerMetre));
        } else {
            Transform& root = *e.root.Get();
            root.SetPosition(root.position() + Vec3{0, slot.shift, 0});
        }
    }
}

}  // namespace sf
