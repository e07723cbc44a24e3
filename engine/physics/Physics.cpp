/*
 * Keeps the layer matrix as one 32-bit row per layer, where bit b of row a is set while layers a
 * and b meet. Writes go to both rows, so the matrix stays symmetric. A real change raises
 * _version, which PhysicsWorld compares before a step to decide whether to re-filter its fixtures.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace sf {

namespace {
bool ValidLayer(int l) { return l >= 0 && l < Physics::kLayerCount; }
}  // namespace

std::array<uint32_t, Physics::kLayerCount> Physics::MakeAllMeetAll() {
    std::array<uint32_t, kLayerCount> m{};
    m.fill(~0u);
    return m;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) return;
    uint32_t before = _masks[static_cast<size_t>(a)];
    if (ignore) {
        // For a = 3 and b = 5, row 3 loses bit 5 and row 5 loses bit 3.
        _masks[static_cast<size_t>(a)] &= ~(1u << b);
        _masks[static_cast<size_t>(b)] &= ~(1u << a);
    } else {
        _masks[static_cast<size_t>(a)] |= 1u << b;
        _masks[static_cast<size_t>(b)] |= 1u << a;
    }
    // By symmetry row b changes exactly when row a does, so one comparison is enough; repeating a
    // setting causes no re-filter.
    if (before != _masks[static_cast<size_t>(a)]) ++_version;
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return ((_masks[static_cast<size_t>(a)] >> b) & 1u) == 0;
}

void Physics::ResetLayerCollisions() {
    // The first row with a cleared bit resets the whole matrix and raises the version once.
    for (uint32_t m : _masks)
        if (m != ~0u) {
            _masks = MakeAllMeetAll();
            ++_version;
            return;
        }
}

LayerMask Physics::CollisionMaskOf(int layer) {
    // An out-of-range layer meets nothing here, yet GetIgnoreLayerCollision returns false for it.
    return ValidLayer(layer) ? LayerMask(_masks[static_cast<size_t>(layer)]) : LayerMask::Nothing();
}

int Physics::OverlapSphere(Vec3 center, float radius, LayerMask mask, std::vector<Collider*>& out,
                           bool includeTriggers) {
    // Cleared before the lookup, so stale results don't survive when there is no scene or world.
    out.clear();
    Scene* scene = Scene::Active();
    PhysicsWorld* world = scene ? scene->GetSystem<PhysicsWorld>() : nullptr;
    if (!world) return 0;
    return world->OverlapSphere(center, radius, mask, out, includeTriggers);
}

}  // namespace sf
