// Surface of a mesh: colour (multiplied with the vertex colours), emission colour (added,
// unlit), a main texture with offset and scale (a scrolling conveyor), and a blend mode.
// Materials are shared by default; MeshRenderer::material() makes a private copy.
#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"

namespace sf {

class GameObject;
class Tween;
class TweenManager;

class Material {
public:
    static std::shared_ptr<Material> Create(Color color = Color::White());
    /// A copy with the same values (and the same texture object).
    std::shared_ptr<Material> Clone() const;

    Color color() const { return _color; }
    void SetColor(Color c) { _color = c; }
    Color emissionColor() const { return _emission; }
    void SetEmissionColor(Color c) { _emission = c; }
    const std::shared_ptr<Texture>& mainTexture() const { return _mainTexture; }
    void SetMainTexture(std::shared_ptr<Texture> t) { _mainTexture = std::move(t); }
    Vec2 mainTextureOffset() const { return _offset; }
    void SetMainTextureOffset(Vec2 o) { _offset = o; }
    Vec2 mainTextureScale() const { return _scale; }
    void SetMainTextureScale(Vec2 s) { _scale = s; }
    /// Opaque writes depth; the others blend and are drawn after every opaque mesh.
    BlendMode blendMode() const { return _blend; }
    void SetBlendMode(BlendMode b) { _blend = b; }

    /// Tweens of the material's values, owned by `owner` (killed with it).
    static Tween TweenColor(TweenManager& tweens, GameObject& owner, std::shared_ptr<Material> m, Color to,
                            float duration);
    static Tween TweenEmissionColor(TweenManager& tweens, GameObject& owner, std::shared_ptr<Material> m, Color to,
                                    float duration);
    static Tween TweenMainTextureOffset(TweenManager& tweens, GameObject& owner, std::shared_ptr<Material> m, Vec2 to,
                                        float duration);

private:
    Color _color = Color::White();
    Color _emission = Color::Black();
    std::shared_ptr<Texture> _mainTexture;
    Vec2 _offset{0, 0};
    Vec2 _scale{1, 1};
    BlendMode _blend = BlendMode::Opaque;
};

}  // namespace sf
