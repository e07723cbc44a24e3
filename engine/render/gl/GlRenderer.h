// Draws a RenderFrame with OpenGL 3.3 core: instanced flat-shaded meshes under one
// directional light with a sky/ground ambient and linear fog, blob shadows, immediate
// shapes, camera-facing particles and the interface. Keeps GPU copies of meshes and
// textures, refreshed when their version changes and freed when the mesh is gone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/IRenderer.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/gl/GlProgram.h"

namespace sf {

class Mesh;
class Texture;

class GlRenderer : public IRenderer {
public:
    GlRenderer() = default;
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Builds the shaders and buffers; needs a current OpenGL 3.3 core context.
    bool Init(std::string& error);
    void Shutdown();
    bool ready() const { return _ready; }

    void Render(const RenderFrame& frame) override;
    RenderStats stats() const override { return _stats; }

    /// The picture drawn so far (read it before swapping): RGBA, first row at the top.
    void ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;

    int meshesOnGpu() const { return static_cast<int>(_meshes.size()); }
    int texturesOnGpu() const { return static_cast<int>(_textures.size() + _uiTextures.size()); }
    /// Frees GPU copies of meshes and textures that no longer exist (done every few seconds anyway).
    void CollectGarbage();

private:
    // GL names and sizes without the GL header, so users of the renderer need none.
    using GLuint = unsigned int;
    using GLsizei = int;
    using GLsizeiptr = std::ptrdiff_t;
    using GLenum = unsigned int;
    static constexpr GLenum kArrayBuffer = 0x8892;  ///< GL_ARRAY_BUFFER

    struct GpuMesh {
        std::weak_ptr<const Mesh> owner;
        uint32_t version = 0;
        GLuint vao = 0, vbo = 0, morphVbo = 0, ebo = 0;
        GLsizei indexCount = 0;
    };
    struct GpuTexture {
        std::weak_ptr<const Texture> owner;
        uint32_t version = 0;
        GLuint id = 0;
        bool owned = false;  ///< a Texture living in a shared_ptr (else kept for the renderer's life)
        int width = 0, height = 0, channels = 0;  ///< of the storage made for an interface texture (held rows)
    };

    GpuMesh* Upload(const Mesh& mesh);
    GLuint TextureOf(const Texture& texture);
    /// The texture's GPU copy; `vScale` stretches its texture coordinates to the rows held there.
    GLuint UiTextureOf(const UiTexture& texture, float& vScale);
    void UploadUiTexture(const UiTexture& texture, int rows, bool fresh, GpuTexture& gpu);
    void DrawMeshes(const RenderFrame& f, const Mat4& viewProj, bool transparent);
    void DrawShadows(const RenderFrame& f, const Mat4& viewProj);
    void DrawImmediate(const RenderFrame& f, const Mat4& viewProj);
    void DrawParticles(const RenderFrame& f, const Mat4& viewProj);
    void DrawInterface(const RenderFrame& f, const Mat4& viewProj);
    static void ApplyBlend(BlendMode b);
    static GLenum DepthFunc(CompareFunction c);
    void Stream(GLuint buffer, GLsizeiptr& capacity, const void* data, GLsizeiptr size, GLenum target = kArrayBuffer);

    bool _ready = false;
    RenderStats _stats;
    int _width = 1, _height = 1;
    uint64_t _frames = 0;

    /// Lit meshes; flat colour times a texture (interface, immediate shapes); round sprites
    /// (shadows, particles). All three pass the same inputs to their fragments, so that the
    /// driver builds one triangle-setup routine for them, not three, at the first frame.
    GlProgram _meshProgram, _flatProgram, _spriteProgram;
    struct MeshUniforms {
        int viewProj = -1, cameraPos = -1, lightDir = -1, lightColor = -1, ambientSky = -1, ambientGround = -1,
            fogColor = -1, fogRange = -1, fogOn = -1, hasTexture = -1;
    } _mesh;
    struct FlatUniforms {
        int viewProj = -1, vScale = -1;
    } _flat;
    struct SpriteUniforms {
        int viewProj = -1, shadow = -1, cameraPos = -1, right = -1, up = -1, fade = -1;
    } _sprite;
    GLuint _instanceVbo = 0;
    GLsizeiptr _instanceCapacity = 0;
    GLuint _quadVbo = 0;  ///< corners of a unit quad, shared by shadows and particles
    GLuint _shadowVao = 0, _shadowVbo = 0;
    GLsizeiptr _shadowCapacity = 0;
    GLuint _immediateVao = 0, _immediateVbo = 0, _immediateEbo = 0;
    GLsizeiptr _immediateVCapacity = 0, _immediateICapacity = 0;
    GLuint _particleVao = 0, _particleVbo = 0;
    GLsizeiptr _particleCapacity = 0;
    GLuint _uiVao = 0, _uiVbo = 0, _uiEbo = 0;
    GLsizeiptr _uiVCapacity = 0, _uiICapacity = 0;
    GLuint _whiteTexture = 0;

    std::unordered_map<uint64_t, GpuMesh> _meshes;
    std::unordered_map<uint64_t, GpuTexture> _textures;
    std::unordered_map<uint32_t, GpuTexture> _uiTextures;
};

}  // namespace sf
