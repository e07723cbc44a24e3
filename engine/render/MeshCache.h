// Generated meshes shared by the parameters of their shape: asking twice with an equal key gives
// the same Mesh object, so the renderers using it are drawn in one instanced draw. The cache
// holds no mesh alive by itself: the last renderer or template letting go frees it (and its GPU
// copy), and the next ask builds it anew. Meshes taken from it are shared, so never edited.
#pragma once

#include <map>
#include <memory>

#include "engine/render/Mesh.h"

namespace sf {

/// `Key` is ordered (operator<, e.g. a struct with a defaulted <=>) and holds every parameter
/// the shape is built from.
template <typename Key> class MeshCache {
public:
    /// The mesh of `key`, built by `make()` (returning std::shared_ptr<Mesh>) when no one holds it.
    template <typename Make> std::shared_ptr<Mesh> Get(const Key& key, Make&& make) {
        auto it = _meshes.find(key);
        if (it != _meshes.end())
            if (std::shared_ptr<Mesh> held = it->second.lock()) return held;
        std::shared_ptr<Mesh> built = make();
        // Building is rare (a new shape or one let go): the moment to drop the freed entries.
        std::erase_if(_meshes, [](const auto& entry) { return entry.second.expired(); });
        _meshes[key] = built;
        return built;
    }

    /// Meshes of this cache that someone still holds.
    int liveCount() const {
        int n = 0;
        for (const auto& [key, mesh] : _meshes) n += mesh.expired() ? 0 : 1;
        return n;
    }

private:
    std::map<Key, std::weak_ptr<Mesh>> _meshes;
};

}  // namespace sf
