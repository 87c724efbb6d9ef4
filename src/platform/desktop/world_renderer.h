#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/desktop/animator_poses.h"
#include "platform/desktop/gl.h"
#include "platform/math.h"

struct ImDrawList;

namespace platform {
class Material;
class MeshRenderer;
}  // namespace platform

namespace platform::desktop {

struct ShapeMesh;

/// The camera a frame is drawn from.
struct CameraView {
    Matrix4 view{1.0f};
    Matrix4 projection{1.0f};
    Vector3 position{0.0f};
    Vector3 forward{0.0f, 0.0f, 1.0f};
    float fieldOfView = 60.0f;
    Color background = Color::FromHex(0x87B5D9);

    /// The main camera's view (Camera::main()), or a view over the shop floor when there is none.
    static CameraView FromScene(int width, int height);
};

/// A world-space canvas ready to draw: its draw list in list units and the matrix from list units to the
/// world (the canvas root's transform with the list's scale and flipped y folded in).
struct WorldCanvasDraw {
    const ImDrawList* list = nullptr;
    Matrix4 listToWorld{1.0f};
    /// Distance from the camera, for back-to-front drawing.
    float distance = 0.0f;
};

/// What the last frame cost and drew.
struct RenderStats {
    int drawCalls = 0;
    int instances = 0;
    int shadowCasters = 0;
    int particles = 0;
    int worldCanvases = 0;
    int animators = 0;
    /// CPU milliseconds of this thread spent walking the renderers and filling the instance lists (the renderer's own work,
    /// before the GL driver sees it).
    float gatherMs = 0.0f;
};

/// Draws the 3-D world: every live MeshRenderer, instanced (one draw call per shape, not per object, since
/// colours travel with the instances), lit by one directional light and a sky/ground ambient, with soft
/// shadows from a shadow map; a sky gradient in the camera's background colour; particle systems as
/// billboards; world-space canvases at their place in the scene.
class WorldRenderer {
public:
    WorldRenderer();
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    /// Compiles the shaders and uploads the shapes; needs a current GL 3.3 context.
    bool Init(std::string& error);
    /// Frees the GL objects (the context must still be current).
    void Shutdown();

    /// Draws the world into the bound framebuffer of `width` × `height` pixels (clears it first).
    /// `time` is real seconds, for the poses.
    void Render(int width, int height, const CameraView& camera, float time,
                const std::vector<WorldCanvasDraw>& canvases);

    const RenderStats& stats() const { return stats_; }
    /// Shadow map resolution (square).
    static constexpr int SHADOW_SIZE = 2048;

private:
    struct Instance {
        float rows[12];
        float color[4];
        float emission[4];
        float params[4];
    };
    static_assert(sizeof(Instance) == 96);
    struct Particle {
        float position[3];
        float size;
        float color[4];
    };
    struct ShapeGpu {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        int encoding = 0;
    };
    enum { SHAPE_COUNT = 7 };
    struct Batch {
        std::vector<Instance> casters;
        std::vector<Instance> others;
        std::vector<std::pair<float, Instance>> transparent;
    };
    struct MaterialColors {
        Color color;
        Color emission;
        bool hasEmission = false;
    };

    void Gather(const CameraView& camera, float time);
    void DrawSky(const CameraView& camera);
    void ShadowPass(const Matrix4& lightViewProj);
    void DrawInstances(const ShapeGpu& gpu, const std::vector<Instance>& list);
    void Upload(const ShapeMesh& mesh, ShapeGpu& gpu);
    void DrawParticles(const CameraView& camera);
    void DrawCanvases(const CameraView& camera, const std::vector<WorldCanvasDraw>& canvases);
    Matrix4 LightViewProjection(const CameraView& camera) const;
    const MaterialColors& ColorsOf(const Material* material);

    GLuint program_ = 0, shadowProgram_ = 0, skyProgram_ = 0, particleProgram_ = 0, uiProgram_ = 0;
    std::array<ShapeGpu, SHAPE_COUNT> shapes_{};
    /// Coarser meshes for the shadow pass.
    std::array<ShapeGpu, SHAPE_COUNT> shadowShapes_{};
    GLuint instanceBuffer_ = 0;
    GLuint shadowFbo_ = 0, shadowTexture_ = 0;
    GLuint emptyVao_ = 0;
    GLuint particleVao_ = 0, particleQuad_ = 0, particleBuffer_ = 0;
    GLuint uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
    bool ready_ = false;

    std::array<Batch, SHAPE_COUNT> batches_;
    std::vector<Particle> particles_;
    std::unordered_map<const Material*, MaterialColors> materialCache_;
    AnimatorPoses poses_;
    RenderStats stats_;
    Vector3 sceneMin_{0.0f}, sceneMax_{0.0f};
};

}  // namespace platform::desktop
