// Base of everything the interface draws (images, texts). A graphic is drawn into its
// RectTransform's rectangle with its colour times the alpha of the groups above it, and is
// what the pointer hits: a raycast target catches the pointer inside its rectangle.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Screen.h"

namespace sf {

class RectTransform;
class UiPainter;

/// What a graphic is drawn into.
struct UiPaintContext {
    Rect rect;         ///< screen pixels (y up), or canvas units on a world canvas
    Vec2 scale{1, 1};  ///< output units per reference unit
    float alpha = 1;   ///< product of the canvas groups above
    bool worldSpace = false;
};

class Graphic : public Component {
public:
    /// Catches the pointer inside its rectangle (and so blocks what lies below).
    bool raycastTarget = true;

    Color color() const { return _color; }
    void SetColor(Color c) { _color = c; }
    RectTransform& rectTransform() const;

    void Awake() override;
    /// Emits the graphic's triangles.
    virtual void Populate(UiPainter& painter, const UiPaintContext& context) = 0;

protected:
    Color _color = Color::White();

private:
    RectTransform* _rect = nullptr;
};

}  // namespace sf
