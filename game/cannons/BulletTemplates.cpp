/*
 * Builds the object tree of one bullet from its look. Small functions turn the look's size and
 * colours into emitter settings, the Dress functions add those emitters to an effect, and Make
 * wraps the whole assembly in a callback that works on the root object it is handed. Nothing is
 * created until that callback runs. The finished root carries a Bullet that holds pointers to the
 * three effect children, and Fill makes one such template for each look in a list.
 */
#include "game/cannons/BulletTemplates.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "game/cannons/Bullet.h"
#include "game/cannons/BulletsList.h"
#include "game/data/BulletLookData.h"

namespace sf {
namespace {

Color Faded(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }
// k is the share of white: 0 keeps the colour and 1 gives white.
Color Lighter(Color c, float k) { return Color::Lerp(c, Color::White(), k); }

// Each effect gets a child object of its own, so that Make can switch the projectile off without
// touching the flash or the impact. The emitters are left to the caller.
ParticleEffect* Effect(GameObject& parent, const char* name, float duration) {
    GameObject* obj = parent.scene().CreateObject(name, &parent);
    auto* effect = obj->AddComponent<ParticleEffect>();
    effect->duration = duration;
    return effect;
}

// A bullet's particle effects, an emitter a row, sized and coloured by its look (look.size,
// look.trail, look.impact).
ParticleEmitter FlashCore(const BulletLookData& look) {
    // A single particle at time 0, scaled by the look: a size of 0.2 starts the core at 0.9 to
    // 1.0.
    return {.maxParticles = 2,
            .bursts = {{0, 1}},
            .startLifetime = {0.1f, 0.12f},
            .startSpeed = {0, 0},
            .startSize = {look.size * 4.5f, look.size * 5.0f},
            .startColorA = Lighter(look.trail, 0.6f),
            .startColorB = Color::White(),
            .sizeAtEnd = 1.4f,
            .colorAtEnd = {1, 1, 1, 0}};
}
ParticleEmitter FlashSparks(const BulletLookData& look) {
    return {.maxParticles = 14,
            .bursts = {{0, 12}},
            .startLifetime = {0.1f, 0.2f},
            .startSpeed = {4, 8},
            .startSize = {look.size * 0.8f, look.size * 1.2f},
            .startColorA = look.trail,
            .startColorB = Lighter(look.trail, 0.5f),
            .coneAngle = 22,
            .drag = 4,
            .sizeAtEnd = 0.3f};
}
ParticleEmitter Trail(const BulletLookData& look) {
    // The cap leaves room for the steady rate: 160 particles a second living at most 0.3 s make
    // about 48 at once, below 64. Raise the cap along with the rate or the lifetime, or the streak
    // thins out.
    return {.maxParticles = 64,
            .rateOverTime = 160,
            .bursts = {},
            .startLifetime = {0.22f, 0.3f},
            .startSpeed = {0, 0.3f},
            .startSize = {look.size * 1.3f, look.size * 1.6f},
            .startColorA = look.trail,
            .startColorB = Lighter(look.trail, 0.4f),
            .sizeAtEnd = 0.2f,
            .colorAtEnd = {1, 1, 1, 0}};
}
ParticleEmitter Glow(const BulletLookData& look) {
    // Particles this short-lived are replaced all the time, so the glow stays with the ball
    // instead of trailing: 60 a second for at most 0.06 s is about 4 alive.
    return {.maxParticles = 8,
            .rateOverTime = 60,
            .bursts = {},
            .startLifetime = {0.05f, 0.06f},
            .startSpeed = {0, 0},
            .startSize = {look.size * 2.4f, look.size * 2.6f},
            .startColorA = Faded(Lighter(look.trail, 0.5f), 0.7f),
            .startColorB = Faded(look.trail, 0.7f),
            .colorAtEnd = {1, 1, 1, 0.3f}};
}
ParticleEmitter HitFlash(const BulletLookData& look) {
    return {.maxParticles = 2,
            .bursts = {{0, 1}},
            .startLifetime = {0.14f, 0.16f},
            .startSpeed = {0, 0},
            .startSize = {look.size * 6, look.size * 7},
            .startColorA = Faded(Lighter(look.impact, 0.3f), 0.9f),
            .startColorB = Faded(look.impact, 0.9f),
            .sizeAtEnd = 1.6f,
            .colorAtEnd = {1, 1, 1, 0}};
}
ParticleEmitter HitDebris(const BulletLookData& look) {
    // All 14 pieces come in one burst, so the cap must not fall below that number.
    return {.maxParticles = 18,
            .bursts = {{0, 14}},
            .startLifetime = {0.25f, 0.45f},
            .startSpeed = {3, 6.5f},
            .startSize = {look.size * 0.9f, look.size * 1.5f},
            .startColorA = look.impact,
            .startColorB = look.trail,
            .gravity = 7,
            .drag = 1,
            .sizeAtEnd = 0.2f};
}

/// A bright core and a spray of sparks along the muzzle's forward.
void DressFlash(ParticleEffect& flash, const BulletLookData& look) {
    flash.AddEmitter(FlashCore(look));
    flash.AddEmitter(FlashSparks(look));
}

/// The streak the ball leaves while it flies and a glow around the ball; the ball is a child
/// that moves with it.
void DressProjectile(ParticleEffect& projectile, const BulletLookData& look) {
    // The flight time comes from the cannon's settings and may be longer than this effect's one
    // second, so the effect loops instead of running out in the air.
    projectile.looping = true;
    projectile.AddEmitter(Trail(look));
    projectile.AddEmitter(Glow(look));
    // Being a child of the projectile's object, the ball is hidden and shown together with the
    // streak and the glow.
    GameObject* ball = projectile.gameObject().scene().CreateObject("Ball", &projectile.gameObject());
    auto* r = ball->AddComponent<MeshRenderer>();
    r->SetMesh(Meshes::Sphere(look.size * 0.5f, look.color, 10, 6));
}

/// A flash and a burst of debris of the impact colour.
void DressHit(ParticleEffect& hit, const BulletLookData& look) {
    hit.AddEmitter(HitFlash(look));
    hit.AddEmitter(HitDebris(look));
}

}  // namespace

Template BulletTemplates::Make(const BulletLookData& look) {
    const size_t index = static_cast<size_t>(look.Type);
    // The type indexes the name table. A value past its end, or a negative one, which turns into a
    // huge size_t, gets the plain name instead of reading out of bounds.
    std::string name =
        index < BulletLookData::kTypeNames.size() ? std::string(BulletLookData::kTypeNames[index]) : "Bullet";
    // The look is captured by value, because the template can be run after the caller's reference
    // has ended.
    return {std::move(name), [look](GameObject& root) {
                ParticleEffect* flash = Effect(root, "Flash", 0.2f);
                DressFlash(*flash, look);
                ParticleEffect* projectile = Effect(root, "Projectile", 1);
                DressProjectile(*projectile, look);
                projectile->gameObject().SetActive(false);  // shown from the shot to the landing
                ParticleEffect* hit = Effect(root, "Hit", kImpactTime);
                DressHit(*hit, look);

                auto* bullet = root.AddComponent<Bullet>();
                bullet->SetType(look.Type);
                bullet->SetFlash(flash);
                bullet->SetProjectile(projectile);
                bullet->SetHit(hit);
            }};
}

// Appends without clearing the list. BulletsMap() keeps the map it first builds from a filled
// list, so call this before the bullets are looked up; of two looks with one type the first wins
// there.
void BulletTemplates::Fill(BulletsList& list, const AssetList<BulletLookData>& looks) {
    for (const auto& entry : looks.entries()) list.Bullets.push_back({entry.value.Type, Make(entry.value)});
}

}  // namespace sf
