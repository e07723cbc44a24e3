/*
 * Paints the game's icons from polygons, discs, arcs and lines, in one colour and darker shades of
 * it. Each drawing function lays its shapes out in a unit square, which IconSquare scales into the
 * image's rectangle, and later shapes cover earlier ones. The table kDrawers ties icons to
 * functions and is read both ways: Apply looks up the function and hands it to an Image, and Of
 * finds the icon again from the function the image holds. Nothing is stored per icon.
 */
#include "game/ui/GameIcons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

#include "engine/core/GameObject.h"
#include "engine/ui/UiPainter.h"

namespace sf {

namespace {

// Scales the colour but keeps the alpha, so the shaded parts of a faded icon stay as translucent
// as the rest.
Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

/// The unit square (y up) of an icon, fitted and centred into the image's rectangle.
class IconSquare {
public:
    // The shorter side sets the scale and the spare length is split evenly: a 200 by 100 rectangle
    // at (0, 0) gives side 100 and origin (50, 0).
    IconSquare(UiPainter& painter, Rect r)
        : _p(painter), _s(std::min(r.width, r.height)), _o{r.x + 0.5f * (r.width - _s), r.y + 0.5f * (r.height - _s)} {}

    UiPainter& painter() const { return _p; }
    /// Side of the square, output units.
    float size() const { return _s; }
    Vec2 At(float x, float y) const { return {_o.x + x * _s, _o.y + y * _s}; }

    // Points follow the outline of a convex shape, 16 at most; icons with a concave outline are
    // put together from several calls.
    void Poly(std::initializer_list<Vec2> unitPoints, Color c) const {
        Vec2 pts[16];
        int n = 0;
        for (Vec2 q : unitPoints) pts[n++] = At(q.x, q.y);
        _p.ConvexPolygon(pts, n, c);
    }
    void Disc(float x, float y, float radius, Color c) const { _p.Ellipse(At(x, y), {radius * _s, radius * _s}, c); }
    // Radius and thickness are fractions of the square's side, angles are radians; the default is
    // a full circle.
    void Ring(float x, float y, float radius, float thickness, Color c, float a0 = 0, float a1 = 2 * kPi) const {
        _p.Arc(At(x, y), {radius * _s, radius * _s}, thickness * _s, a0, a1, c);
    }
    void Line(float x0, float y0, float x1, float y1, float width, Color c) const {
        _p.Line(At(x0, y0), At(x1, y1), width * _s, c);
    }

private:
    UiPainter& _p;
    // Stays declared before _o, whose initializer reads it: members are initialized in declaration
    // order.
    float _s;
    Vec2 _o;
};

void DrawCoin(UiPainter& p, Rect r, Color c) {
    IconSquare q(p, r);
    q.Ring(0.5f, 0.5f, 0.48f, 0.1f, Shade(c, 0.8f));
    // Radius 0.38 is the rim's 0.48 less its thickness of 0.1, so the face meets the rim.
    q.Disc(0.5f, 0.5f, 0.38f, c);
    q.Line(0.5f, 0.3f, 0.5f, 0.7f, 0.1f, Shade(c, 0.8f));
}

void DrawBullet(UiPainter& p, Rect r, Color c) {
    IconSquare q(p, r);
    Vec2 tip[9];
    // Nine points of a half ellipse, from (0.66, 0.62) over the top at (0.5, 0.92) to (0.34,
    // 0.62). The ends are the upper corners of the case drawn next, so the two join without a
    // step.
    for (int i = 0; i <= 8; ++i) {
        float a = kPi * static_cast<float>(i) / 8.0f;
        tip[i] = q.At(0.5f + 0.16f * std::cos(a), 0.62f + 0.3f * std::sin(a));
    }
    p.ConvexPolygon(tip, 9, c);
    q.Poly({{0.34f, 0.2f}, {0.66f, 0.2f}, {0.66f, 0.62f}, {0.34f, 0.62f}}, c);
    q.Poly({{0.31f, 0.06f}, {0.69f, 0.06f}, {0.69f, 0.2f}, {0.31f, 0.2f}}, Shade(c, 0.75f));
}

void DrawCannon(UiPainter& p, Rect r, Color c) {
    IconSquare q(p, r);
    q.Line(0.36f, 0.42f, 0.88f, 0.72f, 0.24f, c);
    q.Poly({{0.08f, 0.06f}, {0.72f, 0.06f}, {0.62f, 0.2f}, {0.18f, 0.2f}}, Shade(c, 0.7f));
    q.Disc(0.38f, 0.34f, 0.2f, Shade(c, 0.8f));
    q.Disc(0.38f, 0.34f, 0.07f, c);
}

void DrawArrow(UiPainter& p, Rect r, Color c) {
    IconSquare q(p, r);
    q.Poly({{0.5f, 0.94f}, {0.12f, 0.54f}, {0.88f, 0.54f}}, c);
    // The shaft runs up to 0.55, just past the head's base at 0.54, so no seam shows between them.
    q.Poly({{0.36f, 0.06f}, {0.64f, 0.06f}, {0.64f, 0.55f}, {0.36f, 0.55f}}, c);
}

void DrawGear(UiPainter& p, Rect r, Color c) {
    IconSquare q(p, r);
    for (int i = 0; i < 8; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / 8.0f;
        // d points outwards along the tooth and n is d turned a quarter, across it. The first
        // tooth has d = (1, 0) and covers x 0.86 to 0.98, y 0.43 to 0.57.
        Vec2 d{std::cos(a), std::sin(a)}, n{-d.y, d.x};
        Vec2 in = Vec2{0.5f, 0.5f} + d * 0.36f, out = Vec2{0.5f, 0.5f} + d * 0.48f;
        float hw = 0.07f;
        q.Poly({in - n * hw, out - n * hw, out + n * hw, in + n * hw}, c);
    }
    q.Ring(0.5f, 0.5f, 0.37f, 0.2f, c);
}

void DrawVibration(UiPainter& p, Rect r, Color c) {
    IconSquare q(p, r);
    const Vec2 body = q.At(0.33f, 0.12f);
    // The painter is called directly here, so the sizes must be scaled by hand; the phone spans
    // 0.33 to 0.67 across and 0.12 to 0.88 up.
    p.RoundedRect({body.x, body.y, 0.34f * q.size(), 0.76f * q.size()}, 0.06f * q.size(), c);
    q.Poly({{0.38f, 0.24f}, {0.62f, 0.24f}, {0.62f, 0.78f}, {0.38f, 0.78f}}, Shade(c, 0.55f));
    q.Line(0.22f, 0.36f, 0.22f, 0.64f, 0.06f, c);
    q.Line(0.1f, 0.42f, 0.1f, 0.58f, 0.06f, c);
    q.Line(0.78f, 0.36f, 0.78f, 0.64f, 0.06f, c);
    q.Line(0.9f, 0.42f, 0.9f, 0.58f, 0.06f, c);
}

// Off reads by shape, not only by colour: no waves, and a bar across the phone with a dark
// edge so it stands out from the phone it crosses.
void DrawVibrationOff(UiPainter& p, Rect r, Color c) {
    IconSquare q(p, r);
    const Vec2 body = q.At(0.33f, 0.12f);
    p.RoundedRect({body.x, body.y, 0.34f * q.size(), 0.76f * q.size()}, 0.06f * q.size(), c);
    q.Poly({{0.38f, 0.24f}, {0.62f, 0.24f}, {0.62f, 0.78f}, {0.38f, 0.78f}}, Shade(c, 0.55f));
    // The dark bar goes first: at twice the width of the one over it, it leaves an edge of 0.05 on
    // each side.
    q.Line(0.12f, 0.88f, 0.88f, 0.12f, 0.2f, Shade(c, 0.3f));
    q.Line(0.14f, 0.86f, 0.86f, 0.14f, 0.1f, c);
}

// Takes the caller's square, so the on and off icons share one speaker shape.
void DrawSpeaker(IconSquare& q, Color c) {
    q.Poly({{0.1f, 0.36f}, {0.3f, 0.36f}, {0.3f, 0.64f}, {0.1f, 0.64f}}, c);
    q.Poly({{0.3f, 0.36f}, {0.54f, 0.14f}, {0.54f, 0.86f}, {0.3f, 0.64f}}, c);
}

void DrawSound(UiPainter& p, Rect r, Color c) {
    IconSquare q(p, r);
    DrawSpeaker(q, c);
    // Both waves are centred on the cone's wide end and open to the right, 54 degrees up and down.
    q.Ring(0.54f, 0.5f, 0.18f, 0.06f, c, -0.3f * kPi, 0.3f * kPi);
    q.Ring(0.54f, 0.5f, 0.33f, 0.06f, c, -0.3f * kPi, 0.3f * kPi);
}

// As the vibration switch's: no waves, and a bar across with a dark edge.
void DrawSoundOff(UiPainter& p, Rect r, Color c) {
    IconSquare q(p, r);
    DrawSpeaker(q, c);
    q.Line(0.12f, 0.88f, 0.88f, 0.12f, 0.2f, Shade(c, 0.3f));
    q.Line(0.14f, 0.86f, 0.86f, 0.14f, 0.1f, c);
}

void DrawCheck(UiPainter& p, Rect r, Color c) {
    IconSquare q(p, r);
    q.Line(0.14f, 0.52f, 0.4f, 0.24f, 0.14f, c);
    q.Line(0.4f, 0.24f, 0.88f, 0.76f, 0.14f, c);
    // Half the stroke width as radius, which rounds the corner where the two strokes meet.
    q.Disc(0.4f, 0.24f, 0.07f, c);
}

void DrawCross(UiPainter& p, Rect r, Color c) {
    IconSquare q(p, r);
    q.Line(0.18f, 0.18f, 0.82f, 0.82f, 0.16f, c);
    q.Line(0.18f, 0.82f, 0.82f, 0.18f, 0.16f, c);
}

void DrawPlus(UiPainter& p, Rect r, Color c) {
    IconSquare q(p, r);
    // The upright is whole and the arms only touch its sides, so a translucent colour is not laid
    // twice at the centre.
    q.Poly({{0.42f, 0.12f}, {0.58f, 0.12f}, {0.58f, 0.88f}, {0.42f, 0.88f}}, c);
    q.Poly({{0.12f, 0.42f}, {0.42f, 0.42f}, {0.42f, 0.58f}, {0.12f, 0.58f}}, c);
    q.Poly({{0.58f, 0.42f}, {0.88f, 0.42f}, {0.88f, 0.58f}, {0.58f, 0.58f}}, c);
}

void DrawRestart(UiPainter& p, Rect r, Color c) {
    // Three quarters of a circle with an arrowhead at its open end.
    IconSquare q(p, r);
    const float s = q.size();
    // Runs from the top through the left and the bottom to the right, leaving the upper right
    // quarter open.
    q.Ring(0.5f, 0.5f, 0.38f, 0.12f, c, 0.5f * kPi, 2.0f * kPi);
    // 0.32 is the middle of the stroke, 0.38 less half of 0.12; the head points up, the way the
    // arc is heading there.
    const Vec2 end = q.At(0.5f + 0.32f, 0.5f);
    const std::array<Vec2, 3> head{Vec2{end.x - 0.16f * s, end.y}, Vec2{end.x + 0.16f * s, end.y},
                                   Vec2{end.x, end.y + 0.2f * s}};
    p.ConvexPolygon(head.data(), 3, c);
}

void DrawHeart(UiPainter& p, Rect r, Color c) {
    IconSquare q(p, r);
    q.Disc(0.32f, 0.62f, 0.2f, c);
    q.Disc(0.68f, 0.62f, 0.2f, c);
    // The side corners at 0.12 and 0.88 lie level with the outer edges of the discs, 0.32 - 0.2
    // and 0.68 + 0.2.
    q.Poly({{0.5f, 0.1f}, {0.88f, 0.52f}, {0.5f, 0.62f}, {0.12f, 0.52f}}, c);
}

/// A downward arrow setting a small cannon onto a flat pad.
void DrawDeploy(UiPainter& p, Rect r, Color c) {
    IconSquare q(p, r);
    const Color dark = Shade(c, 0.75f);
    // The pad, seen slightly from above, and the cannon standing on it.
    p.Ellipse(q.At(0.5f, 0.14f), {0.42f * q.size(), 0.1f * q.size()}, dark);
    q.Poly({{0.28f, 0.2f}, {0.72f, 0.2f}, {0.64f, 0.3f}, {0.36f, 0.3f}}, c);
    q.Disc(0.5f, 0.36f, 0.13f, c);
    q.Line(0.5f, 0.38f, 0.82f, 0.52f, 0.12f, c);
    // The arrow above it, pointing down.
    q.Poly({{0.22f, 0.7f}, {0.5f, 0.44f}, {0.78f, 0.7f}}, c);
    q.Poly({{0.4f, 0.69f}, {0.6f, 0.69f}, {0.6f, 0.94f}, {0.4f, 0.94f}}, c);
}

/// Two small cannons joining under a thick upward chevron: one cannon, one level up.
void DrawMerge(UiPainter& p, Rect r, Color c) {
    IconSquare q(p, r);
    const Color dark = Shade(c, 0.75f);
    for (float side : {-1.0f, 1.0f}) {
        // The side mirrors the cannon: at -1 the barrel leans from 0.26 to 0.42, at +1 from 0.74
        // to 0.58, so both point inwards.
        const float x = 0.5f + side * 0.24f;
        q.Disc(x, 0.2f, 0.1f, dark);
        q.Line(x, 0.22f, x - side * 0.16f, 0.38f, 0.09f, dark);
    }
    // Draws two chevrons, with peaks at 0.72 and 0.94; the upper one's rounded tip just reaches
    // the top of the square.
    for (float y : {0.52f, 0.74f}) {
        q.Line(0.18f, y, 0.5f, y + 0.2f, 0.12f, c);
        q.Line(0.5f, y + 0.2f, 0.82f, y, 0.12f, c);
        q.Disc(0.5f, y + 0.2f, 0.06f, c);
    }
}

/// A box with an upward arrow over it.
void DrawPickUp(UiPainter& p, Rect r, Color c) {
    IconSquare q(p, r);
    const Color dark = Shade(c, 0.75f);
    q.Poly({{0.2f, 0.06f}, {0.8f, 0.06f}, {0.8f, 0.42f}, {0.2f, 0.42f}}, c);
    q.Poly({{0.45f, 0.06f}, {0.55f, 0.06f}, {0.55f, 0.42f}, {0.45f, 0.42f}}, dark);
    q.Poly({{0.16f, 0.42f}, {0.84f, 0.42f}, {0.84f, 0.49f}, {0.16f, 0.49f}}, dark);
    q.Poly({{0.22f, 0.7f}, {0.78f, 0.7f}, {0.5f, 0.96f}}, c);
    q.Poly({{0.4f, 0.55f}, {0.6f, 0.55f}, {0.6f, 0.71f}, {0.4f, 0.71f}}, c);
}

struct IconDrawer {
    GameIcon icon;
    ImageDrawer draw;
};

// An icon needs a row here to be drawn. Each function belongs in one row only, since Of returns
// the first icon whose function matches.
constexpr std::array kDrawers = {
    IconDrawer{GameIcon::Coin, &DrawCoin},
    IconDrawer{GameIcon::Bullet, &DrawBullet},
    IconDrawer{GameIcon::Cannon, &DrawCannon},
    IconDrawer{GameIcon::Arrow, &DrawArrow},
    IconDrawer{GameIcon::Gear, &DrawGear},
    IconDrawer{GameIcon::Vibration, &DrawVibration},
    IconDrawer{GameIcon::Check, &DrawCheck},
    IconDrawer{GameIcon::Cross, &DrawCross},
    IconDrawer{GameIcon::Plus, &DrawPlus},
    IconDrawer{GameIcon::Restart, &DrawRestart},
    IconDrawer{GameIcon::Heart, &DrawHeart},
    IconDrawer{GameIcon::Deploy, &DrawDeploy},
    IconDrawer{GameIcon::Merge, &DrawMerge},
    IconDrawer{GameIcon::PickUp, &DrawPickUp},
    IconDrawer{GameIcon::VibrationOff, &DrawVibrationOff},
    IconDrawer{GameIcon::Sound, &DrawSound},
    IconDrawer{GameIcon::SoundOff, &DrawSoundOff},
};

}  // namespace

ImageDrawer GameIcons::DrawerOf(GameIcon icon) {
    for (const IconDrawer& d : kDrawers)
        if (d.icon == icon) return d.draw;
    return nullptr;
}

// An icon without a drawer resets the image to a plain rectangle, so one that showed an icon
// before does not keep it.
void GameIcons::Apply(Image& image, GameIcon icon) {
    if (ImageDrawer draw = DrawerOf(icon)) {
        image.SetCustom(draw);
    } else {
        image.shape = ImageShape::Rect;
        image.drawer = nullptr;
    }
}

Image* GameIcons::Add(GameObject& obj, GameIcon icon, Color color) {
    auto* image = obj.AddComponent<Image>();
    Apply(*image, icon);
    image->SetColor(color);
    // Lets the pointer through to whatever lies under the icon, such as a button's face.
    image->raycastTarget = false;
    return image;
}

GameIcon GameIcons::Of(const Image& image) {
    // The shape is checked as well as the drawer, since a drawer counts only while the shape is
    // Custom; a custom drawer from elsewhere also ends as None.
    if (image.shape != ImageShape::Custom || !image.drawer) return GameIcon::None;
    for (const IconDrawer& d : kDrawers)
        if (d.draw == image.drawer) return d.icon;
    return GameIcon::None;
}

}  // namespace sf
