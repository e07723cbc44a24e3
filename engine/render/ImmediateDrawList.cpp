/*
 * Collects vertices, indices and commands in three growing lists; a command covers a run of
 * indices, and indices count from the start of the vertex list, not of the command.
 */
#include "engine/render/ImmediateDrawList.h"

namespace sf {

void ImmediateDrawList::Begin(CompareFunction depthTest, BlendMode blend) {
    auto first = static_cast<uint32_t>(_indices.size());
    if (!_commands.empty()) {
        ImmediateCommand& last = _commands.back();
        if (last.depthTest == depthTest && last.blend == blend && last.firstIndex + last.indexCount == first) return;
        // A command that got no triangles is overwritten, so switching state twice leaves no empty
        // command between.
        if (last.indexCount == 0) {
            last = {first, 0, depthTest, blend};
            return;
        }
    }
    _commands.push_back({first, 0, depthTest, blend});
}

uint32_t ImmediateDrawList::AddVertex(Vec3 p, uint32_t rgba) {
    _vertices.push_back({p, rgba});
    return static_cast<uint32_t>(_vertices.size() - 1);
}

void ImmediateDrawList::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    // Triangles added before any Begin get a default command, since back() on an empty vector is
    // undefined.
    if (_commands.empty()) Begin(CompareFunction::LessEqual, BlendMode::Transparent);
    _indices.push_back(a);
    _indices.push_back(b);
    _indices.push_back(c);
    _commands.back().indexCount += 3;
}

void ImmediateDrawList::Clear() {
    _vertices.clear();
    _indices.clear();
    _commands.clear();
}

}  // namespace sf
