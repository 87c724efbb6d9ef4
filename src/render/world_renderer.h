#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math.h"
#include "render/animator_poses.h"
#include "render/gl.h"
#include "render/shape_meshes.h"

struct ImDrawList;

namespace platform {
class Material;
class MeshRenderer;
}  // namespace platform

namespace platform::render {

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
    /// Renderers left out of the camera's pass because they are out of its view.
    int culled = 0;
    /// Triangles and vertices handed to the driver (shadow pass included): what it shades on this thread.
    int triangles = 0;
    int vertices = 0;
    /// Of `triangles`, those of the shadow pass.
    int shadowTriangles = 0;
    /// Triangles of the world-space canvases (labels, icons, bars).
    int canvasTriangles = 0;
    int particles = 0;
    int worldCanvases = 0;
    int animators = 0;
    /// CPU milliseconds of this thread spent walking the renderers and filling the instance lists (the
    /// renderer's own work, before the GL driver sees it).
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
    /// Shadow map resolution (square): a phone's GPU in a browser fills a quarter of the desktop's texels.
    static constexpr int SHADOW_SIZE = SHADOW_MAP_SIZE;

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
        int vertexCount = 0;
        int encoding = 0;
    };
    enum { SHAPE_COUNT = 7, LEVEL_COUNT = ShapeMeshes::LEVEL_COUNT };
    /// Instances of one shape at one level of detail.
    struct Batch {
        std::vector<Instance> casters;  // for the shadow pass
        std::vector<Instance> opaque;
    };
    /// A renderer walked into its instance, with what culling and the choice of detail need.
    struct Candidate {
        Instance instance;
        Vector3 centre;
        float radius;       // of a sphere holding the shape
        float halfHeight;   // of its world-aligned bounds
        float curveRadius;  // of the shape's curves, in world units
        int shape;
        bool casts;
        bool transparent;
    };
    /// A run of instances in this frame's instance buffer, drawn with one mesh.
    struct DrawRange {
        const ShapeGpu* gpu;
        GLint first;
        GLsizei count;
    };
    /// A world-space canvas vertex, already placed in the world.
    struct CanvasVertex {
        float position[3];
        float uv[2];
        std::uint32_t color;
    };
    /// Canvas triangles in a row that use one texture.
    struct CanvasRun {
        GLuint texture;
        GLsizei first;
        GLsizei count;
    };
    struct MaterialColors {
        Color color;
        Color emission;
        bool hasEmission = false;
    };

    void Gather(float time);
    void DrawSky(const CameraView& camera);
    void Cull(const CameraView& camera, const Matrix4& lightViewProj, int width, int height);
    void UploadInstances();
    void ShadowPass(const Matrix4& lightViewProj, const Matrix4& cameraViewProj);
    void Queue(std::vector<DrawRange>& ranges, const ShapeGpu& gpu, const std::vector<Instance>& list);
    void DrawRanges(GLuint program, const std::vector<DrawRange>& ranges);
    void Upload(const ShapeMesh& mesh, ShapeGpu& gpu);
    void DrawParticles(const CameraView& camera);
    void DrawCanvases(const CameraView& camera, const std::vector<WorldCanvasDraw>& canvases);
    Matrix4 LightViewProjection(const CameraView& camera) const;
    const MaterialColors& ColorsOf(const Material* material);

    GLuint program_ = 0, shadowProgram_ = 0, skyProgram_ = 0, particleProgram_ = 0, uiProgram_ = 0;
    /// Every shape at every level of detail.
    std::array<std::array<ShapeGpu, LEVEL_COUNT>, SHAPE_COUNT> shapes_{};
    /// ShapeMesh::deviation of each of them.
    std::array<std::array<float, LEVEL_COUNT>, SHAPE_COUNT> deviations_{};
    GLuint instanceBuffer_ = 0;
    GLuint shadowFbo_ = 0, shadowTexture_ = 0;
    GLuint emptyVao_ = 0;
    GLuint particleVao_ = 0, particleQuad_ = 0, particleBuffer_ = 0;
    GLuint uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
    bool ready_ = false;

    std::vector<Candidate> candidates_;
    std::array<std::array<Batch, LEVEL_COUNT>, SHAPE_COUNT> batches_;
    /// Transparent instances of each shape, far to near (drawn at the finest level, in that order).
    std::array<std::vector<std::pair<float, Instance>>, SHAPE_COUNT> transparent_;
    /// This frame's instances in drawing order, uploaded at once, and the draws that read them.
    std::vector<Instance> staging_, sortScratch_;
    std::vector<DrawRange> shadowDraws_, opaqueDraws_, transparentDraws_;
    std::vector<const WorldCanvasDraw*> canvasOrder_;
    std::vector<CanvasVertex> canvasVertices_;
    std::vector<std::uint32_t> canvasIndices_;
    std::vector<CanvasRun> canvasRuns_;
    std::vector<Particle> particles_;
    std::unordered_map<const Material*, MaterialColors> materialCache_;
    AnimatorPoses poses_;
    RenderStats stats_;
};

}  // namespace platform::render
