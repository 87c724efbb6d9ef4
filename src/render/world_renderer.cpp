/*
 * Draws one frame of the scene through OpenGL: mesh renderers as instanced shapes with a shadow
 * map, then a gradient sky, world-space canvases and particles. Init must succeed first; until
 * then Render just resets the statistics. Render turns the live mesh renderers into candidates_
 * (Gather), sorts those into batches by shape and detail level (Cull), and packs the batches into
 * one instance buffer plus lists of draw ranges (UploadInstances). The passes then run in a fixed
 * order, and several rely on the depth mask, culling or blending state that an earlier one left
 * behind.
 */
#include "render/world_renderer.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/camera/camera.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "render/shape_meshes.h"
#include "render/thread_clock.h"
#include "render/view_volume.h"

namespace platform::render {

namespace {

// ---------------------------------------------------------------------------------------------------
// Shaders

const char* SHAPE_VERTEX = R"(
layout(location = 0) in vec3 aA;
layout(location = 1) in vec3 aB;
layout(location = 2) in vec4 iRow0;
layout(location = 3) in vec4 iRow1;
layout(location = 4) in vec4 iRow2;
layout(location = 5) in vec4 iColor;
layout(location = 6) in vec4 iEmission;
layout(location = 7) in vec4 iParams;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform int uEncoding;
#ifndef SHADOW_PASS
out vec3 vNormal;
out vec3 vWorld;
// Per instance: flat, so the driver sets up no interpolation for them.
flat out vec4 vColor;
flat out vec3 vEmission;
out vec4 vLight;
#endif
void main() {
    vec3 size = max(iParams.xyz, vec3(1e-4));
    vec3 p;
    vec3 n;
    if (uEncoding == 0) {
        p = aA;
        n = aB;
    } else if (uEncoding == 1) {
        vec3 rr = clamp(vec3(max(iParams.w, 0.0)) / size, vec3(0.0), vec3(0.5));
        p = aA * (0.5 - rr) + aB * rr;
        n = aB * size;
    } else {
        float r = 0.5 * min(size.x, size.z);
        float ry = min(0.5, r / size.y);
        p = vec3(0.5 * aB.x, aA.y * (0.5 - ry) + aB.y * ry, 0.5 * aB.z);
        n = aB * size;
    }
    vec4 hp = vec4(p, 1.0);
    vec3 world = vec3(dot(iRow0, hp), dot(iRow1, hp), dot(iRow2, hp));
    gl_Position = uViewProj * vec4(world, 1.0);
#ifndef SHADOW_PASS
    vec3 c0 = vec3(iRow0.x, iRow1.x, iRow2.x);
    vec3 c1 = vec3(iRow0.y, iRow1.y, iRow2.y);
    vec3 c2 = vec3(iRow0.z, iRow1.z, iRow2.z);
    // The cofactor matrix carries normals through non-uniform scales (the inverse transpose up to a factor).
    mat3 cof = mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1));
    vNormal = cof * n;
    vWorld = world;
    vColor = iColor;
    vEmission = iEmission.rgb;
    vLight = uLightViewProj * vec4(world, 1.0);
#endif
}
)";

// Material colours are raised to 2.2 before lighting and the result is brought back with 1/2.2, so
// light adds up in linear space. Points outside the shadow map count as lit; inside, nine lookups
// 1.5 texels apart are averaged. A fully shadowed point keeps 35% of the sun's diffuse light but
// loses its highlight. The wrapped diffuse still gives 0.2 where the surface is edge-on to the sun
// (0.25 / 1.25) and reaches zero at a dot product of -0.25.
const char* SHAPE_FRAGMENT = R"(
in vec3 vNormal;
in vec3 vWorld;
flat in vec4 vColor;
flat in vec3 vEmission;
in vec4 vLight;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uCameraPos;
uniform sampler2DShadow uShadow;
uniform float uTexel;
out vec4 fragColor;

float Shadow() {
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = 0.0015;
    float sum = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            sum += texture(uShadow, vec3(p.xy + vec2(x, y) * uTexel * 1.5, p.z - bias));
    return sum / 9.0;
}

void main() {
    vec3 base = pow(vColor.rgb, vec3(2.2));
    vec3 N = normalize(vNormal);
    if (!gl_FrontFacing) N = -N;
    vec3 L = -uLightDir;
    // Wrapped diffuse keeps the shaded sides soft, the way painted toys look.
    float wrap = clamp((dot(N, L) + 0.25) / 1.25, 0.0, 1.0);
    float lit = Shadow();
    vec3 V = normalize(uCameraPos - vWorld);
    vec3 H = normalize(V + L);
    float specular = pow(max(dot(N, H), 0.0), 40.0) * 0.22 * lit;
    float rim = pow(1.0 - max(dot(N, V), 0.0), 3.0) * 0.18;
    vec3 ambient = mix(uGround, uSky, N.y * 0.5 + 0.5);
    vec3 c = base * (ambient + uLightColor * wrap * mix(0.35, 1.0, lit)) + vec3(specular) + rim * uSky * base +
             pow(vEmission, vec3(2.2));
    fragColor = vec4(pow(c, vec3(1.0 / 2.2)), vColor.a);
}
)";

// Depth is written without any colour output, so the body is empty. It is linked with SHAPE_VERTEX
// built under SHADOW_PASS, which drops the outputs nothing here would read.
const char* SHADOW_FRAGMENT = R"(
void main() {}
)";

// Builds one triangle from the vertex number alone, with corners (-1,-1), (3,-1) and (-1,3). It
// covers the whole screen without a vertex buffer, and vY runs from 0 at the bottom edge to 1 at
// the top edge.
const char* SKY_VERTEX = R"(
out float vY;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vY = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* SKY_FRAGMENT = R"(
in float vY;
uniform vec3 uTop;
uniform vec3 uBottom;
out vec4 fragColor;
void main() { fragColor = vec4(mix(uBottom, uTop, smoothstep(0.0, 1.0, vY)), 1.0); }
)";

// Spans the quad along the camera's right and up vectors, so it faces the viewer. Corners lie at
// ±0.5, which makes iPosSize.w the full width in world units; doubling them gives the fragment
// shader coordinates from -1 to 1.
const char* PARTICLE_VERTEX = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPosSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec3 world = iPosSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * iPosSize.w;
    gl_Position = uViewProj * vec4(world, 1.0);
    vCorner = aCorner * 2.0;
    vColor = iColor;
}
)";

// Cuts the quad down to a disc: d is the squared distance from the centre, so the corners, where
// it reaches 2, are discarded.
const char* PARTICLE_FRAGMENT = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float d = dot(vCorner, vCorner);
    if (d > 1.0) discard;
    float a = smoothstep(1.0, 0.55, d);
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// Positions arrive already in world space, because DrawCanvases applies each canvas matrix on the
// CPU; uMVP therefore holds just the view-projection.
const char* UI_VERTEX = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uMVP;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uMVP * vec4(aPos, 1.0);
}
)";

const char* UI_FRAGMENT = R"(
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUV); }
)";

// Returns a shader the caller must delete, or 0 with the driver's log in `error`. A failed shader
// is deleted here, so the caller has nothing to clean up.
GLuint Compile(GLenum type, const std::string& source, std::string& error) {
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// GLSL_HEADER and `defines` go in front of both stages, which lets one source serve two variants,
// as SHAPE_VERTEX does with SHADOW_PASS. Returns 0 and fills `error` on failure, having released
// whatever it had created.
GLuint Link(const char* vertex, const char* fragment, const char* defines, std::string& error) {
    const std::string head = std::string(GLSL_HEADER) + defines;
    const GLuint vs = Compile(GL_VERTEX_SHADER, head + vertex, error);
    if (!vs) return 0;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, head + fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // A shader deleted while attached is merely marked: it lives as long as the program and goes
    // away with it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("shader program does not link: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// A name the linker dropped or never saw yields -1, and glUniform calls ignore that location
// without an error.
GLint U(GLuint program, const char* name) {
    return glGetUniformLocation(program, name);
}

void SetColor3(GLuint program, const char* name, const Color& c, float scale = 1.0f) {
    glUniform3f(U(program, name), c.r * scale, c.g * scale, c.b * scale);
}

// The slot used for shapes_, deviations_, batches_ and transparent_. It must agree with the order
// of KINDS, since Init builds KINDS[s] into slot s: Capsule gives 3 and KINDS[3] is Capsule. A
// mismatch would draw one shape with another's mesh.
int ShapeIndex(MeshShape shape) {
    switch (shape) {
        case MeshShape::Box:
            return 0;
        case MeshShape::Sphere:
            return 1;
        case MeshShape::Cylinder:
            return 2;
        case MeshShape::Capsule:
            return 3;
        case MeshShape::Cone:
            return 4;
        case MeshShape::RoundedBox:
            return 5;
        case MeshShape::Mesh:
            return 6;
    }
    return 0;
}

// Inverse of ShapeIndex. Init reads SHAPE_COUNT entries, so a new shape needs a place here, in
// ShapeIndex and in that count together.
const MeshShape KINDS[] = {MeshShape::Box,  MeshShape::Sphere,     MeshShape::Cylinder, MeshShape::Capsule,
                           MeshShape::Cone, MeshShape::RoundedBox, MeshShape::Mesh};

// Coarser meshes are used while they stray no more than this from the true curves: under half a pixel the
// outline and the shading look the same. Shadows are filtered over three texels each way, so one texel there.
constexpr float MAX_DEVIATION_PIXELS = 0.5f;
constexpr float MAX_DEVIATION_TEXELS = 1.0f;
// Shadows never needed the finest meshes: as fine as this at most.
constexpr int SHADOW_FINEST_LEVEL = 2;

// Direction the sunlight travels: from high behind the left shoulder of a camera that looks along +Z.
const Vector3 LIGHT_DIR = glm::normalize(Vector3(0.45f, -1.0f, 0.4f));

// Scrambles the bits so that neighbouring inputs give unrelated outputs. Every step can be undone,
// so different inputs never collide; 0 maps to 0, which is why Unit adds a constant before
// hashing.
std::uint32_t Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Advances `state` and returns a number from 0 up to but not including 1. Keeping the top 24 bits
// matters: a float holds them exactly, so the largest value, 16777215 / 16777216, does not round
// up to 1.
float Unit(std::uint32_t& state) {
    state = Hash(state + 0x9e3779b9U);
    return static_cast<float>(state >> 8) / 16777216.0f;
}

}  // namespace

// -----------------------------------------------------------------------------------------------------

CameraView CameraView::FromScene(int width, int height) {
    // Width and height matter just for the fallback below; with a main camera the projection comes
    // from the camera itself.
    CameraView view;
    if (Camera* camera = Camera::main()) {
        view.view = camera->worldToCameraMatrix();
        view.projection = camera->projectionMatrix();
        view.position = camera->transform().position();
        view.forward = camera->transform().forward();
        view.fieldOfView = camera->fieldOfView;
        view.background = camera->backgroundColor;
        return view;
    }
    // Without a main camera the scene is seen from above and behind the origin, tilted 45 degrees
    // down.
    const Vector3 eye{0.0f, 34.0f, -30.0f}, target{0.0f, 0.0f, 4.0f};
    view.view = glm::lookAtLH(eye, target, vec3::up);
    // Both sizes are raised to at least 1, so a window of zero height does not divide by zero. The
    // _NO projection has the -w..w depth range that ViewVolume::FromMatrix expects.
    view.projection =
        glm::perspectiveLH_NO(glm::radians(view.fieldOfView),
                              static_cast<float>(std::max(width, 1)) / std::max(height, 1), 0.3f, 1000.0f);
    view.position = eye;
    view.forward = glm::normalize(target - eye);
    return view;
}

WorldRenderer::WorldRenderer() = default;
WorldRenderer::~WorldRenderer() = default;

// Creates the buffers of one mesh and records its whole vertex layout in a vertex array, so
// drawing needs little more than binding that array. instanceBuffer_ must exist already, because
// attributes 2 to 7 are tied to it here. The new vertex array is left bound.
void WorldRenderer::Upload(const ShapeMesh& mesh, ShapeGpu& gpu) {
    gpu.encoding = static_cast<int>(mesh.encoding);
    gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
    gpu.vertexCount = static_cast<int>(mesh.vertices.size());
    glGenVertexArrays(1, &gpu.vao);
    glBindVertexArray(gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(ShapeVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ShapeVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(ShapeVertex),
                          reinterpret_cast<void*>(offsetof(ShapeVertex, b)));
    glGenBuffers(1, &gpu.ibo);
    // The index buffer binding is part of the bound vertex array, so it has to happen after the
    // array is bound and must not be undone while it is.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint16_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    // glVertexAttribPointer takes its data from whichever array buffer is bound at the call, so
    // the switch from mesh vertices to instances has to come exactly here.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Six vec4 attributes, 16 bytes apart: three matrix rows, colour, emission and params. Colour,
    // for example, is i = 3 at byte 48. Instance must keep that order without gaps, or the shader
    // reads the wrong fields. A divisor of 1 advances them once per instance instead of once per
    // vertex.
    for (int i = 0; i < 6; ++i) {
        glEnableVertexAttribArray(2 + i);
        glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(static_cast<std::size_t>(i) * 16));
        glVertexAttribDivisor(2 + i, 1);
    }
}

// Needs a current GL context. ready_ is set at the very end, so after a failure Render draws
// nothing and `error` says why.
bool WorldRenderer::Init(std::string& error) {
    program_ = Link(SHAPE_VERTEX, SHAPE_FRAGMENT, "", error);
    // Each program is linked only if the one before succeeded. The first error message is
    // therefore not overwritten, and a nonzero uiProgram_ proves that all five exist.
    shadowProgram_ = program_ ? Link(SHAPE_VERTEX, SHADOW_FRAGMENT, "#define SHADOW_PASS 1\n", error) : 0;
    skyProgram_ = shadowProgram_ ? Link(SKY_VERTEX, SKY_FRAGMENT, "", error) : 0;
    particleProgram_ = skyProgram_ ? Link(PARTICLE_VERTEX, PARTICLE_FRAGMENT, "", error) : 0;
    uiProgram_ = particleProgram_ ? Link(UI_VERTEX, UI_FRAGMENT, "", error) : 0;
    if (!uiProgram_) return false;

    // Must come before the shapes: Upload writes this buffer's name into every shape's vertex
    // array.
    glGenBuffers(1, &instanceBuffer_);
    for (int s = 0; s < SHAPE_COUNT; ++s)
        for (int level = 0; level < LEVEL_COUNT; ++level) {
            const ShapeMesh mesh = ShapeMeshes::Build(KINDS[s], level);
            // Kept beside the mesh because Cull compares these deviations with the size on screen
            // to pick a level.
            deviations_[s][level] = mesh.deviation;
            Upload(mesh, shapes_[s][level]);
        }

    // Particles: a unit quad and one instance per particle.
    const float corners[8] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    // The corners go round the quad in order, as the four-vertex triangle fan in DrawParticles
    // needs.
    glGenVertexArrays(1, &particleVao_);
    glBindVertexArray(particleVao_);
    glGenBuffers(1, &particleQuad_);
    glBindBuffer(GL_ARRAY_BUFFER, particleQuad_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
    glGenBuffers(1, &particleBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    glEnableVertexAttribArray(1);
    // The first 16 bytes of a Particle are position and size, read as one vec4, and the colour
    // starts at byte 16. Reordering the struct's fields would break both attributes.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Particle), nullptr);
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Particle), reinterpret_cast<void*>(16));
    glVertexAttribDivisor(2, 1);

    // World-space canvases: dear-imgui vertices.
    glGenVertexArrays(1, &uiVao_);
    // This array records the layout and the index buffer once; DrawCanvases refills both buffers
    // with new data in the same format.
    glBindVertexArray(uiVao_);
    glGenBuffers(1, &uiVbo_);
    glGenBuffers(1, &uiIbo_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(CanvasVertex),
                          reinterpret_cast<void*>(offsetof(CanvasVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(CanvasVertex),
                          reinterpret_cast<void*>(offsetof(CanvasVertex, uv)));
    glEnableVertexAttribArray(2);
    // The packed colour is read as four bytes and normalised, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(CanvasVertex),
                          reinterpret_cast<void*>(offsetof(CanvasVertex, color)));

    // The sky has no vertex attributes, but a core profile still refuses to draw without a vertex
    // array bound.
    glGenVertexArrays(1, &emptyVao_);
    glBindVertexArray(0);

    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, SHADOW_DEPTH_FORMAT, SHADOW_SIZE, SHADOW_SIZE, 0, GL_DEPTH_COMPONENT,
                 SHADOW_DEPTH_TYPE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a lookup return the result of a depth comparison instead of the depth, as
    // sampler2DShadow requires. With LEQUAL a point no deeper than the stored surface gives 1,
    // meaning lit.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    DrawNoColour();
    // There is no colour attachment, so a read buffer naming one could make the framebuffer
    // incomplete; it is turned off before the status is checked.
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "the shadow map framebuffer is incomplete";
        return false;
    }
    ready_ = true;
    return true;
}

// Does nothing unless Init succeeded, and clears ready_ so a second call is harmless. The GL
// context has to be current still.
void WorldRenderer::Shutdown() {
    if (!ready_) return;
    for (auto& levels : shapes_)
        for (ShapeGpu& s : levels) {
            glDeleteVertexArrays(1, &s.vao);
            glDeleteBuffers(1, &s.vbo);
            glDeleteBuffers(1, &s.ibo);
        }
    const GLuint buffers[] = {instanceBuffer_, particleQuad_, particleBuffer_, uiVbo_, uiIbo_};
    glDeleteBuffers(5, buffers);
    const GLuint arrays[] = {particleVao_, uiVao_, emptyVao_};
    glDeleteVertexArrays(3, arrays);
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowTexture_);
    for (GLuint p : {program_, shadowProgram_, skyProgram_, particleProgram_, uiProgram_}) glDeleteProgram(p);
    ready_ = false;
}

// Looks a material's colours up once per frame, however many renderers share it. Null is a key
// like any other and gives white without emission. try_emplace searches and inserts in one step,
// and `inserted` tells whether the entry still has to be filled.
const WorldRenderer::MaterialColors& WorldRenderer::ColorsOf(const Material* material) {
    auto [it, inserted] = materialCache_.try_emplace(material);
    if (inserted) {
        MaterialColors& c = it->second;
        c.color = material ? material->color() : Color::white();
        c.hasEmission = material && material->HasColor(Material::EMISSION_COLOR);
        c.emission = c.hasEmission ? material->GetColor(Material::EMISSION_COLOR) : Color::black();
    }
    return it->second;
}

// Takes a snapshot of all live mesh renderers: one candidate each, with the data the GPU will read
// and the bounds and flags Cull decides by. Nothing is left out here.
void WorldRenderer::Gather(float time) {
    candidates_.clear();
    // Keys are bare pointers and colours may change between frames, so entries must not outlive
    // the frame that made them.
    materialCache_.clear();
    poses_.Begin(time);
    stats_.animators = poses_.count();
    for (MeshRenderer* r : MeshRenderer::AllLive()) {
        Matrix4 world = r->transform().localToWorldMatrix();
        // Animated poses change the matrix used for drawing and for all the bounds below, so
        // culling follows what is shown.
        if (poses_.active()) world = poses_.Adjust(r->transform(), world);
        // model = world × translate(center) × scale(size), written out to save two matrix products.
        Matrix4 m = world;
        m[3] = world * Vector4(r->center, 1.0f);
        m[0] *= r->size.x;
        m[1] *= r->size.y;
        m[2] *= r->size.z;

        const MaterialColors& shared = ColorsOf(r->sharedMaterial().get());
        Color color = shared.color;
        Color emission = shared.emission;
        // A property block overrides the shared material colour by colour: whatever it does not
        // set keeps the material's value.
        if (r->HasPropertyBlock()) {
            const MaterialPropertyBlock& block = r->propertyBlock();
            if (block.HasColor(Material::COLOR)) color = block.GetColor(Material::COLOR);
            if (block.HasColor(Material::EMISSION_COLOR)) emission = block.GetColor(Material::EMISSION_COLOR);
        }
        Candidate& c = candidates_.emplace_back();
        Instance& inst = c.instance;
        // GLM stores columns and the shader wants rows, so the indices swap. The translation lands
        // in elements 3, 7 and 11; the fourth row is left out because the shader gets the position
        // from three dot products.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col) inst.rows[row * 4 + col] = m[col][row];
        inst.color[0] = color.r, inst.color[1] = color.g, inst.color[2] = color.b, inst.color[3] = color.a;
        inst.emission[0] = emission.r, inst.emission[1] = emission.g, inst.emission[2] = emission.b,
        inst.emission[3] = 0.0f;
        inst.params[0] = r->size.x, inst.params[1] = r->size.y, inst.params[2] = r->size.z;
        inst.params[3] = r->cornerRadius;
        // Only curved shapes need their box size again (to keep corners round); the rest ignore it.
        if (r->shape != MeshShape::RoundedBox && r->shape != MeshShape::Capsule &&
            r->shape != MeshShape::Mesh)
            inst.params[0] = inst.params[1] = inst.params[2] = 1.0f;
        c.centre = Vector3(m[3]);
        c.radius = ViewVolume::BoundingRadius(m);
        // Half the height of the box's world-aligned bounds: tighter than the sphere for flat, wide things.
        c.halfHeight = 0.5f * (std::abs(m[0].y) + std::abs(m[1].y) + std::abs(m[2].y));
        // A column's length is the shape's world size along that local axis, since size and the
        // transform's scale are both multiplied in.
        const float sx = glm::length(Vector3(m[0])), sy = glm::length(Vector3(m[1])),
                    sz = glm::length(Vector3(m[2]));
        switch (r->shape) {
            case MeshShape::Box:
                c.curveRadius = 0.0f;
                break;
            // The curve radius is the world radius of the roundest part, from which Cull judges
            // how coarse a mesh may be. The longest axis decides for a stretched sphere.
            case MeshShape::Sphere:
                c.curveRadius = 0.5f * std::max({sx, sy, sz});
                break;
            case MeshShape::Cylinder:
            case MeshShape::Cone:
            case MeshShape::Capsule:
                // These are round about their y axis, so height plays no part.
                c.curveRadius = 0.5f * std::max(sx, sz);
                break;
            case MeshShape::RoundedBox:
            case MeshShape::Mesh: {
                // The shader clamps the radius to half of each side; in world units it scales as that side.
                const float radius = std::max(r->cornerRadius, 0.0f);
                // `side` is the box size before the transform and `world` the same side after it.
                // With radius 0.3, side 0.4 and world length 0.8, the radius is cut to 0.2 and
                // becomes 0.2 / 0.4 × 0.8 = 0.4. The floor of 1e-4, also used in the shader, keeps
                // a flat side from dividing by zero.
                auto along = [radius](float side, float world) {
                    side = std::max(std::abs(side), 1e-4f);
                    return std::min(radius, 0.5f * side) / side * world;
                };
                c.curveRadius = std::max({along(r->size.x, sx), along(r->size.y, sy), along(r->size.z, sz)});
                break;
            }
        }
        c.shape = ShapeIndex(r->shape);
        c.casts = r->castShadows;
        // Judged on the final alpha, after any property block. A transparent shape goes to the
        // sorted lists and throws no shadow.
        c.transparent = color.a < 0.99f;
    }
}

// Decides for every candidate whether it is drawn, whether it goes into the shadow map, and at
// which detail level for each. The first loop finds what is in view and its lowest point; the
// second needs that point for all shapes, so the two cannot be merged.
void WorldRenderer::Cull(const CameraView& camera, const Matrix4& lightViewProj, int width, int height) {
    // clear() keeps the vectors' capacity, so a steady scene stops allocating after the first
    // frames.
    for (auto& levels : batches_)
        for (Batch& b : levels) {
            b.casters.clear();
            b.opaque.clear();
        }
    for (auto& list : transparent_) list.clear();
    const Matrix4 viewProj = camera.projection * camera.view;
    const ViewVolume view = ViewVolume::FromMatrix(viewProj);
    const ViewVolume light = ViewVolume::FromMatrix(lightViewProj);
    // Pixels per world unit at clip depth w = 1 (w grows with the distance for a perspective camera and
    // stays 1 for an orthographic one), and shadow-map texels per world unit.
    const float pixelsAtUnitW =
        0.5f * std::max(std::abs(camera.projection[0][0]) * static_cast<float>(width),
                        std::abs(camera.projection[1][1]) * static_cast<float>(height));
    // The clip-space w of a point p is dot(wRow.xyz, p) + wRow.w. The length of the xyz part says
    // how fast w changes per world unit: zero for an orthographic camera, where distance does not
    // alter size.
    const Vector4 wRow{viewProj[0][3], viewProj[1][3], viewProj[2][3], viewProj[3][3]};
    const float wSlope = glm::length(Vector3(wRow));
    // The light's projection is orthographic, so one scale holds everywhere. The row's length is 1
    // / radius of the shadowed area: a radius of 32 gives SHADOW_SIZE / 64 texels per unit.
    const float texelsPerUnit =
        0.5f * SHADOW_SIZE *
        glm::length(Vector3(lightViewProj[0][0], lightViewProj[1][0], lightViewProj[2][0]));

    // A shadow can only show on something in view, and nothing in view lies below its lowest point.
    float lowest = 0.0f;
    bool anyVisible = false;
    for (Candidate& c : candidates_) {
        if (!view.Intersects(c.centre, c.radius)) {
            ++stats_.culled;
            c.radius = -c.radius;  // marks it out of view for the loop below
            continue;
        }
        const float bottom = c.centre.y - c.halfHeight;
        // The first visible shape replaces the initial 0 instead of being compared with it;
        // otherwise a scene wholly above y = 0 would get a floor that is too low.
        lowest = anyVisible ? std::min(lowest, bottom) : bottom;
        anyVisible = true;
    }
    // With nothing in view there is nothing a shadow could fall on, so the caster lists stay empty
    // too.
    if (!anyVisible) return;

    for (const Candidate& c : candidates_) {
        const bool visible = c.radius >= 0.0f;
        const float radius = std::abs(c.radius);
        if (visible) {
            if (c.transparent) {
                // The squared distance sorts the same way as the distance and saves a square root.
                transparent_[c.shape].emplace_back(SqrMagnitude(c.centre - camera.position), c.instance);
            } else {
                // The nearest the shape comes to the camera sets how large its curves show.
                const float w = glm::dot(Vector3(wRow), c.centre) + wRow.w - radius * wSlope;
                // With pixelsAtUnitW at 900, a curve of radius 1 whose nearest point has w = 18
                // shows 50 pixels in radius. A shape that reaches the camera plane would divide by
                // zero or a negative w, so it counts as enormous.
                const float pixels = w > 1e-3f ? c.curveRadius * pixelsAtUnitW / w : 1e9f;
                const int level = ShapeMeshes::PickLevel(deviations_[c.shape], pixels, MAX_DEVIATION_PIXELS);
                batches_[c.shape][level].opaque.push_back(c.instance);
            }
        }
        // Tested apart from visibility, because a shape outside the view can still throw its
        // shadow into it.
        if (!c.casts || c.transparent || !light.Intersects(c.centre, radius)) continue;
        // How far along the light the shape's top must travel to reach the lowest visible point.
        // LIGHT_DIR.y is about -0.857, so a top 10 units above it gives 10 / 0.857, about 11.7. A
        // shape wholly below that point gets 0, as its shadow would only fall further down.
        const float drop = std::max(0.0f, (c.centre.y + c.halfHeight - lowest) / -LIGHT_DIR.y);
        if (!visible && !view.IntersectsSwept(c.centre, radius, LIGHT_DIR, drop)) continue;
        // Picked in texels, independently of the level used for the view, so a shape can be fine
        // on screen and coarse in the shadow map.
        const int level = ShapeMeshes::PickLevel(deviations_[c.shape], c.curveRadius * texelsPerUnit,
                                                 MAX_DEVIATION_TEXELS, SHADOW_FINEST_LEVEL);
        batches_[c.shape][level].casters.push_back(c.instance);
        ++stats_.shadowCasters;
    }
}

// Appends one list to the common staging array and notes where it lies. `first` is an index, not a
// pointer, since staging_ may move as it grows: after 5 queued instances a list of 3 becomes first
// = 5, count = 3. An empty list adds no range and so costs no draw call.
void WorldRenderer::Queue(std::vector<DrawRange>& ranges, const ShapeGpu& gpu,
                          const std::vector<Instance>& list) {
    if (list.empty()) return;
    ranges.push_back({&gpu, static_cast<GLint>(staging_.size()), static_cast<GLsizei>(list.size())});
    staging_.insert(staging_.end(), list.begin(), list.end());
}

// Joins all batches into one array, so a frame needs a single instance upload. The three range
// lists refer to positions in it and are rebuilt together with it.
void WorldRenderer::UploadInstances() {
    staging_.clear();
    shadowDraws_.clear();
    opaqueDraws_.clear();
    transparentDraws_.clear();
    for (int s = 0; s < SHAPE_COUNT; ++s)
        for (int level = 0; level < LEVEL_COUNT; ++level) {
            Queue(shadowDraws_, shapes_[s][level], batches_[s][level].casters);
            Queue(opaqueDraws_, shapes_[s][level], batches_[s][level].opaque);
        }
    std::vector<Instance>& sorted = sortScratch_;
    for (int s = 0; s < SHAPE_COUNT; ++s) {
        auto& list = transparent_[s];
        if (list.empty()) continue;
        // Far to near, since blending needs what lies behind to be drawn already. The order holds
        // within one shape, because each shape is a single instanced draw.
        std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        sorted.clear();
        for (const auto& entry : list) sorted.push_back(entry.second);
        // Transparent shapes skip the level choice and use the mesh of level 0.
        Queue(transparentDraws_, shapes_[s][0], sorted);
    }
    // No instances also means no ranges, so DrawRanges returns early and the buffer's old contents
    // are not read.
    if (staging_.empty()) return;
    // One upload a frame into fresh storage (the driver may still read last frame's).
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging_.size() * sizeof(Instance)),
                 staging_.data(), GL_STREAM_DRAW);
}

Matrix4 WorldRenderer::LightViewProjection(const CameraView& camera) const {
    // The shadowed area follows what the camera looks at on the floor.
    Vector3 focus = camera.position + camera.forward * 20.0f;
    // A camera that looks down focuses where its line of sight meets y = 0. From height 34 with
    // forward.y = -0.707 that is about 48 units along. Nearer to level the point would run off
    // toward infinity, so the 20 units ahead are kept.
    if (camera.forward.y < -0.05f) {
        const float t = -camera.position.y / camera.forward.y;
        focus = camera.position + camera.forward * t;
    }
    const float distance = Distance(camera.position, focus);
    // Grows with the distance and the field of view, as more floor comes into sight. At 48 units
    // and 60 degrees it is 48 × 0.577 × 2.2, about 61. The limits keep close views from getting a
    // tiny area and distant ones from spreading the texels too thin.
    const float radius =
        std::clamp(distance * std::tan(camera.fieldOfView * 0.5f * DEG2RAD) * 2.2f, 12.0f, 120.0f);
    Matrix4 view = glm::lookAt(focus - LIGHT_DIR * 150.0f, focus, vec3::up);
    // Whole texels only, so shadow edges do not crawl as the camera follows the player.
    const float texel = 2.0f * radius / SHADOW_SIZE;
    Vector4 origin = view * Vector4(focus, 1.0f);
    const Vector2 snapped{std::round(origin.x / texel) * texel, std::round(origin.y / texel) * texel};
    view = glm::translate(Matrix4(1.0f), Vector3(snapped.x - origin.x, snapped.y - origin.y, 0.0f)) * view;
    // The light's eye sits 150 units before the focus, so the depth range of 1 to 400 takes in 149
    // units toward the light and 250 beyond the focus.
    const Matrix4 projection = glm::ortho(-radius, radius, -radius, radius, 1.0f, 400.0f);
    return projection * view;
}

// The caller must have made `program` current and set its other uniforms. UploadInstances must
// have run this frame, as the ranges index its buffer.
void WorldRenderer::DrawRanges(GLuint program, const std::vector<DrawRange>& ranges) {
    if (ranges.empty()) return;
    const GLint encoding = U(program, "uEncoding");
    // No encoding is -1, so the first range always sets the uniform; after that it is set on a
    // change only.
    int lastEncoding = -1;
    // The attribute pointers set in the loop read from the array buffer bound here. They replace
    // the offsets Upload recorded, so every draw has to set them: with 96-byte instances a run
    // starting at 5 reads from byte 480.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    for (const DrawRange& range : ranges) {
        const ShapeGpu& gpu = *range.gpu;
        if (gpu.encoding != lastEncoding) {
            glUniform1i(encoding, gpu.encoding);
            lastEncoding = gpu.encoding;
        }
        glBindVertexArray(gpu.vao);
        // GL 3.3 has no base instance: the run's start goes into the instance attributes' offsets.
        const std::size_t base = static_cast<std::size_t>(range.first) * sizeof(Instance);
        for (int i = 0; i < 6; ++i)
            glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<void*>(base + static_cast<std::size_t>(i) * 16));
        // A null offset means the start of the index buffer, which the bound vertex array
        // supplies.
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_SHORT, nullptr, range.count);
        ++stats_.drawCalls;
        stats_.triangles += gpu.indexCount / 3 * range.count;
        stats_.vertices += gpu.vertexCount * range.count;
    }
}

// Fills the shadow map with depth as the light sees it. Both matrices are needed: the light's to
// draw with, the camera's to work out which faces to drop.
void WorldRenderer::ShadowPass(const Matrix4& lightViewProj, const Matrix4& cameraViewProj) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, SHADOW_SIZE, SHADOW_SIZE);
    // glClear obeys the depth mask, so it has to be on when the frame starts; Render ends by
    // switching it back on.
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    // Every shape is closed, so the depth nearest the light always comes from a face turned toward it: the
    // faces turned away are left out before the driver sets them up. Which winding that is depends on
    // whether the light's projection mirrors the world compared with the camera's (whose back faces go).
    glEnable(GL_CULL_FACE);
    glCullFace(glm::determinant(lightViewProj) * glm::determinant(cameraViewProj) > 0.0f ? GL_BACK
                                                                                         : GL_FRONT);
    glFrontFace(GL_CCW);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, more so on steep surfaces, to stop lit faces
    // from shadowing themselves. The fragment shader's own bias comes on top, so the two should be
    // tuned together.
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(shadowProgram_);
    glUniformMatrix4fv(U(shadowProgram_, "uViewProj"), 1, GL_FALSE, &lightViewProj[0][0]);
    DrawRanges(shadowProgram_, shadowDraws_);
    // Equals the running total only because this is the first pass of the frame to draw.
    stats_.shadowTriangles = stats_.triangles;
    glDisable(GL_POLYGON_OFFSET_FILL);
    glCullFace(GL_BACK);
    // The viewport is still the size of the shadow map here; Render sets its own afterwards.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Drawn first, with depth neither tested nor written, so everything after it covers it. The bottom
// colour is the background moved 55% toward a fixed tint.
void WorldRenderer::DrawSky(const CameraView& camera) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glUseProgram(skyProgram_);
    const Color top = camera.background;
    const Color bottom = Lerp(camera.background, Color::FromHex(0xFFF4E0), 0.55f);
    SetColor3(skyProgram_, "uTop", top);
    SetColor3(skyProgram_, "uBottom", bottom);
    glBindVertexArray(emptyVao_);
    // Face culling is still on from ShadowPass; the triangle's corners run counter-clockwise, so
    // it survives.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

// Keeps no particles between frames. Each one is worked out anew from its key and its age: the key
// fixes its random numbers, so the same particle follows the same path from frame to frame.
// Changing how keys are formed would make particles jump.
void WorldRenderer::DrawParticles(const CameraView& camera) {
    particles_.clear();
    for (ParticleSystem* ps : ParticleSystem::AllLive()) {
        if (!ps->IsAlive()) continue;
        const float now = ps->useUnscaledTime ? Time::unscaledTime() : Time::time();
        const float lifetime = std::max(ps->startLifetime, 0.01f);
        const float run = ps->runTime();
        const Matrix4 origin = ps->transform().localToWorldMatrix();
        // The play count goes into the seed, so each new play of a system gets a different
        // pattern.
        const std::uint32_t seed = Hash(ps->randomSeed * 7919u + static_cast<std::uint32_t>(ps->playCount()));
        const int cap = std::max(ps->maxParticles, 0);
        int made = 0;
        // Adds one particle, or nothing if it is not born yet, has outlived its lifetime, or the
        // cap is reached. The cap is shared by Emit() calls, rate and bursts, which fill it in
        // that order.
        auto emit = [&](std::uint32_t key, float age) {
            if (age < 0.0f || age >= lifetime || made >= cap) return;
            ++made;
            std::uint32_t state = Hash(seed ^ (key * 2654435761u));
            // Three numbers are drawn for every shape type, before the switch, and depend on
            // nothing but seed and key.
            const float u1 = Unit(state), u2 = Unit(state), u3 = Unit(state);
            Vector3 start{0.0f}, dir{0.0f, 1.0f, 0.0f};
            const float radius = ps->shapeRadius;
            switch (ps->shapeType) {
                case ParticleShape::Sphere:
                case ParticleShape::Hemisphere: {
                    // A height picked evenly, with the circle radius that belongs to it, spreads
                    // directions evenly over the sphere. The hemisphere keeps heights from 0 to 1,
                    // its upper half. max() guards the root against a slightly negative value from
                    // rounding.
                    const float z = ps->shapeType == ParticleShape::Sphere ? u1 * 2.0f - 1.0f : u1;
                    const float a = u2 * 2.0f * PI, s = std::sqrt(std::max(0.0f, 1.0f - z * z));
                    dir = {s * std::cos(a), z, s * std::sin(a)};
                    start = dir * radius * u3;
                    break;
                }
                case ParticleShape::Cone: {
                    // The square root evens out the spread over the cone's cross-section, since
                    // area grows with the square of the radius: u1 = 0.25 gives half the full
                    // spread. The start point on the base uses the same idea.
                    const float a = u2 * 2.0f * PI,
                                spread = std::tan(ps->shapeAngle * DEG2RAD) * std::sqrt(u1);
                    dir = glm::normalize(Vector3(spread * std::cos(a), 1.0f, spread * std::sin(a)));
                    start = Vector3(std::cos(a), 0.0f, std::sin(a)) * radius * std::sqrt(u3);
                    break;
                }
                case ParticleShape::Box:
                    // The direction stays at its default, so box particles leave along the
                    // system's own up axis.
                    start = (Vector3(u1, u2, u3) - 0.5f) * ps->shapeBoxSize;
                    break;
                case ParticleShape::Circle: {
                    const float a = u1 * 2.0f * PI;
                    dir = {std::cos(a), 0.0f, std::sin(a)};
                    start = dir * radius * std::sqrt(u2);
                    break;
                }
            }
            // With w = 0 the matrix turns and scales the direction but does not move it, so the
            // transform's scale also changes the speed. The start point below uses w = 1 and does
            // move.
            const Vector3 velocity = Vector3(origin * Vector4(dir, 0.0f)) * ps->startSpeed;
            Vector3 p = Vector3(origin * Vector4(start, 1.0f)) + velocity * age;
            // Gravity pulls along world y whatever way the system is turned. With a modifier of 1,
            // a particle aged 2 seconds has fallen 0.5 × 9.81 × 4 = 19.62 units.
            p.y -= 0.5f * 9.81f * ps->gravityModifier * age * age;
            const float t = age / lifetime;
            const Color c = Lerp(ps->startColor, ps->endColor, t);
            Particle out{};
            out.position[0] = p.x, out.position[1] = p.y, out.position[2] = p.z;
            // Shrinks steadily to 65% of the start size by the end of its life.
            out.size = ps->startSize * (1.0f - 0.35f * t);
            out.color[0] = c.r, out.color[1] = c.g, out.color[2] = c.b, out.color[3] = c.a;
            particles_.push_back(out);
        };
        // Emit() particles first: they were asked for explicitly.
        std::uint32_t key = 1u << 24;
        // Each source counts keys from its own start: rate emission from 0, bursts from 1 << 20,
        // these from 1 << 24. The key moves on by the full count even when an event's particles
        // have died, so later events keep their keys.
        for (const auto& e : ps->emits()) {
            for (int i = 0; i < e.count; ++i) emit(key + static_cast<std::uint32_t>(i), now - e.time);
            key += static_cast<std::uint32_t>(e.count);
        }
        // Emit() particles above are shown even when the system is not playing; rate and bursts
        // are not.
        if (!ps->IsPlaying()) continue;
        const float delay = ps->startDelay, duration = std::max(ps->duration, 0.01f);
        // Births stop at the end of the duration unless the system loops. `begin` leaves out those
        // already dead, so the window holds just the birth times that can still be alive.
        const float end = ps->loop ? run : std::min(run, delay + duration);
        const float begin = std::max(delay, run - lifetime);
        if (ps->rateOverTime > 0.0f && end > begin) {
            const float rate = ps->rateOverTime;
            // Particle i is born at delay + i / rate, so the living ones form a range of whole
            // numbers. At rate 10, no delay, lifetime 1 and run 5.05 the window is 4.05 to 5.05,
            // which gives 41 to 50, aged 0.95 down to 0.05.
            const long first = static_cast<long>(std::ceil((begin - delay) * rate));
            const long last = static_cast<long>(std::floor((end - delay) * rate));
            // Starting no earlier than last - cap bounds the loop when rate times lifetime is far
            // above the cap.
            for (long i = std::max(first, last - cap); i <= last; ++i)
                emit(static_cast<std::uint32_t>(i), run - (delay + static_cast<float>(i) / rate));
        }
        for (std::size_t b = 0; b < ps->bursts.size(); ++b) {
            const ParticleBurst& burst = ps->bursts[b];
            const float since = run - delay - burst.time;
            if (since < 0.0f) continue;
            // A looping burst fires again every duration, and the previous cycle is checked too,
            // as its particles may outlive the loop. With duration 2 and 5 seconds since the first
            // firing, cycle is 2, so ages 3 and 1 are tried.
            const long cycle = ps->loop ? static_cast<long>(since / duration) : 0;
            for (long c = std::max(0L, cycle - 1); c <= cycle; ++c) {
                const float age = since - static_cast<float>(c) * duration;
                for (int i = 0; i < burst.count; ++i)
                    emit(static_cast<std::uint32_t>((b + 1) << 20) + static_cast<std::uint32_t>(c * 4096 + i),
                         age);
            }
        }
    }
    stats_.particles = static_cast<int>(particles_.size());
    if (particles_.empty()) return;
    const Matrix4 viewProj = camera.projection * camera.view;
    const Matrix4 inv = glm::inverse(camera.view);
    // The columns of the inverse view matrix are the camera's axes in world space; normalising
    // removes any scale in the view.
    const Vector3 right = glm::normalize(Vector3(inv[0])), up = glm::normalize(Vector3(inv[1]));
    glUseProgram(particleProgram_);
    glUniformMatrix4fv(U(particleProgram_, "uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
    glUniform3f(U(particleProgram_, "uRight"), right.x, right.y, right.z);
    glUniform3f(U(particleProgram_, "uUp"), up.x, up.y, up.z);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    const auto bytes = static_cast<GLsizeiptr>(particles_.size() * sizeof(Particle));
    // Allocating without data first gives the buffer fresh storage, so the copy need not wait for
    // draws still reading last frame's.
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, particles_.data());
    glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, static_cast<GLsizei>(particles_.size()));
    ++stats_.drawCalls;
}

// Expects blending and the depth test to be on already. Canvases are hidden by nearer solid shapes
// but write no depth themselves.
void WorldRenderer::DrawCanvases(const CameraView& camera, const std::vector<WorldCanvasDraw>& canvases) {
    stats_.worldCanvases = static_cast<int>(canvases.size());
    if (canvases.empty()) return;
    std::vector<const WorldCanvasDraw*>& order = canvasOrder_;
    order.clear();
    for (const auto& c : canvases) order.push_back(&c);
    // Sorts pointers rather than the canvases; they point into the caller's vector and are used
    // during this call only.
    std::sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->distance > b->distance; });
    // Every canvas goes into one vertex buffer, placed in the world here, far to near: the labels then
    // take one upload and a draw per run of one texture instead of two uploads, a matrix and a draw each,
    // and still blend in the same order.
    canvasVertices_.clear();
    canvasIndices_.clear();
    canvasRuns_.clear();
    for (const WorldCanvasDraw* c : order) {
        const ImDrawList* list = c->list;
        if (!list || list->IdxBuffer.Size == 0) continue;
        stats_.canvasTriangles += list->IdxBuffer.Size / 3;
        const Matrix4& m = c->listToWorld;
        // ImGui indices count from the start of their own list, so each canvas adds the position
        // of its first vertex. After a canvas of 100 vertices, index 3 of the next becomes 103.
        // The sums can outgrow 16 bits, hence the 32-bit indices.
        const auto base = static_cast<std::uint32_t>(canvasVertices_.size());
        for (const ImDrawVert& v : list->VtxBuffer) {
            // Draw-list points are flat, with z = 0, so the matrix's third column drops out.
            const Vector3 p = Vector3(m[0]) * v.pos.x + Vector3(m[1]) * v.pos.y + Vector3(m[3]);
            canvasVertices_.push_back({{p.x, p.y, p.z}, {v.uv.x, v.uv.y}, v.col});
        }
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            // A command with a callback has no triangles to copy.
            if (cmd.UserCallback || cmd.ElemCount == 0) continue;
            const auto texture = static_cast<GLuint>(reinterpret_cast<std::intptr_t>(cmd.TextureId));
            const auto first = static_cast<GLsizei>(canvasIndices_.size());
            for (unsigned i = 0; i < cmd.ElemCount; ++i)
                canvasIndices_.push_back(
                    base + cmd.VtxOffset +
                    static_cast<std::uint32_t>(list->IdxBuffer[static_cast<int>(cmd.IdxOffset + i)]));
            // Indices are appended without gaps, so a command with the same texture continues the
            // last run and just lengthens it. Only neighbours are joined; gathering equal textures
            // from further back would change the blend order.
            if (!canvasRuns_.empty() && canvasRuns_.back().texture == texture)
                canvasRuns_.back().count += static_cast<GLsizei>(cmd.ElemCount);
            else
                canvasRuns_.push_back({texture, first, static_cast<GLsizei>(cmd.ElemCount)});
        }
    }
    if (canvasRuns_.empty()) return;
    const Matrix4 viewProj = camera.projection * camera.view;
    glUseProgram(uiProgram_);
    glUniform1i(U(uiProgram_, "uTexture"), 0);
    glUniformMatrix4fv(U(uiProgram_, "uMVP"), 1, GL_FALSE, &viewProj[0][0]);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(canvasVertices_.size() * sizeof(CanvasVertex)),
                 canvasVertices_.data(), GL_STREAM_DRAW);
    // Bound after uiVao_, since the binding belongs to whichever vertex array is current.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(canvasIndices_.size() * sizeof(std::uint32_t)),
                 canvasIndices_.data(), GL_STREAM_DRAW);
    // A canvas matrix may reverse the winding, so both sides are drawn. Culling is not switched
    // back on here.
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    // Labels lie on pads and boards: pulled toward the camera so they never sink into them.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-2.0f, -8.0f);
    for (const CanvasRun& run : canvasRuns_) {
        glBindTexture(GL_TEXTURE_2D, run.texture);
        glDrawElements(GL_TRIANGLES, run.count, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::size_t>(run.first) * sizeof(std::uint32_t)));
        ++stats_.drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
}

// Draws the whole frame into the default framebuffer. Solid shapes come before anything blended,
// because blended things test against the depth that those shapes leave.
void WorldRenderer::Render(int width, int height, const CameraView& camera, float time,
                           const std::vector<WorldCanvasDraw>& canvases) {
    // Reset before the ready_ check, so an uninitialised renderer reports zeros instead of old
    // figures.
    stats_ = {};
    if (!ready_) return;
    const double gatherStart = ThreadCpuMs();
    Gather(time);
    stats_.instances = static_cast<int>(candidates_.size());
    // One matrix serves the light culling, the shadow pass and the lookups in the shape shader;
    // they have to agree, or shadows land in the wrong place.
    const Matrix4 lightViewProj = LightViewProjection(camera);
    Cull(camera, lightViewProj, width, height);
    UploadInstances();
    stats_.gatherMs = static_cast<float>(ThreadCpuMs() - gatherStart);

    const Matrix4 viewProj = camera.projection * camera.view;
    ShadowPass(lightViewProj, viewProj);

    // Replaces the viewport that ShadowPass set for the shadow map.
    glViewport(0, 0, width, height);
    glClearColor(camera.background.r, camera.background.g, camera.background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawSky(camera);

    glUseProgram(program_);
    glUniformMatrix4fv(U(program_, "uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
    glUniformMatrix4fv(U(program_, "uLightViewProj"), 1, GL_FALSE, &lightViewProj[0][0]);
    glUniform3f(U(program_, "uLightDir"), LIGHT_DIR.x, LIGHT_DIR.y, LIGHT_DIR.z);
    glUniform3f(U(program_, "uLightColor"), 0.98f, 0.93f, 0.84f);
    glUniform3f(U(program_, "uSky"), 0.50f, 0.55f, 0.65f);
    glUniform3f(U(program_, "uGround"), 0.36f, 0.30f, 0.26f);
    glUniform3f(U(program_, "uCameraPos"), camera.position.x, camera.position.y, camera.position.z);
    glUniform1f(U(program_, "uTexel"), 1.0f / SHADOW_SIZE);
    // The shadow map sits on texture unit 1, leaving unit 0 to the canvas textures; unit 0 is made
    // active again so later binds do not replace the map.
    glUniform1i(U(program_, "uShadow"), 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);
    DrawRanges(program_, opaqueDraws_);

    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: drawing alpha 0.5 over 1
    // gives 0.5 + 1 × 0.5 = 1, whereas the colour factors would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent shapes are tested against depth but do not write it, so one cannot cut out
    // another drawn later behind it.
    glDepthMask(GL_FALSE);
    DrawRanges(program_, transparentDraws_);
    glDepthMask(GL_TRUE);

    DrawCanvases(camera, canvases);
    // Particles must not write depth either, and DrawCanvases may have switched the mask back on.
    glDepthMask(GL_FALSE);
    DrawParticles(camera);
    glDepthMask(GL_TRUE);

    // Unbinding keeps later buffer calls from altering the last vertex array. Culling and the
    // depth test go off for whatever draws next, while blending stays on.
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace platform::render
