/*
 * Keeps the enabled mesh renderers in a persistent list ordered by batch key and turns it into a
 * draw frame on demand. Renderers add and remove themselves between frames; a removal leaves a
 * null entry, which the next gather drops before it refreshes keys and re-sorts if needed. Each
 * renderer stores its own index into the list, so every step that moves entries must write those
 * indices back. A gather then runs camera, hooks, meshes, particles and interface in that order,
 * and the finished frame goes to the current renderer.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/fx/ParticleSimulation.h"
#include "engine/render/Draw.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderHooks.h"
#include "engine/ui/UiDrawList.h"

namespace sf {

RenderSystem::RenderSystem(Scene& scene) : _scene(scene) { _sorted.reserve(256); }

RenderSystem::~RenderSystem() {
    // Renderers still listed here are marked unregistered, so none keeps an index into a list that
    // is gone.
    for (const SortItem& item : _sorted)
        if (item.renderer) item.renderer->_slot = -1;
}

// Does nothing for a renderer that already holds a slot. The ever-growing order number makes every
// key distinct, so renderers with equal mesh, texture and blend keep their registration order.
void RenderSystem::Register(MeshRenderer* r) {
    if (r->_slot >= 0) return;
    SortItem item = KeyOf(*r);
    item.order = _nextOrder++;
    item.renderer = r;
    // Appended after the sorted ones: in order only if it sorts after the last.
    _unsorted = _unsorted || (!_sorted.empty() && item < _sorted.back());
    r->_slot = static_cast<int>(_sorted.size());
    _sorted.push_back(item);
}

// Reserves at least double the old capacity, so creating renderers one at a time rarely
// reallocates. With capacity 256, the 129th renderer needs room for 258 and gets 512.
void RenderSystem::CountExisting(int delta) {
    _existing += delta;
    // Holes stay at most half the list (Unregister compacts past that): twice the renderers.
    const size_t room = 2 * static_cast<size_t>(std::max(_existing, 0));
    if (_sorted.capacity() < room) _sorted.reserve(std::max(room, 2 * _sorted.capacity()));
}

// The slot must be in range and still point back at this renderer; otherwise the call is ignored,
// which makes a second call harmless.
void RenderSystem::Unregister(MeshRenderer* r) {
    int slot = r->_slot;
    if (slot < 0 || slot >= static_cast<int>(_sorted.size()) || _sorted[static_cast<size_t>(slot)].renderer != r)
        return;
    // A hole keeps the order of the rest; the next gather closes it.
    _sorted[static_cast<size_t>(slot)].renderer = nullptr;
    ++_holes;
    r->_slot = -1;
    _statics.Leave(*r);
    // Without gathering (headless) no frame closes the holes: close them here once they are
    // half the list, so its size stays bounded by the renderers ever enabled at once.
    if (_holes * 2 > static_cast<int>(_sorted.size())) Compact();
}

// Erasing keeps the relative order, so no sort is needed afterwards, but survivors shift down and
// their slots must be renumbered.
void RenderSystem::Compact() {
    if (_holes == 0) return;
    std::erase_if(_sorted, [](const SortItem& item) { return item.renderer == nullptr; });
    _holes = 0;
    for (size_t i = 0; i < _sorted.size(); ++i) _sorted[i].renderer->_slot = static_cast<int>(i);
}

// A missing mesh or texture counts as id 0, and a missing material as the default one. The order
// and renderer fields are left for the caller to fill in.
RenderSystem::SortItem RenderSystem::KeyOf(const MeshRenderer& r) {
    SortItem item;
    const Mesh* mesh = r._mesh.get();
    const Material& m = r._material ? *r._material : *MeshRenderer::DefaultMaterial();
    const Texture* tex = m.mainTexture().get();
    item.transparent = static_cast<uint8_t>(m.blendMode() == BlendMode::Opaque ? 0 : 1);
    item.blend = static_cast<uint8_t>(m.blendMode());
    item.mesh = mesh ? mesh->id() : 0;
    item.texture = tex ? tex->id() : 0;
    return item;
}

void RenderSystem::UpdateOrder() {
    // Must come first: the loops below dereference every entry's renderer without a null check.
    Compact();
    // A mesh or material may change without the renderer coming or going: keys are read
    // again every frame, which is cheap next to sorting them.
    const SortItem* previous = nullptr;
    for (SortItem& item : _sorted) {
        // Marked static after it came (or since it came): merged from now on.
        if (item.renderer->isStatic && item.renderer->_static == MeshRenderer::StaticState::Unmerged)
            _statics.Join(*item.renderer);
        SortItem now = KeyOf(*item.renderer);
        if (!now.SameKey(item)) {
            // The registration number is carried over, so a renderer whose key changes keeps its
            // place among equals.
            now.order = item.order;
            now.renderer = item.renderer;
            item = now;
        }
        // Both neighbours already have fresh keys here, so one pass over adjacent pairs is enough
        // to tell whether the list is still in order.
        if (previous && item < *previous) _unsorted = true;
        previous = &item;
    }
    if (_unsorted) {
        std::sort(_sorted.begin(), _sorted.end());
        _unsorted = false;
        ++_sortCount;
    }
    for (size_t i = 0; i < _sorted.size(); ++i) _sorted[i].renderer->_slot = static_cast<int>(i);
}

void RenderSystem::OnRender() {
    // Headless: nothing is drawn, so nothing is gathered.
    if (!_gathering && _renderer == &_null) return;
    BuildFrame();
    _renderer->Render(_frame);
}

// Ignores the gathering switch, so a frame is built even where the render point would skip it.
void RenderSystem::RenderAgain(const SmallFunction<void(RenderFrame&)>& decorate) {
    BuildFrame();
    if (decorate) decorate(_frame);
    _renderer->Render(_frame);
}

void RenderSystem::BuildFrame() {
    _frame.Clear();
    _frame.width = Screen::width();
    _frame.height = Screen::height();
    _frame.settings = settings;
    _frame.clearColor = Color::Black();

    // Without a usable camera the meshes, particles and hooks are skipped, but the interface is
    // still gathered over a black background.
    Camera* camera = MainCamera();
    if (camera) {
        _frame.hasCamera = true;
        _frame.view = camera->ViewMatrix();
        _frame.projection =
            camera->ProjectionMatrix(static_cast<float>(_frame.width) / static_cast<float>(_frame.height));
        _frame.cameraPosition = camera->transform().position();
        _frame.clearColor = camera->backgroundColor;

        // Listeners run before the meshes are collected, so objects they move show up in this
        // frame. The view and projection were already copied, so a camera they move does not.
        Draw::Begin(&_frame.immediate);
        RenderHooks::beginCameraRendering().Raise(*camera);
        Draw::End();

        CollectMeshes();
        CollectParticles();
    }
    if (_renderer->drawsInterface()) CollectUi(_scene, _frame.ui);
}

// The remembered camera is reused while it stays main, active and enabled. A main camera belonging
// to another scene counts as none, and the lookup is then repeated at the next gather.
Camera* RenderSystem::MainCamera() {
    Camera* c = _camera.Get();
    if (!c || !c->isMain || !c->IsActiveAndEnabled()) {
        c = Camera::main();
        if (c && &c->scene() != &_scene) c = nullptr;
        _camera = c;
    }
    return c;
}

bool RenderSystem::BlobShadow(const Mesh& mesh, const Mat4& model, Vec3 lossyScale, const RenderSettings& s,
                              ShadowBlob& out) {
    const Bounds& b = mesh.bounds();
    Vec3 center = model.MultiplyPoint(b.center());
    Vec3 size = b.size();
    float bottom = center.y - size.y * 0.5f * std::fabs(lossyScale.y);
    float height = std::max(bottom - s.shadowGroundHeight, 0.0f);
    // The blob fades linearly with height: with a fade height of 4 and strength 0.35, a caster
    // whose bottom is 1 above the ground gets 0.75 * 0.35 = 0.26. A bottom below the ground counts
    // as height 0, and a fade height of 0 or less turns fading off.
    float fade = s.shadowFadeHeight > 0 ? 1 - height / s.shadowFadeHeight : 1;
    if (fade <= 0) return false;
    // The wider horizontal side sets the radius: a 2 by 1 footprint at scale 0.6 gives 1.2.
    float radius = std::max(size.x * std::fabs(lossyScale.x), size.z * std::fabs(lossyScale.z)) * s.shadowRadiusScale;
    out = {{center.x, s.shadowGroundHeight, center.z}, radius, s.shadowStrength * fade};
    return true;
}

void RenderSystem::CollectMeshes() {
    // Has to precede the refresh of the statics, since newly marked renderers join the merge in
    // it.
    UpdateOrder();
    const RenderSettings& s = settings;
    // Statics first: a member that changed leaves the merge before anything is drawn.
    _statics.Refresh();
    if (const Mesh* merged = _statics.mesh().get(); !merged->indices().empty()) {
        _frame.batches.push_back(
            {merged, nullptr, BlendMode::Opaque, static_cast<uint32_t>(_frame.instances.size()), 1});
        MeshInstance baked;  // the members' world places and colours are in the vertices
        baked.color = Color::White();
        baked.emission = {0, 0, 0, 0};
        _frame.instances.push_back(baked);
    }
    // The loop below skips merged members, so their shadows are added here.
    if (s.shadowStrength > 0) _statics.AppendShadows(s, _frame.shadows);

    MeshBatch* batch = nullptr;
    for (const SortItem& item : _sorted) {
        const MeshRenderer* r = item.renderer;
        if (r->_static == MeshRenderer::StaticState::Merged) continue;
        const Mesh* mesh = r->_mesh.get();
        if (!mesh || mesh->indices().empty()) continue;
        const Material& m = r->_material ? *r->_material : *MeshRenderer::DefaultMaterial();
        // A batch is a run of neighbours that agree on mesh, texture and blend, which is why the
        // list must be sorted. Meshes A, A, B with equal materials give a batch of two instances
        // and a batch of one.
        if (!batch || batch->mesh != mesh || batch->texture != m.mainTexture().get() || batch->blend != m.blendMode()) {
            _frame.batches.push_back(
                {mesh, m.mainTexture().get(), m.blendMode(), static_cast<uint32_t>(_frame.instances.size()), 0});
            // Taken again after each push, because growing the vector may move the batches.
            batch = &_frame.batches.back();
        }
        MeshInstance inst;
        inst.model = r->transform().localToWorldMatrix();
        inst.color = m.color();
        Color e = m.emissionColor();
        // The alpha channel carries the morph weight, forced to 0 for meshes without a morph
        // target.
        inst.emission = {e.r, e.g, e.b, mesh->hasMorphTarget() ? r->_morphWeight : 0.0f};
        Vec2 o = m.mainTextureOffset(), sc = m.mainTextureScale();
        inst.uvTransform = {o.x, o.y, sc.x, sc.y};
        _frame.instances.push_back(inst);
        ++batch->count;

        ShadowBlob blob;
        if (r->castShadow && s.shadowStrength > 0 &&
            BlobShadow(*mesh, inst.model, r->transform().lossyScale(), s, blob))
            _frame.shadows.push_back(blob);
    }
}

void RenderSystem::CollectParticles() {
    const ParticleSimulation* sim = _scene.GetSystem<ParticleSimulation>();
    if (!sim) return;
    ParticleDrawList& out = _frame.particles;
    for (const ParticleEffect* effect : sim->effects()) {
        for (int e = 0; e < effect->emitterCount(); ++e) {
            std::span<const Particle> live = effect->particles(e);
            if (live.empty()) continue;
            // Begin continues the last batch when shape and blend match, so all emitters share
            // one: 30 and 20 live particles become a single batch of 50.
            out.Begin(ParticleShape::Circle, BlendMode::Transparent);
            for (const Particle& p : live) out.Add({p.position, p.size, p.color, 0});
        }
    }
}

}  // namespace sf
