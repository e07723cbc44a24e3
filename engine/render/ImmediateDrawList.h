// Shapes recorded in immediate mode during "camera begins rendering": world-space coloured
// triangles grouped into commands that share a depth test and a blend mode.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"

namespace sf {

struct ImmediateVertex {
    Vec3 position;      ///< world space
    uint32_t rgba = 0;  ///< r in the lowest byte
};

struct ImmediateCommand {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    CompareFunction depthTest = CompareFunction::LessEqual;
    BlendMode blend = BlendMode::Transparent;
};

class ImmediateDrawList {
public:
    /// Starts a run of triangles with this state; continues the last command when the
    /// state is the same, so consecutive shapes of one style cost one draw call.
    void Begin(CompareFunction depthTest, BlendMode blend);
    uint32_t AddVertex(Vec3 worldPosition, uint32_t rgba);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);

    void Clear();
    const std::vector<ImmediateVertex>& vertices() const { return _vertices; }
    const std::vector<uint32_t>& indices() const { return _indices; }
    const std::vector<ImmediateCommand>& commands() const { return _commands; }
    int triangleCount() const { return static_cast<int>(_indices.size() / 3); }

private:
    std::vector<ImmediateVertex> _vertices;
    std::vector<uint32_t> _indices;
    std::vector<ImmediateCommand> _commands;
};

}  // namespace sf
