/*
 * Draws one RenderFrame at a time with OpenGL. Init builds three shader programs with their vertex
 * arrays and buffers; Render then clears the window and runs the passes in a fixed order, from
 * opaque meshes to the interface. Meshes and textures are uploaded when first drawn and again when
 * their version changes, and are cached by id. Data that changes from frame to frame goes through
 * Stream into buffers that grow as needed. The GL context must be current in Init, Render,
 * ReadPixels and Shutdown, and so also when the renderer is destroyed.
 */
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

// A platform whose GL types differ in size from these plain C++ types fails the build here.
static_assert(sizeof(GLuint) == sizeof(unsigned int) && sizeof(GLsizeiptr) == sizeof(std::ptrdiff_t));
static_assert(GL_ARRAY_BUFFER == 0x8892);

namespace {

// ---------------------------------------------------------------------------------------
// Shaders
//
// Three programs: lit meshes, flat colour times a texture (interface and immediate shapes), and
// round sprites (blob shadows and particles). Mesa's software rasterizer builds one
// triangle-setup routine per set of fragment inputs and keeps none on disk, 4-7 ms each at
// the first frame of every start, so all three pass the same inputs and read every one of
// them (the flat and sprite ones through u_zero, which is never set: uniforms start at 0).
// One program for all would need only that, but llvmpipe runs every branch of a shader for
// every pixel, which made the opaque meshes a quarter slower to draw.
//
// Vertex inputs: 0 position (or a sprite's quad corner), 1 normal, 2 colour, 3 uv, 4-5 morph
// position and normal, 6-9 model, 10 instance colour, 11 emission (a = morph weight), 12 uv
// offset and scale, 13 sprite centre and size, 14 sprite alpha (shadow) or rotation (particle).

const char* kVsOutputs = R"(#version 330 core
out vec3 v_worldPos;
out vec3 v_normal;
out vec4 v_color;
out vec3 v_emission;
out vec2 v_uv;
uniform float u_zero;
// The flat and sprite shaders' normal and emission: nothing, but no component a constant or
// equal to another output's, which the linker would fold into the fragment shader or merge,
// and so drop from its inputs.
vec3 UnusedNormal(vec3 world) { return u_zero * world; }
vec3 UnusedEmission(vec3 world) { return u_zero * (world + 1.0); }
)";

// Init puts this before each fragment source, as it puts kVsOutputs before each vertex source. The
// #version line has to come first in a shader, so it stands in these two prefixes and the sources
// below have none. The names and types here must match the outputs in kVsOutputs, or linking
// fails.
const char* kFsInputs = R"(#version 330 core
in vec3 v_worldPos;
in vec3 v_normal;
in vec4 v_color;
in vec3 v_emission;
in vec2 v_uv;
out vec4 o_color;
uniform float u_zero;
// What the flat and sprite shaders add to read the inputs they do not need: nothing.
vec3 UnusedInputs() { return u_zero * (v_worldPos + v_normal + v_emission); }
)";

// The cofactor in numbers: a model scaled by (2, 1, 1) has the cofactor diagonal (1, 2, 2), and
// the inverse transpose has (0.5, 1, 1), which is the same direction at half the length. The morph
// weight blends linearly, so 0 gives the base shape and 1 the target.
const char* kMeshVs = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
layout(location = 4) in vec3 a_morphPosition;
layout(location = 5) in vec3 a_morphNormal;
layout(location = 6) in mat4 i_model;
layout(location = 10) in vec4 i_color;
layout(location = 11) in vec4 i_emission;   // rgb emission, a morph weight
layout(location = 12) in vec4 i_uvTransform; // xy offset, zw scale
uniform mat4 u_viewProj;
void main() {
    float w = i_emission.a;
    vec3 p = mix(a_position, a_morphPosition, w);
    vec3 n = mix(a_normal, a_morphNormal, w);
    vec4 world = i_model * vec4(p, 1.0);
    // The inverse transpose keeps normals right under non-uniform scale. Its direction is the
    // cofactor matrix's (the length does not matter: the fragment normalizes), flipped when the
    // model mirrors; llvmpipe builds this much faster than a general inverse at the first draw.
    mat3 m = mat3(i_model);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    v_normal = (dot(m[0], cofactor[0]) < 0.0 ? -1.0 : 1.0) * (cofactor * n);
    v_worldPos = world.xyz;
    v_color = a_color * i_color;
    v_emission = i_emission.rgb;
    v_uv = a_uv * i_uvTransform.zw + i_uvTransform.xy;
    gl_Position = u_viewProj * world;
}
)";

// u_lightDir points the way the light travels, hence the minus sign. Ambient goes from ground
// colour at n.y = -1 through an even mix at 0 to sky colour at 1. Fog grows linearly: with a range
// of 10 to 30, a distance of 20 gives 0.5; the 1e-4 keeps an empty range from dividing by zero. It
// is mixed in after the emission, so glowing surfaces fade too, and alpha is left as it was.
const char* kMeshFs = R"(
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
void main() {
    vec3 n = normalize(v_normal);
    float lambert = max(dot(n, -u_lightDir), 0.0);
    vec3 ambient = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
    vec4 albedo = v_color;
    if (u_hasTexture > 0.5) albedo *= texture(u_texture, v_uv);
    vec3 c = albedo.rgb * (ambient + u_lightColor * lambert) + v_emission;
    float d = distance(v_worldPos, u_cameraPos);
    float fog = u_fogOn * clamp((d - u_fogRange.x) / max(u_fogRange.y - u_fogRange.x, 1e-4), 0.0, 1.0);
    o_color = vec4(mix(c, u_fogColor, fog), albedo.a);
}
)";

// There is no model matrix here: positions go straight through u_viewProj, so DrawInterface
// multiplies a world-space canvas's model into that uniform. u_vScale has to be 1 where the
// texture is on the GPU at its whole height.
const char* kFlatVs = R"(
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
uniform mat4 u_viewProj;
uniform float u_vScale;  // the part of the texture's height on the GPU
void main() {
    v_worldPos = a_position;
    v_normal = UnusedNormal(a_position);
    v_emission = UnusedEmission(a_position);
    v_color = a_color;
    v_uv = vec2(a_uv.x, a_uv.y * u_vScale);
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

// The texture is sampled without a switch; draws that have none bind the 1x1 white texture, which
// leaves the vertex colour as it is.
const char* kFlatFs = R"(
uniform sampler2D u_texture;
void main() {
    o_color = v_color * texture(u_texture, v_uv);
    o_color.rgb += UnusedInputs();
}
)";

// The quad's corners are at -0.5 and 0.5. A shadow doubles them, so i_sprite.w is a radius and
// v_uv has length 1 at the rim; a particle keeps them, so w is its full width and the rim is at
// 0.5. The two ranges of u_fade follow from this. A particle's corner is turned before it is laid
// along the camera's axes: at 90 degrees (0.5, -0.5) becomes (0.5, 0.5).
const char* kSpriteVs = R"(
layout(location = 0) in vec2 a_corner;
layout(location = 2) in vec4 a_color;
layout(location = 13) in vec4 i_sprite;      // xyz centre, w size (shadow: radius)
layout(location = 14) in float i_spriteValue; // shadow: alpha; particle: rotation, degrees
uniform mat4 u_viewProj;
uniform bool u_shadow;
uniform vec3 u_cameraPos;
uniform vec3 u_right;
uniform vec3 u_up;
// Shadows lie on the ground they darken: pulled this far (scene units) along the view ray, they
// keep their pixels and win the depth test.
const float kShadowPull = 0.02;
void main() {
    vec3 world;
    if (u_shadow) {
        v_uv = a_corner * 2.0;
        world = i_sprite.xyz + vec3(v_uv.x, 0.0, v_uv.y) * i_sprite.w;
        vec3 toCamera = u_cameraPos - world;
        world += toCamera * (kShadowPull / max(length(toCamera), 1e-3));
        v_color = vec4(0.0, 0.0, 0.0, i_spriteValue);
    } else {
        float a = radians(i_spriteValue);
        vec2 c = vec2(a_corner.x * cos(a) - a_corner.y * sin(a), a_corner.x * sin(a) + a_corner.y * cos(a));
        world = i_sprite.xyz + (u_right * c.x + u_up * c.y) * i_sprite.w;
        v_uv = a_corner;
        v_color = a_color;
    }
    v_worldPos = world;
    v_normal = UnusedNormal(world);
    v_emission = UnusedEmission(world);
    gl_Position = u_viewProj * vec4(world, 1.0);
}
)";

const char* kSpriteFs = R"(
uniform vec2 u_fade;  // the fade from full to nothing, in distance from the centre
void main() {
    float a = v_color.a * (1.0 - smoothstep(u_fade.x, u_fade.y, length(v_uv)));
    // Outside the disc: white with no alpha, which leaves the picture as it is under every
    // blend (no discard: it would cost the opaque meshes their early depth test).
    o_color = a > 0.0 ? vec4(v_color.rgb, a) : vec4(1.0, 1.0, 1.0, 0.0);
    o_color.rgb += UnusedInputs();
}
)";

// ---------------------------------------------------------------------------------------

struct GpuVertex {
    float position[3];
    float normal[3];
    // Four bytes a vertex where floats would take sixteen; the GL_TRUE in Upload's attribute call
    // turns 0..255 back into 0..1 for the shader.
    uint8_t color[4];
    float uv[2];
};
// Lives in a buffer of its own, in the same order as the GpuVertex array, because one index picks
// the entry from both.
struct GpuMorph {
    float position[3];
    float normal[3];
};

// Adding 0.5 before the cut rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128, and 1 gives
// 255.5, cut to 255. The clamp has to come first, since converting a float that does not fit a
// uint8_t is undefined.
uint8_t Byte(float v) { return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f); }

// With a buffer bound, GL takes the pointer argument of attribute and index calls as a byte offset
// into that buffer, so this wraps a number and not an address.
const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Vertex inputs shared by more than one kind of draw (see the list above the shaders).
constexpr GLuint kColor = 2, kUv = 3, kSprite = 13, kSpriteValue = 14;

// GL_FALSE sends the sixteen floats without transposing them, so m.m is indexed [column][row].
// DrawMeshes relies on the same layout when it feeds the model matrix to the shader column by
// column.
void SetMat4(GLint loc, const Mat4& m) { glUniformMatrix4fv(loc, 1, GL_FALSE, &m.m[0][0]); }
void SetColor3(GLint loc, Color c) { glUniform3f(loc, c.r, c.g, c.b); }

}  // namespace

// Makes GL calls if Init got as far as creating something, so the context has to outlive the
// renderer.
GlRenderer::~GlRenderer() { Shutdown(); }

// Does nothing when the renderer is already set up. On a failure it fills error and releases what
// was made so far through Shutdown, which puts the members back to zero, so it can be called
// again.
bool GlRenderer::Init(std::string& error) {
    if (_ready) return true;
    if (!glGetString(GL_VERSION)) {
        error = "no current OpenGL context";
        return false;
    }
    const std::string vs = kVsOutputs, fs = kFsInputs;
    // The || stops at the first program that fails, so error tells of that one. The joined source
    // strings are temporaries that live until the whole condition is done, which keeps their
    // c_str() pointers valid during Build.
    if (!_meshProgram.Build("mesh", (vs + kMeshVs).c_str(), (fs + kMeshFs).c_str(), error) ||
        !_flatProgram.Build("flat", (vs + kFlatVs).c_str(), (fs + kFlatFs).c_str(), error) ||
        !_spriteProgram.Build("sprite", (vs + kSpriteVs).c_str(), (fs + kSpriteFs).c_str(), error)) {
        Shutdown();
        return false;
    }
    const GlProgram& m = _meshProgram;
    // The locations fill the struct by position, so this order has to follow the order of its
    // members. A swapped pair would still compile, as they are all plain integers. A name the
    // linked program does not use gives -1, which glUniform calls ignore.
    _mesh = {m.Uniform("u_viewProj"),   m.Uniform("u_cameraPos"),  m.Uniform("u_lightDir"),
             m.Uniform("u_lightColor"), m.Uniform("u_ambientSky"), m.Uniform("u_ambientGround"),
             m.Uniform("u_fogColor"),   m.Uniform("u_fogRange"),   m.Uniform("u_fogOn"),
             m.Uniform("u_hasTexture")};
    _flat = {_flatProgram.Uniform("u_viewProj"), _flatProgram.Uniform("u_vScale")};
    const GlProgram& p = _spriteProgram;
    _sprite = {p.Uniform("u_viewProj"), p.Uniform("u_shadow"), p.Uniform("u_cameraPos"),
               p.Uniform("u_right"),    p.Uniform("u_up"),     p.Uniform("u_fade")};
    // glUniform1i writes to the program in use, hence the Use call. The value stays with the
    // program, so the draw passes need not set the texture unit again; they select unit 0 before
    // binding. The sprite program samples no texture.
    for (const GlProgram* program : {&_meshProgram, &_flatProgram}) {
        program->Use();
        glUniform1i(program->Uniform("u_texture"), 0);
    }
    glGenBuffers(1, &_instanceVbo);

    // A square of side 1 around the origin in triangle strip order: bottom left, bottom right, top
    // left, top right. Shadows and particles share it and draw its four vertices once per
    // instance.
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
    // An attribute pointer remembers the buffer bound to GL_ARRAY_BUFFER at the time of the call,
    // so the switch from the quad to the blobs has to stand between the two groups of calls.
    glBindBuffer(GL_ARRAY_BUFFER, _shadowVbo);
    glEnableVertexAttribArray(kSprite);
    // Reads four floats from position on: the centre, then the float right behind it, which the
    // shader takes as the radius. ShadowBlob must keep the two next to each other.
    glVertexAttribPointer(kSprite, 4, GL_FLOAT, GL_FALSE, sizeof(ShadowBlob), Offset(offsetof(ShadowBlob, position)));
    // A divisor of 1 moves this input on once per instance; the corner input keeps 0 and moves on
    // with each vertex.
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
    // The index buffer binding belongs to the bound vertex array, so it is made after
    // glBindVertexArray and comes back with it. The uv input stays off in this array: the shader
    // then reads one constant uv, and the white texture is the same everywhere.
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
    // Only switched on here. The pointers depend on where a batch starts, so DrawParticles sets
    // them before each draw; until then this vertex array cannot be drawn from.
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
    // Unbound so that a later index buffer binding does not replace the one recorded in _uiVao.
    glBindVertexArray(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_whiteTexture);
    glBindTexture(GL_TEXTURE_2D, _whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps, and a texture without them would be incomplete
    // and not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // GL holds an error until it is read, so one raised before Init and not yet read also ends up
    // here and fails the setup.
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "OpenGL error " + std::to_string(e) + " while setting up the renderer";
        Shutdown();
        return false;
    }
    _ready = true;
    return true;
}

// Frees what Init and the caches made and zeroes the members, so a second call returns at once and
// Init can start afresh. The guard looks at the mesh program and the instance buffer as well as
// _ready, because a failed Init comes here with _ready still false. Names that were not created
// are 0, which the glDelete calls ignore.
void GlRenderer::Shutdown() {
    if (!_ready && !_meshProgram.id() && !_instanceVbo) return;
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
    // Left as they were, these would make the buffers of a later Init start at the old sizes.
    _instanceCapacity = _shadowCapacity = _immediateVCapacity = _immediateICapacity = 0;
    _particleCapacity = _uiVCapacity = _uiICapacity = 0;
    _whiteTexture = 0;
    _meshProgram.Destroy();
    _flatProgram.Destroy();
    _spriteProgram.Destroy();
    _ready = false;
}

// Replaces the buffer's content with this frame's data. Capacity at least doubles when it is too
// small, so slow growth does not change the size every frame: from 1000 bytes, a need of 1200
// gives 2000 and a need of 5000 gives 5000. The bytes past size are undefined. The buffer stays
// bound to target, which callers use; for an index buffer the right vertex array must be bound
// beforehand, as it records that binding.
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

// Gives the GPU copy of a mesh, making it at first sight and filling it again when the version
// differs. The GL names are created once and kept over refills. Rebinds the vertex array and
// GL_ARRAY_BUFFER when it uploads, so a caller has to make its own bindings afterwards.
GlRenderer::GpuMesh* GlRenderer::Upload(const Mesh& mesh) {
    auto [it, fresh] = _meshes.try_emplace(mesh.id());
    GpuMesh& g = it->second;
    if (!fresh && g.version == mesh.version()) return &g;
    if (fresh) {
        // A weak reference: the cache does not keep the mesh alive, and CollectGarbage uses it to
        // see that the mesh is gone.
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
    // The attribute pointers and the index buffer set from here on are recorded in this vertex
    // array, so it must stay bound until the end of the upload.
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
        // Sized by the vertex count, so a mesh with a morph target must have a morph position and
        // a morph normal for each vertex.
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
        // Seven inputs: a mat4 takes four locations, 6 to 9, and colour, emission and uv transform
        // follow at 10 to 12.
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    // The indices are 32 bits wide, which the GL_UNSIGNED_INT of the draw call in DrawMeshes has
    // to match.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(uint32_t)),
                 mesh.indices().data(), GL_STATIC_DRAW);
    g.indexCount = static_cast<GLsizei>(mesh.indices().size());
    glBindVertexArray(0);
    return &g;
}

// Gives the GL name for a texture, uploading it when it is new or its version has changed. The
// texture is bound only on the upload path, not when the cached name is returned, so callers bind
// the result themselves.
GLuint GlRenderer::TextureOf(const Texture& t) {
    auto [it, fresh] = _textures.try_emplace(t.id());
    GpuTexture& g = it->second;
    if (!fresh && g.version == t.version()) return g.id;
    if (fresh) {
        glGenTextures(1, &g.id);
        g.owner = t.weak_from_this();
        // A texture that no shared_ptr holds gives a weak reference that is expired from the
        // start. Marking it as not owned keeps CollectGarbage from taking it for a dead one; it
        // then stays until Shutdown.
        g.owned = !g.owner.expired();
    }
    g.version = t.version();
    glBindTexture(GL_TEXTURE_2D, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels().data());
    GLint filter = t.smooth() ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Repeating lets an instance's uv scale above 1 tile the picture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return g.id;
}

// Gives the GL name for an interface texture and, in vScale, the factor for its v coordinates. A
// filledRows of 0 or less means the whole height, and a larger one is capped at the height. A
// texture without a usable size or with too few pixels is drawn as plain white with a factor of 1.
GLuint GlRenderer::UiTextureOf(const UiTexture& t, float& vScale) {
    vScale = 1;
    const int rows = t.filledRows > 0 ? std::min(t.filledRows, t.height) : t.height;
    // The upload reads width * rows * channels bytes from the pixels, so a shorter array must not
    // reach it. The tests for zero and negative sizes come first, before the casts to size_t could
    // turn a negative size into a huge one.
    if (t.width <= 0 || t.height <= 0 ||
        t.pixels.size() < static_cast<size_t>(t.width) * static_cast<size_t>(rows) * static_cast<size_t>(t.channels))
        return _whiteTexture;
    auto [it, fresh] = _uiTextures.try_emplace(t.id);
    GpuTexture& g = it->second;
    if (fresh || g.version != t.version) UploadUiTexture(t, rows, fresh, g);
    // Only the rows the texture holds are on the GPU (the glyph atlas holds a few hundred of
    // its 2048): its texture coordinates, made for the whole height, are stretched to them.
    vScale = static_cast<float>(t.height) / static_cast<float>(g.height);
    return g.id;
}

// Expects UiTextureOf to have checked that the pixels cover the given rows. g.height is the height
// of the storage and can exceed rows after the texture has shrunk; the rows below then keep their
// earlier content.
void GlRenderer::UploadUiTexture(const UiTexture& t, int rows, bool fresh, GpuTexture& g) {
    if (fresh) glGenTextures(1, &g.id);
    g.version = t.version;
    glBindTexture(GL_TEXTURE_2D, g.id);
    // Rows are packed without padding. By default GL expects each row to start at a multiple of 4
    // bytes, so a one-channel row of 5 pixels would be read as 8 and the picture would slant.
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
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.width, rows, format, GL_UNSIGNED_BYTE, t.pixels.data());
    if (t.channels == 1) {
        // Glyph coverage: white with the coverage as alpha, so vertex colours tint it.
        const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // With linear filtering, a repeating texture would mix in texels from the opposite edge along
    // its border.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Frees the GPU copies of meshes and textures whose owners are gone. It polls the weak references,
// so a dead mesh keeps its GPU memory until the next call; Render makes one each 600 frames. erase
// returns the next entry, which is why the loops step forward only when they keep one. Interface
// textures have no owner recorded and stay until Shutdown.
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

// Sets how a fragment is mixed with the picture; colour and alpha have separate factors.
// Transparent lets alpha build up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75. Additive adds the
// colour times its alpha, and Multiply takes the product of both colours without regard to source
// alpha, so 0.5 over 0.8 gives 0.4; these two leave the alpha in the framebuffer alone.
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
    // Reached only by a value that is none of the enumerators, such as one cast from an integer.
    return GL_LEQUAL;
}

// Draws one frame into the default framebuffer. Before Init it only clears the statistics. Without
// a camera the scene passes are left out and just the interface is drawn, over the clear colour.
// Each pass sets most of the state it needs, but some carries over from the pass before, so
// changing the order means checking depth, blend and culling again.
void GlRenderer::Render(const RenderFrame& f) {
    _stats = {};
    if (!_ready) return;
    // Kept at 1 or more, so that the orthographic matrix in DrawInterface does not get an empty
    // range.
    _width = std::max(f.width, 1);
    _height = std::max(f.height, 1);
    ++_frames;
    if (_frames % 600 == 0) CollectGarbage();

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, _width, _height);
    // glClear obeys the scissor box and the write masks, so they are opened first; a mask or box
    // left over from elsewhere would leave parts of the last frame standing.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(f.clearColor.r, f.clearColor.g, f.clearColor.b, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    Mat4 viewProj = f.projection * f.view;
    if (f.hasCamera) {
        // Opaque meshes, then the shadows on the ground they drew, then blended meshes.
        DrawMeshes(f, viewProj, false);
        DrawShadows(f, viewProj);
        DrawMeshes(f, viewProj, true);
        DrawImmediate(f, viewProj);
        DrawParticles(f, viewProj);
    }
    DrawInterface(f, viewProj);

    // Leaves GL in a plain state for whatever draws next in the same context.
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);

    // The triangle and instance counts follow the frame; only draw calls are counted live.
    RenderStats expected = f.Stats();
    _stats.instances = expected.instances;
    _stats.triangles = expected.triangles;
}

// Draws either the opaque or the blended batches; Render calls it once for each. Batches are drawn
// in the order of the list, so blended ones must already be in the order in which they should
// cover one another. The early return spares a frame without such batches the uniform and state
// changes.
void GlRenderer::DrawMeshes(const RenderFrame& f, const Mat4& viewProj, bool transparent) {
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
        // This has to be the same test by which the opaque pass decides to upload. If the two
        // differed, the blended pass could read the instances of an earlier frame.
        bool anyOpaque = false;
        for (const MeshBatch& b : f.batches)
            if (b.blend == BlendMode::Opaque && b.count > 0) anyOpaque = true;
        if (!anyOpaque)
            Stream(_instanceVbo, _instanceCapacity, f.instances.data(),
                   static_cast<GLsizeiptr>(f.instances.size() * sizeof(MeshInstance)));
    }

    const RenderSettings& s = f.settings;
    _meshProgram.Use();
    SetMat4(_mesh.viewProj, viewProj);
    Vec3 l = s.lightDirection.Normalized();
    glUniform3f(_mesh.lightDir, l.x, l.y, l.z);
    SetColor3(_mesh.lightColor, s.lightColor);
    SetColor3(_mesh.ambientSky, s.ambientSky);
    SetColor3(_mesh.ambientGround, s.ambientGround);
    glUniform3f(_mesh.cameraPos, f.cameraPosition.x, f.cameraPosition.y, f.cameraPosition.z);
    SetColor3(_mesh.fogColor, s.fogColor);
    glUniform2f(_mesh.fogRange, s.fogStart, s.fogEnd);
    glUniform1f(_mesh.fogOn, s.fog ? 1.0f : 0.0f);
    const GLint hasTexture = _mesh.hasTexture;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Blended meshes are tested against the depth of the opaque ones but write none, so they do
    // not cut holes into what is drawn after them.
    glDepthMask(transparent ? GL_FALSE : GL_TRUE);
    // Outward faces wind clockwise on screen once Mat4::View has mirrored the world.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glActiveTexture(GL_TEXTURE0);

    for (const MeshBatch& b : f.batches) {
        if ((b.blend != BlendMode::Opaque) != transparent || b.count == 0 || !b.mesh || b.mesh->indices().empty())
            continue;
        // Comes before the bindings below, because an upload ends with no vertex array bound and
        // another buffer on GL_ARRAY_BUFFER.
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
        // The draw call has no argument for a first instance, so the start goes into the attribute
        // pointers: a batch with first = 10 reads from 10 * sizeof(MeshInstance). The pointers are
        // stored in the mesh's vertex array, and they are set again for each batch because several
        // batches can share a mesh.
        const size_t base = static_cast<size_t>(b.first) * sizeof(MeshInstance);
        // One column of the model matrix per location, 16 bytes apart: c = 2 reads location 8 at
        // 32 bytes into the matrix.
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(6 + c, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                                  Offset(base + offsetof(MeshInstance, model) + c * 4 * sizeof(float)));
        glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              Offset(base + offsetof(MeshInstance, color)));
        glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              Offset(base + offsetof(MeshInstance, emission)));
        glVertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              Offset(base + offsetof(MeshInstance, uvTransform)));
        // The null pointer is offset 0 into the index buffer that Upload recorded in the vertex
        // array.
        glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
        ++_stats.drawCalls;
        ++_stats.meshBatches;
    }
    // DrawShadows does not set culling itself and relies on it being off when meshes were drawn
    // before it.
    glDisable(GL_CULL_FACE);
}

// Draws the blobs in a single instanced call. They come after the opaque meshes because they are
// tested against the depth of the ground those drew.
void GlRenderer::DrawShadows(const RenderFrame& f, const Mat4& viewProj) {
    if (f.shadows.empty()) return;
    Stream(_shadowVbo, _shadowCapacity, f.shadows.data(),
           static_cast<GLsizeiptr>(f.shadows.size() * sizeof(ShadowBlob)));
    _spriteProgram.Use();
    SetMat4(_sprite.viewProj, viewProj);
    glUniform1i(_sprite.shadow, 1);
    glUniform3f(_sprite.cameraPos, f.cameraPosition.x, f.cameraPosition.y, f.cameraPosition.z);
    // In units of the radius: full up to 0.35, gone at 1, and half at 0.675, the middle of the
    // smoothstep. The quad's corners lie at about 1.41 and so stay clear.
    glUniform2f(_sprite.fade, 0.35f, 1.0f);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Without depth writes, overlapping blobs both darken the ground and do not block the passes
    // that follow.
    glDepthMask(GL_FALSE);
    ApplyBlend(BlendMode::Transparent);
    glBindVertexArray(_shadowVao);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(f.shadows.size()));
    ++_stats.drawCalls;
}

// Draws the immediate shapes command by command, in list order, from one shared vertex and index
// buffer; each command brings its own depth test and blend mode.
void GlRenderer::DrawImmediate(const RenderFrame& f, const Mat4& viewProj) {
    const ImmediateDrawList& list = f.immediate;
    if (list.commands().empty() || list.indices().empty()) return;
    // Bound before the streams: the second one binds an index buffer, and that binding would
    // otherwise land in whatever vertex array was bound before.
    glBindVertexArray(_immediateVao);
    Stream(_immediateVbo, _immediateVCapacity, list.vertices().data(),
           static_cast<GLsizeiptr>(list.vertices().size() * sizeof(ImmediateVertex)));
    Stream(_immediateEbo, _immediateICapacity, list.indices().data(),
           static_cast<GLsizeiptr>(list.indices().size() * sizeof(uint32_t)), GL_ELEMENT_ARRAY_BUFFER);
    _flatProgram.Use();
    SetMat4(_flat.viewProj, viewProj);
    // The interface uses the same program and may have left another factor in it.
    glUniform1f(_flat.vScale, 1.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _whiteTexture);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    for (const ImmediateCommand& c : list.commands()) {
        if (c.indexCount == 0) continue;
        glDepthFunc(DepthFunc(c.depthTest));
        // Set for each command, since opaque and blended ones can follow one another in the list.
        glDepthMask(c.blend == BlendMode::Opaque ? GL_TRUE : GL_FALSE);
        ApplyBlend(c.blend);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                       Offset(static_cast<size_t>(c.firstIndex) * sizeof(uint32_t)));
        ++_stats.drawCalls;
    }
    glDepthMask(GL_TRUE);
}

// Draws the particles as quads turned towards the camera, one instanced call per batch. The list
// is uploaded once, and the batches are ranges in it.
void GlRenderer::DrawParticles(const RenderFrame& f, const Mat4& viewProj) {
    const ParticleDrawList& list = f.particles;
    if (list.particles().empty()) return;
    glBindVertexArray(_particleVao);
    Stream(_particleVbo, _particleCapacity, list.particles().data(),
           static_cast<GLsizeiptr>(list.particles().size() * sizeof(ParticleInstance)));
    _spriteProgram.Use();
    SetMat4(_sprite.viewProj, viewProj);
    glUniform1i(_sprite.shadow, 0);
    // The camera's right and up in the world are the first two rows of the view matrix.
    const Mat4& v = f.view;
    // m is indexed [column][row], so a row of the view matrix is gathered from three columns. The
    // vertex shader spans the quad along these two axes, which makes it face the camera.
    glUniform3f(_sprite.right, v.m[0][0], v.m[1][0], v.m[2][0]);
    glUniform3f(_sprite.up, v.m[0][1], v.m[1][1], v.m[2][1]);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    for (const ParticleBatch& b : list.batches()) {
        if (b.count == 0) continue;
        const size_t base = static_cast<size_t>(b.first) * sizeof(ParticleInstance);
        // Takes the buffer that Stream left on GL_ARRAY_BUFFER. The four floats are the position
        // and the float behind it, which the shader uses as the size, so ParticleInstance must
        // keep them adjacent.
        glVertexAttribPointer(kSprite, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                              Offset(base + offsetof(ParticleInstance, position)));
        glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                              Offset(base + offsetof(ParticleInstance, color)));
        glVertexAttribPointer(kSpriteValue, 1, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                              Offset(base + offsetof(ParticleInstance, rotation)));
        // Round ones fade at their edge; square ones never reach a fade this far out.
        if (b.shape == ParticleShape::Circle)
            glUniform2f(_sprite.fade, 0.38f, 0.5f);
        else
            glUniform2f(_sprite.fade, 2.0f, 3.0f);
        // The round shape exists only in the alpha, so an opaque batch has to be blended or its
        // quads would show their corners.
        ApplyBlend(b.blend == BlendMode::Opaque ? BlendMode::Transparent : b.blend);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(b.count));
        ++_stats.drawCalls;
    }
    glDepthMask(GL_TRUE);
}

// Draws the interface last, over the scene. The commands write no depth and go in list order, so a
// later one covers an earlier one.
void GlRenderer::DrawInterface(const RenderFrame& f, const Mat4& viewProj) {
    const UiDrawList& ui = f.ui;
    if (ui.commands.empty() || ui.indices.empty()) return;
    glBindVertexArray(_uiVao);
    Stream(_uiVbo, _uiVCapacity, ui.vertices.data(), static_cast<GLsizeiptr>(ui.vertices.size() * sizeof(UiVertex)));
    Stream(_uiEbo, _uiICapacity, ui.indices.data(), static_cast<GLsizeiptr>(ui.indices.size() * sizeof(uint32_t)),
           GL_ELEMENT_ARRAY_BUFFER);
    _flatProgram.Use();
    // Mirrors the value held by the uniform, so it is sent again only when a texture needs another
    // factor. It starts from 1 explicitly, as the program keeps the last value from the frame
    // before.
    float boundVScale = 1;
    glUniform1f(_flat.vScale, boundVScale);
    const GLint mvp = _flat.viewProj;
    glActiveTexture(GL_TEXTURE0);
    // Screen canvases: pixels with y up, the origin at the bottom-left corner.
    const Mat4 screen = Mat4::Orthographic(0, static_cast<float>(_width), 0, static_cast<float>(_height), -1000, 1000);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    ApplyBlend(BlendMode::Transparent);
    for (const UiDrawCommand& c : ui.commands) {
        if (c.indexCount == 0) continue;
        if (c.worldSpace) {
            // A world-space canvas has no place on screen without a view, so it is skipped; screen
            // canvases are still drawn.
            if (!f.hasCamera) continue;
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            SetMat4(mvp, viewProj * c.model);
        } else {
            glDisable(GL_DEPTH_TEST);
            SetMat4(mvp, screen);
        }
        // A width of 0 or less means no clipping. The box is in window pixels from the bottom
        // left, as glScissor expects. Its size is rounded to the nearest pixel (99.6 gives 100)
        // and its corner is cut to whole pixels (10.7 gives 10). A height of 0 or less with a
        // positive width gives an empty box, which hides the command.
        if (c.clip.width > 0) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(c.clip.x), static_cast<GLint>(c.clip.y),
                      static_cast<GLsizei>(std::max(c.clip.width, 0.0f) + 0.5f),
                      static_cast<GLsizei>(std::max(c.clip.height, 0.0f) + 0.5f));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        float vScale = 1;
        // UiTextureOf also writes vScale, and may upload first, so the uniform is compared after
        // this line.
        glBindTexture(GL_TEXTURE_2D, c.texture ? UiTextureOf(*c.texture, vScale) : _whiteTexture);
        if (vScale != boundVScale) {
            glUniform1f(_flat.vScale, vScale);
            boundVScale = vScale;
        }
        // firstIndex counts indices and GL wants bytes: 6 becomes 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                       Offset(static_cast<size_t>(c.firstIndex) * sizeof(uint32_t)));
        ++_stats.drawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
}

// Copies the back buffer into rgba, four bytes a pixel, and sets width and height to the size
// read. It has to run after Render and before the buffers are swapped, as the content of the back
// buffer is undefined after a swap.
void GlRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
    // The size comes from the current viewport; the renderer's own size is the fallback should the
    // query leave the array untouched.
    GLint vp[4] = {0, 0, _width, _height};
    glGetIntegerv(GL_VIEWPORT, vp);
    width = std::max(vp[2], 1);
    height = std::max(vp[3], 1);
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // glReadPixels returns the bottom row first.
    Screenshot::FlipRows(rgba, width, height);
}

}  // namespace sf
