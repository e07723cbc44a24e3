/*
 * Builds and copies materials, and animates their colours and texture offset by handing the tween
 * manager a getter, a setter and an end value, with the values packed into a Vec4.
 */
#include "engine/render/Material.h"

#include "engine/tween/TweenManager.h"

namespace sf {

std::shared_ptr<Material> Material::Create(Color color) {
    auto m = std::make_shared<Material>();
    m->_color = color;
    return m;
}

std::shared_ptr<Material> Material::Clone() const { return std::make_shared<Material>(*this); }

namespace {
Vec4 ToVec4(Color c) { return {c.r, c.g, c.b, c.a}; }
Color ToColor(Vec4 v) { return {v.x, v.y, v.z, v.w}; }
}  // namespace

Tween Material::TweenColor(TweenManager& tweens, GameObject& owner, std::shared_ptr<Material> m, Color to,
                           float duration) {
    // Taken before m is moved into the setter. The setter owns the material and the getter only
    // borrows it, so the getter must not outlive the setter; m must not be null, as the getter
    // dereferences it.
    Material* raw = m.get();
    return tweens.To(
        owner, [raw] { return ToVec4(raw->color()); }, [m = std::move(m)](Vec4 v) { m->SetColor(ToColor(v)); },
        ToVec4(to), duration);
}

Tween Material::TweenEmissionColor(TweenManager& tweens, GameObject& owner, std::shared_ptr<Material> m, Color to,
                                   float duration) {
    Material* raw = m.get();
    return tweens.To(
        owner, [raw] { return ToVec4(raw->emissionColor()); },
        [m = std::move(m)](Vec4 v) { m->SetEmissionColor(ToColor(v)); }, ToVec4(to), duration);
}

Tween Material::TweenMainTextureOffset(TweenManager& tweens, GameObject& owner, std::shared_ptr<Material> m, Vec2 to,
                                       float duration) {
    Material* raw = m.get();
    return tweens.To(
        owner,
        [raw] {
            Vec2 o = raw->mainTextureOffset();
            // The offset uses x and y; z and w are zero at both ends and the setter ignores them.
            return Vec4{o.x, o.y, 0, 0};
        },
        [m = std::move(m)](Vec4 v) {
            m->SetMainTextureOffset({v.x, v.y});
        },
        Vec4{to.x, to.y, 0, 0}, duration);
}

}  // namespace sf
