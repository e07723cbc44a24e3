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
Color Lighter(Color c, float k) { return Color::Lerp(c, Color::White(), k); }

ParticleEffect* Effect(GameObject& parent, const char* name, float duration) {
    GameObject* obj = parent.scene().CreateObject(name, &parent);
    auto* effect = obj->AddComponent<ParticleEffect>();
    effect->duration = duration;
    return effect;
}

/// A bright core and a spray of sparks along the muzzle's forward.
void DressFlash(ParticleEffect& flash, const BulletLookData& look) {
    ParticleEmitter core;
    core.maxParticles = 2;
    core.bursts = {{0, 1}};
    core.startLifetime = {0.1f, 0.12f};
    core.startSpeed = {0, 0};
    core.startSize = {look.size * 4.5f, look.size * 5.0f};
    core.startColorA = Lighter(look.trail, 0.6f);
    core.startColorB = Color::White();
    core.sizeAtEnd = 1.4f;
    core.colorAtEnd = {1, 1, 1, 0};
    flash.AddEmitter(core);
    ParticleEmitter sparks;
    sparks.maxParticles = 14;
    sparks.bursts = {{0, 12}};
    sparks.startLifetime = {0.1f, 0.2f};
    sparks.startSpeed = {4, 8};
    sparks.startSize = {look.size * 0.8f, look.size * 1.2f};
    sparks.startColorA = look.trail;
    sparks.startColorB = Lighter(look.trail, 0.5f);
    sparks.coneAngle = 22;
    sparks.drag = 4;
    sparks.sizeAtEnd = 0.3f;
    flash.AddEmitter(sparks);
}

/// The streak the ball leaves while it flies and a glow around the ball; the ball is a child
/// that moves with it.
void DressProjectile(ParticleEffect& projectile, const BulletLookData& look) {
    projectile.looping = true;
    ParticleEmitter trail;
    trail.maxParticles = 64;
    trail.rateOverTime = 160;
    trail.startLifetime = {0.22f, 0.3f};
    trail.startSpeed = {0, 0.3f};
    trail.startSize = {look.size * 1.3f, look.size * 1.6f};
    trail.startColorA = look.trail;
    trail.startColorB = Lighter(look.trail, 0.4f);
    trail.sizeAtEnd = 0.2f;
    trail.colorAtEnd = {1, 1, 1, 0};
    projectile.AddEmitter(trail);
    ParticleEmitter glow;
    glow.maxParticles = 8;
    glow.rateOverTime = 60;
    glow.startLifetime = {0.05f, 0.06f};
    glow.startSpeed = {0, 0};
    glow.startSize = {look.size * 2.4f, look.size * 2.6f};
    glow.startColorA = Faded(Lighter(look.trail, 0.5f), 0.7f);
    glow.startColorB = Faded(look.trail, 0.7f);
    glow.colorAtEnd = {1, 1, 1, 0.3f};
    projectile.AddEmitter(glow);
    GameObject* ball = projectile.gameObject().scene().CreateObject("Ball", &projectile.gameObject());
    auto* r = ball->AddComponent<MeshRenderer>();
    r->SetMesh(Meshes::Sphere(look.size * 0.5f, look.color, 10, 6));
}

/// A flash and a burst of debris of the impact colour.
void DressHit(ParticleEffect& hit, const BulletLookData& look) {
    ParticleEmitter flash;
    flash.maxParticles = 2;
    flash.bursts = {{0, 1}};
    flash.startLifetime = {0.14f, 0.16f};
    flash.startSpeed = {0, 0};
    flash.startSize = {look.size * 6, look.size * 7};
    flash.startColorA = Faded(Lighter(look.impact, 0.3f), 0.9f);
    flash.startColorB = Faded(look.impact, 0.9f);
    flash.sizeAtEnd = 1.6f;
    flash.colorAtEnd = {1, 1, 1, 0};
    hit.AddEmitter(flash);
    ParticleEmitter debris;
    debris.maxParticles = 18;
    debris.bursts = {{0, 14}};
    debris.startLifetime = {0.25f, 0.45f};
    debris.startSpeed = {3, 6.5f};
    debris.startSize = {look.size * 0.9f, look.size * 1.5f};
    debris.startColorA = look.impact;
    debris.startColorB = look.trail;
    debris.gravity = 7;
    debris.drag = 1;
    debris.sizeAtEnd = 0.2f;
    hit.AddEmitter(debris);
}

}  // namespace

Template BulletTemplates::Make(const BulletLookData& look) {
    const size_t index = static_cast<size_t>(look.Type);
    std::string name =
        index < BulletLookData::kTypeNames.size() ? std::string(BulletLookData::kTypeNames[index]) : "Bullet";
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

void BulletTemplates::Fill(BulletsList& list, const AssetList<BulletLookData>& looks) {
    for (const auto& entry : looks.entries()) list.Bullets.push_back({entry.value.Type, Make(entry.value)});
}

}  // namespace sf
