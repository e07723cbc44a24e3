#include "engine/render/gl/GlRenderer.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture.h"

namespace sf {

static_assert(sizeof(GLuint) == sizeof(unsigned int) && sizeof(GLsizeiptr) == sizeof(std::ptrdiff_t));
static_assert(GL_ARRAY_BUFFER == 0x8892);

namespace {

// ---------------------------------------------------------------------------------------
// Shaders
//
// One program draws everything, switched by u_mode: the software rasterizer builds a
// triangle-setup routine for each distinct set of fragment inputs, and those are not kept on
// disk, so five programs cost five of them (4-7 ms each) in the first frame of every start.
// The inputs each kind of draw fills (unfilled arrays read (0, 0, 0, 1)):
//   0 position (mesh, immediate, interface) or quad corner (shadow, particle)
//   1 normal, 2 colour, 3 uv, 4-5 morph position and normal, 6-9 model, 10 instance colour,
//   11 emission (a = morph weight), 12 uv offset and scale, 13 sprite centre and size,
//   14 sprite alpha (shadow) or rotation in degrees (particle)

const char* kVs = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
layout(location = 4) in vec3 a_morphPosition;
layout(location = 5) in vec3 a_morphNormal;
layout(location = 6) in mat4 i_model;
layout(location = 10) in vec4 i_color;
layout(location = 11) in vec4 i_emission;
layout(location = 12) in vec4 i_uvTransform;
layout(location = 13) in vec4 i_sprite;
layout(location = 14) in float i_spriteValue;
uniform int u_mode;  // 0 lit mesh, 1 flat colour times texture, 2 blob shadow, 3 particle
uniform mat4 u_viewProj;
uniform vec3 u_cameraPos;
uniform vec3 u_right;
uniform vec3 u_up;
uniform float u_vScale;  // flat: the part of the texture's height on the GPU
out vec3 v_worldPos;
out vec3 v_normal;
out vec4 v_color;
out vec3 v_emission;
out vec2 v_uv;
// Shadows lie on the ground they darken: pulled this far (scene units) along the view ray, they
// keep their pixels and win the depth test.
const float kShadowPull = 0.02;
void main() {
    v_normal = vec3(0.0, 1.0, 0.0);
    v_emission = vec3(0.0);
    vec3 world;
    if (u_mode == 0) {
        float w = i_emission.a;
        vec3 p = mix(a_position, a_morphPosition, w);
        vec3 n = mix(a_normal, a_morphNormal, w);
        world = (i_model * vec4(p, 1.0)).xyz;
        // The inverse transpose keeps normals right under non-uniform scale. Its direction is
        // the cofactor matrix's (the length does not matter: the fragment normalizes), flipped
        // when the model mirrors; llvmpipe builds this much faster than a general inverse.
        mat3 m = mat3(i_model);
        mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
        v_normal = (dot(m[0], cofactor[0]) < 0.0 ? -1.0 : 1.0) * (cofactor * n);
        v_color = a_color * i_color;
        v_emission = i_emission.rgb;
        v_uv = a_uv * i_uvTransform.zw + i_uvTransform.xy;
    } else if (u_mode == 1) {
        world = a_position;
        v_color = a_color;
        v_uv = vec2(a_uv.x, a_uv.y * u_vScale);
    } else if (u_mode == 2) {
        v_uv = a_position.xy * 2.0;
        world = i_sprite.xyz + vec3(v_uv.x, 0.0, v_uv.y) * i_sprite.w;
        vec3 toCamera = u_cameraPos - world;
        world += toCamera * (kShadowPull / max(length(toCamera), 1e-3));
        v_color = vec4(0.0, 0.0, 0.0, i_spriteValue);
    } else {
        float a = radians(i_spriteValue);
        vec2 c = vec2(a_position.x * cos(a) - a_position.y * sin(a), a_position.x * sin(a) + a_position.y * cos(a));
        world = i_sprite.xyz + (u_right * c.x + u_up * c.y) * i_sprite.w;
        v_uv = a_position.xy;
        v_color = a_color;
    }
    v_worldPos = world;
    gl_Position = u_viewProj * vec4(world, 1.0);
}
)";

const char* kFs = R"(#version 330 core
in vec3 v_worldPos;
in vec3 v_normal;
in vec4 v_color;
in vec3 v_emission;
in vec2 v_uv;
uniform int u_mode;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform vec3 u_cameraPos;
uniform vec3 u_fogColor;
uniform vec2 u_fogRange;
uniform float u_fogOn;
uniform sampler2D u_texture;
uniform float u_hasTexture;
uniform float u_round;
out vec4 o_color;
void main() {
    if (u_mode == 0) {
        vec3 n = normalize(v_normal);
        float lambert = max(dot(n, -u_lightDir), 0.0);
        vec3 ambient = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
        vec4 albedo = v_color;
        if (u_hasTexture > 0.5) albedo *= texture(u_texture, v_uv);
        vec3 c = albedo.rgb * (ambient + u_lightColor * lambert) + v_emission;
        float d = distance(v_worldPos, u_cameraPos);
        float fog = u_fogOn * clamp((d - u_fogRange.x) / max(u_fogRange.y - u_fogRange.x, 1e-4), 0.0, 1.0);
        o_color = vec4(mix(c, u_fogColor, fog), albedo.a);
    } else if (u_mode == 1) {
        o_color = v_color * texture(u_texture, v_uv);
    } else {
        // Round sprites fade out at their edge. Outside it the colour is white with no alpha,
        // which leaves the picture as it is under every blend (no discard: that would cost
        // the opaque meshes their early depth test).
        float a = v_color.a;
        if (u_mode == 2) a *= 1.0 - smoothstep(0.35, 1.0, length(v_uv));
        else if (u_round > 0.5) a *= 1.0 - smoothstep(0.38, 0.5, length(v_uv));
        o_color = a > 0.0 ? vec4(v_color.rgb, a) : vec4(1.0, 1.0, 1.0, 0.0);
    }
}
)";

// ---------------------------------------------------------------------------------------

struct GpuVertex {
    float position[3];
    float normal[3];
    uint8_t color[4];
    float uv[2];
};
struct GpuMorph {
    float position[3];
    float normal[3];
};

uint8_t Byte(float v) { return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f); }

const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Vertex inputs the shader reads at more than one place (see the table above the shaders).
constexpr GLuint kColor = 2, kUv = 3, kSprite = 13, kSpriteValue = 14;
// u_mode's values.
constexpr GLint kModeMesh = 0, kModeFlat = 1, kModeShadow = 2, kModeParticle = 3;

void SetMat4(GLint loc, const Mat4& m) { glUniformMatrix4fv(loc, 1, GL_FALSE, &m.m[0][0]); }
void SetColor3(GLint loc, Color c) { glUniform3f(loc, c.r, c.g, c.b); }

}  // namespace

GlRenderer::~GlRenderer() { Shutdown(); }

bool GlRenderer::Init(std::string& error) {
    if (_ready) return true;
    if (!glGetString(GL_VERSION)) {
        error = "no current OpenGL context";
        return false;
    }
    if (!_program.Build("scene", kVs, kFs, error)) {
        Shutdown();
        return false;
    }
    _u = {_program.Uniform("u_mode"),       _program.Uniform("u_viewProj"),   _program.Uniform("u_cameraPos"),
          _program.Uniform("u_right"),      _program.Uniform("u_up"),         _program.Uniform("u_lightDir"),
          _program.Uniform("u_lightColor"), _program.Uniform("u_ambientSky"), _program.Uniform("u_ambientGround"),
          _program.Uniform("u_fogColor"),   _program.Uniform("u_fogRange"),   _program.Uniform("u_fogOn"),
          _program.Uniform("u_hasTexture"), _program.Uniform("u_round"),      _program.Uniform("u_vScale")};
    _program.Use();
    glUniform1i(_program.Uniform("u_texture"), 0);
    glGenBuffers(1, &_instanceVbo);

    const float quad[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glGenBuffers(1, &_quadVbo);
    glBindBuffer(GL_ARRAY_BUFFER, _quadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);

    // Shadows: the quad plus one (centre, radius, alpha) per blob.
    glGenVertexArrays(1, &_shadowVao);
    glGenBuffers(1, &_shadowVbo);
    glBindVertexArray(_shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, _quadVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), Offset(0));
    glBindBuffer(GL_ARRAY_BUFFER, _shadowVbo);
    glEnableVertexAttribArray(kSprite);
    glVertexAttribPointer(kSprite, 4, GL_FLOAT, GL_FALSE, sizeof(ShadowBlob), Offset(offsetof(ShadowBlob, position)));
    glVertexAttribDivisor(kSprite, 1);
    glEnableVertexAttribArray(kSpriteValue);
    glVertexAttribPointer(kSpriteValue, 1, GL_FLOAT, GL_FALSE, sizeof(ShadowBlob), Offset(offsetof(ShadowBlob, alpha)));
    glVertexAttribDivisor(kSpriteValue, 1);

    // Immediate shapes: world-space coloured triangles.
    glGenVertexArrays(1, &_immediateVao);
    glGenBuffers(1, &_immediateVbo);
    glGenBuffers(1, &_immediateEbo);
    glBindVertexArray(_immediateVao);
    glBindBuffer(GL_ARRAY_BUFFER, _immediateVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _immediateEbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ImmediateVertex),
                          Offset(offsetof(ImmediateVertex, position)));
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImmediateVertex),
                          Offset(offsetof(ImmediateVertex, rgba)));

    // Particles: the quad plus one ParticleInstance each.
    glGenVertexArrays(1, &_particleVao);
    glGenBuffers(1, &_particleVbo);
    glBindVertexArray(_particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, _quadVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), Offset(0));
    for (GLuint a : {kColor, kSprite, kSpriteValue}) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }

    // Interface: UiVertex as the interface lays it out.
    glGenVertexArrays(1, &_uiVao);
    glGenBuffers(1, &_uiVbo);
    glGenBuffers(1, &_uiEbo);
    glBindVertexArray(_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, _uiVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _uiEbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex), Offset(offsetof(UiVertex, rgba)));
    glBindVertexArray(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_whiteTexture);
    glBindTexture(GL_TEXTURE_2D, _whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "OpenGL error " + std::to_string(e) + " while setting up the renderer";
        Shutdown();
        return false;
    }
    _ready = true;
    return true;
}

void GlRenderer::Shutdown() {
    if (!_ready && !_program.id() && !_instanceVbo) return;
    for (auto& [id, m] : _meshes) {
        glDeleteVertexArrays(1, &m.vao);
        GLuint bufs[] = {m.vbo, m.morphVbo, m.ebo};
        glDeleteBuffers(3, bufs);
    }
    _meshes.clear();
    for (auto& [id, t] : _textures) glDeleteTextures(1, &t.id);
    _textures.clear();
    for (auto& [id, t] : _uiTextures) glDeleteTextures(1, &t.id);
    _uiTextures.clear();
    GLuint vaos[] = {_shadowVao, _immediateVao, _particleVao, _uiVao};
    glDeleteVertexArrays(4, vaos);
    GLuint bufs[] = {_instanceVbo, _quadVbo, _shadowVbo, _immediateVbo, _immediateEbo, _particleVbo, _uiVbo, _uiEbo};
    glDeleteBuffers(8, bufs);
    glDeleteTextures(1, &_whiteTexture);
    _shadowVao = _immediateVao = _particleVao = _uiVao = 0;
    _instanceVbo = _quadVbo = _shadowVbo = _immediateVbo = _immediateEbo = _particleVbo = _uiVbo = _uiEbo = 0;
    _instanceCapacity = _shadowCapacity = _immediateVCapacity = _immediateICapacity = 0;
    _particleCapacity = _uiVCapacity = _uiICapacity = 0;
    _whiteTexture = 0;
    _program.Destroy();
    _ready = false;
}

void GlRenderer::Stream(GLuint buffer, GLsizeiptr& capacity, const void* data, GLsizeiptr size, GLenum target) {
    glBindBuffer(target, buffer);
    if (size > capacity) {
        capacity = std::max<GLsizeiptr>(size, capacity * 2);
        glBufferData(target, capacity, nullptr, GL_STREAM_DRAW);
    } else {
        // Orphan the old storage so the driver need not wait for last frame's draws.
        glBufferData(target, capacity, nullptr, GL_STREAM_DRAW);
    }
    if (size > 0) glBufferSubData(target, 0, size, data);
}

GlRenderer::GpuMesh* GlRenderer::Upload(const Mesh& mesh) {
    auto [it, fresh] = _meshes.try_emplace(mesh.id());
    GpuMesh& g = it->second;
    if (!fresh && g.version == mesh.version()) return &g;
    if (fresh) {
        g.owner = mesh.weak_from_this();
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.morphVbo);
        glGenBuffers(1, &g.ebo);
    }
    g.version = mesh.version();

    std::vector<GpuVertex> verts(mesh.vertices().size());
    for (size_t i = 0; i < verts.size(); ++i) {
        const MeshVertex& v = mesh.vertices()[i];
        verts[i] = {{v.position.x, v.position.y, v.position.z},
                    {v.normal.x, v.normal.y, v.normal.z},
                    {Byte(v.color.r), Byte(v.color.g), Byte(v.color.b), Byte(v.color.a)},
                    {v.uv.x, v.uv.y}};
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(GpuVertex)), verts.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), Offset(offsetof(GpuVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), Offset(offsetof(GpuVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex), Offset(offsetof(GpuVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), Offset(offsetof(GpuVertex, uv)));

    glEnableVertexAttribArray(4);
    glEnableVertexAttribArray(5);
    if (mesh.hasMorphTarget()) {
        std::vector<GpuMorph> morph(verts.size());
        for (size_t i = 0; i < morph.size(); ++i) {
            Vec3 p = mesh.morphPositions()[i], n = mesh.morphNormals()[i];
            morph[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}};
        }
        glBindBuffer(GL_ARRAY_BUFFER, g.morphVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(morph.size() * sizeof(GpuMorph)), morph.data(),
                     GL_STATIC_DRAW);
        glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, sizeof(GpuMorph), Offset(offsetof(GpuMorph, position)));
        glVertexAttribPointer(5, 3, GL_FLOAT, GL_FALSE, sizeof(GpuMorph), Offset(offsetof(GpuMorph, normal)));
    } else {
        // No target: the morph inputs read the base shape, so any weight leaves it as it is.
        glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), Offset(offsetof(GpuVertex, position)));
        glVertexAttribPointer(5, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), Offset(offsetof(GpuVertex, normal)));
    }

    // Per-instance inputs: their pointers are set for each batch (the batch's offset differs).
    for (GLuint a = 6; a <= 12; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(uint32_t)),
                 mesh.indices().data(), GL_STATIC_DRAW);
    g.indexCount = static_cast<GLsizei>(mesh.indices().size());
    glBindVertexArray(0);
    return &g;
}

GLuint GlRenderer::TextureOf(const Texture& t) {
    auto [it, fresh] = _textures.try_emplace(t.id());
    GpuTexture& g = it->second;
    if (!fresh && g.version == t.version()) return g.id;
    if (fresh) {
        glGenTextures(1, &g.id);
        g.owner = t.weak_from_this();
        g.owned = !g.owner.expired();
    }
    g.version = t.version();
    glBindTexture(GL_TEXTURE_2D, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels().data());
    GLint filter = t.smooth() ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return g.id;
}

GLuint GlRenderer::UiTextureOf(const UiTexture& t, float& vScale) {
    vScale = 1;
    const int rows = t.filledRows > 0 ? std::min(t.filledRows, t.height) : t.height;
    if (t.width <= 0 || t.height <= 0 ||
        t.pixels.size() < static_cast<size_t>(t.width) * static_cast<size_t>(rows) * static_cast<size_t>(t.channels))
        return _whiteTexture;
    auto [it, fresh] = _uiTextures.try_emplace(t.id);
    GpuTexture& g = it->second;
    // Only the rows the texture holds are on the GPU (the glyph atlas holds a few hundred of
    // its 2048): its texture coordinates, made for the whole height, are stretched to them.
    if (!fresh && g.version == t.version) {
        vScale = static_cast<float>(t.height) / static_cast<float>(g.height);
        return g.id;
    }
    if (fresh) glGenTextures(1, &g.id);
    g.version = t.version;
    glBindTexture(GL_TEXTURE_2D, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLenum format = t.channels == 1 ? GL_RED : GL_RGBA;
    // The storage is made again only when the held rows outgrow it (or the texture changes shape).
    if (fresh || g.width != t.width || g.height < rows || g.channels != t.channels) {
        glTexImage2D(GL_TEXTURE_2D, 0, t.channels == 1 ? GL_R8 : GL_RGBA8, t.width, rows, 0, format, GL_UNSIGNED_BYTE,
                     nullptr);
        g.width = t.width;
        g.height = rows;
        g.channels = t.channels;
    }
    vScale = static_cast<float>(t.height) / static_cast<float>(g.height);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.width, rows, format, GL_UNSIGNED_BYTE, t.pixels.data());
    if (t.channels == 1) {
        // Glyph coverage: white with the coverage as alpha, so vertex colours tint it.
        const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return g.id;
}

void GlRenderer::CollectGarbage() {
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        if (it->second.owner.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            GLuint bufs[] = {it->second.vbo, it->second.morphVbo, it->second.ebo};
            glDeleteBuffers(3, bufs);
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second.owned && it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void GlRenderer::ApplyBlend(BlendMode b) {
    switch (b) {
        case BlendMode::Opaque: glDisable(GL_BLEND); return;
        case BlendMode::Transparent:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            return;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            return;
        case BlendMode::Multiply:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
            return;
    }
}

GLenum GlRenderer::DepthFunc(CompareFunction c) {
    switch (c) {
        case CompareFunction::Always: return GL_ALWAYS;
        case CompareFunction::Never: return GL_NEVER;
        case CompareFunction::Less: return GL_LESS;
        case CompareFunction::LessEqual: return GL_LEQUAL;
        case CompareFunction::Equal: return GL_EQUAL;
        case CompareFunction::GreaterEqual: return GL_GEQUAL;
        case CompareFunction::Greater: return GL_GREATER;
        case CompareFunction::NotEqual: return GL_NOTEQUAL;
    }
    return GL_LEQUAL;
}

void GlRenderer::Render(const RenderFrame& f) {
    _stats = {};
    if (!_ready) return;
    _width = std::max(f.width, 1);
    _height = std::max(f.height, 1);
    ++_frames;
    if (_frames % 600 == 0) CollectGarbage();

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, _width, _height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(f.clearColor.r, f.clearColor.g, f.clearColor.b, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    Mat4 viewProj = f.projection * f.view;
    _program.Use();
    SetFrameUniforms(f, viewProj);
    if (f.hasCamera) {
        // Opaque meshes, then the shadows on the ground they drew, then blended meshes.
        DrawMeshes(f, false);
        DrawShadows(f);
        DrawMeshes(f, true);
        DrawImmediate(f);
        DrawParticles(f);
    }
    DrawInterface(f, viewProj);

    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);

    // The triangle and instance counts follow the frame; only draw calls are counted live.
    RenderStats expected = f.Stats();
    _stats.instances = expected.instances;
    _stats.triangles = expected.triangles;
}

void GlRenderer::SetFrameUniforms(const RenderFrame& f, const Mat4& viewProj) {
    const RenderSettings& s = f.settings;
    SetMat4(_u.viewProj, viewProj);
    glUniform3f(_u.cameraPos, f.cameraPosition.x, f.cameraPosition.y, f.cameraPosition.z);
    // The camera's right and up in the world are the first two rows of the view matrix.
    const Mat4& v = f.view;
    glUniform3f(_u.right, v.m[0][0], v.m[1][0], v.m[2][0]);
    glUniform3f(_u.up, v.m[0][1], v.m[1][1], v.m[2][1]);
    Vec3 l = s.lightDirection.Normalized();
    glUniform3f(_u.lightDir, l.x, l.y, l.z);
    SetColor3(_u.lightColor, s.lightColor);
    SetColor3(_u.ambientSky, s.ambientSky);
    SetColor3(_u.ambientGround, s.ambientGround);
    SetColor3(_u.fogColor, s.fogColor);
    glUniform2f(_u.fogRange, s.fogStart, s.fogEnd);
    glUniform1f(_u.fogOn, s.fog ? 1.0f : 0.0f);
    glUniform1f(_u.vScale, 1.0f);
}

void GlRenderer::DrawMeshes(const RenderFrame& f, bool transparent) {
    bool any = false;
    for (const MeshBatch& b : f.batches)
        if ((b.blend != BlendMode::Opaque) == transparent && b.count > 0) any = true;
    if (!any) return;

    if (!transparent)
        Stream(_instanceVbo, _instanceCapacity, f.instances.data(),
               static_cast<GLsizeiptr>(f.instances.size() * sizeof(MeshInstance)));
    else
        glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    // Opaque pass streams every instance; the blended pass reuses the same buffer. The
    // blended pass alone (no opaque batch) must still upload.
    if (transparent) {
        bool anyOpaque = false;
        for (const MeshBatch& b : f.batches)
            if (b.blend == BlendMode::Opaque && b.count > 0) anyOpaque = true;
        if (!anyOpaque)
            Stream(_instanceVbo, _instanceCapacity, f.instances.data(),
                   static_cast<GLsizeiptr>(f.instances.size() * sizeof(MeshInstance)));
    }

    glUniform1i(_u.mode, kModeMesh);
    const GLint hasTexture = _u.hasTexture;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(transparent ? GL_FALSE : GL_TRUE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Outward faces wind clockwise on screen once Mat4::View has mirrored the world.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glActiveTexture(GL_TEXTURE0);

    for (const MeshBatch& b : f.batches) {
        if ((b.blend != BlendMode::Opaque) != transparent || b.count == 0 || !b.mesh || b.mesh->indices().empty())
            continue;
        GpuMesh* g = Upload(*b.mesh);
        ApplyBlend(b.blend);
        if (b.texture) {
            glBindTexture(GL_TEXTURE_2D, TextureOf(*b.texture));
            glUniform1f(hasTexture, 1.0f);
        } else {
            glBindTexture(GL_TEXTURE_2D, _whiteTexture);
            glUniform1f(hasTexture, 0.0f);
        }
        glBindVertexArray(g->vao);
        glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
        const size_t base = static_cast<size_t>(b.first) * sizeof(MeshInstance);
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(6 + c, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                                  Offset(base + offsetof(MeshInstance, model) + c * 4 * sizeof(float)));
        glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              Offset(base + offsetof(MeshInstance, color)));
        glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              Offset(base + offsetof(MeshInstance, emission)));
        glVertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              Offset(base + offsetof(MeshInstance, uvTransform)));
        glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
        ++_stats.drawCalls;
        ++_stats.meshBatches;
    }
    glDisable(GL_CULL_FACE);
}

void GlRenderer::DrawShadows(const RenderFrame& f) {
    if (f.shadows.empty()) return;
    Stream(_shadowVbo, _shadowCapacity, f.shadows.data(),
           static_cast<GLsizeiptr>(f.shadows.size() * sizeof(ShadowBlob)));
    glUniform1i(_u.mode, kModeShadow);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    ApplyBlend(BlendMode::Transparent);
    glBindVertexArray(_shadowVao);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(f.shadows.size()));
    ++_stats.drawCalls;
}

void GlRenderer::DrawImmediate(const RenderFrame& f) {
    const ImmediateDrawList& list = f.immediate;
    if (list.commands().empty() || list.indices().empty()) return;
    glBindVertexArray(_immediateVao);
    Stream(_immediateVbo, _immediateVCapacity, list.vertices().data(),
           static_cast<GLsizeiptr>(list.vertices().size() * sizeof(ImmediateVertex)));
    Stream(_immediateEbo, _immediateICapacity, list.indices().data(),
           static_cast<GLsizeiptr>(list.indices().size() * sizeof(uint32_t)), GL_ELEMENT_ARRAY_BUFFER);
    glUniform1i(_u.mode, kModeFlat);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _whiteTexture);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    for (const ImmediateCommand& c : list.commands()) {
        if (c.indexCount == 0) continue;
        glDepthFunc(DepthFunc(c.depthTest));
        glDepthMask(c.blend == BlendMode::Opaque ? GL_TRUE : GL_FALSE);
        ApplyBlend(c.blend);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                       Offset(static_cast<size_t>(c.firstIndex) * sizeof(uint32_t)));
        ++_stats.drawCalls;
    }
    glDepthMask(GL_TRUE);
}

void GlRenderer::DrawParticles(const RenderFrame& f) {
    const ParticleDrawList& list = f.particles;
    if (list.particles().empty()) return;
    glBindVertexArray(_particleVao);
    Stream(_particleVbo, _particleCapacity, list.particles().data(),
           static_cast<GLsizeiptr>(list.particles().size() * sizeof(ParticleInstance)));
    glUniform1i(_u.mode, kModeParticle);
    const GLint round = _u.round;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    for (const ParticleBatch& b : list.batches()) {
        if (b.count == 0) continue;
        const size_t base = static_cast<size_t>(b.first) * sizeof(ParticleInstance);
        glVertexAttribPointer(kSprite, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                              Offset(base + offsetof(ParticleInstance, position)));
        glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                              Offset(base + offsetof(ParticleInstance, color)));
        glVertexAttribPointer(kSpriteValue, 1, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                              Offset(base + offsetof(ParticleInstance, rotation)));
        glUniform1f(round, b.shape == ParticleShape::Circle ? 1.0f : 0.0f);
        ApplyBlend(b.blend == BlendMode::Opaque ? BlendMode::Transparent : b.blend);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(b.count));
        ++_stats.drawCalls;
    }
    glDepthMask(GL_TRUE);
}

void GlRenderer::DrawInterface(const RenderFrame& f, const Mat4& viewProj) {
    const UiDrawList& ui = f.ui;
    if (ui.commands.empty() || ui.indices.empty()) return;
    glBindVertexArray(_uiVao);
    Stream(_uiVbo, _uiVCapacity, ui.vertices.data(), static_cast<GLsizeiptr>(ui.vertices.size() * sizeof(UiVertex)));
    Stream(_uiEbo, _uiICapacity, ui.indices.data(), static_cast<GLsizeiptr>(ui.indices.size() * sizeof(uint32_t)),
           GL_ELEMENT_ARRAY_BUFFER);
    glUniform1i(_u.mode, kModeFlat);
    float boundVScale = 1;  // as SetFrameUniforms left it
    const GLint mvp = _u.viewProj;
    glActiveTexture(GL_TEXTURE0);
    // Screen canvases: pixels with y up, the origin at the bottom-left corner.
    const Mat4 screen = Mat4::Orthographic(0, static_cast<float>(_width), 0, static_cast<float>(_height), -1000, 1000);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    ApplyBlend(BlendMode::Transparent);
    for (const UiDrawCommand& c : ui.commands) {
        if (c.indexCount == 0) continue;
        if (c.worldSpace) {
            if (!f.hasCamera) continue;
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            SetMat4(mvp, viewProj * c.model);
        } else {
            glDisable(GL_DEPTH_TEST);
            SetMat4(mvp, screen);
        }
        if (c.clip.width > 0) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(c.clip.x), static_cast<GLint>(c.clip.y),
                      static_cast<GLsizei>(std::max(c.clip.width, 0.0f) + 0.5f),
                      static_cast<GLsizei>(std::max(c.clip.height, 0.0f) + 0.5f));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        float vScale = 1;
        glBindTexture(GL_TEXTURE_2D, c.texture ? UiTextureOf(*c.texture, vScale) : _whiteTexture);
        if (vScale != boundVScale) {
            glUniform1f(_u.vScale, vScale);
            boundVScale = vScale;
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                       Offset(static_cast<size_t>(c.firstIndex) * sizeof(uint32_t)));
        ++_stats.drawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
}

void GlRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
    GLint vp[4] = {0, 0, _width, _height};
    glGetIntegerv(GL_VIEWPORT, vp);
    width = std::max(vp[2], 1);
    height = std::max(vp[3], 1);
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    Screenshot::FlipRows(rgba, width, height);
}

}  // namespace sf
