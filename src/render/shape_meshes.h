#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/render/mesh_renderer.h"

namespace platform::render {

/// One vertex of a procedural shape. For plain shapes `a` is the position inside the unit box (−0.5..0.5)
/// and `b` the normal. Rounded boxes and capsules keep their curves round however the box is stretched,
/// so their vertices say where the curve sits instead: `a` is the corner (−1, 0 or +1 per axis) and `b`
/// the direction from the corner's centre (also the normal); the shader places them with the radius.
struct ShapeVertex {
    Vector3 a{0.0f};
    Vector3 b{0.0f};
};

/// How the vertex shader reads a mesh's vertices.
enum class ShapeEncoding : int { Plain = 0, RoundedBox = 1, Capsule = 2 };

/// A triangle list for one shape, counter-clockwise seen from outside in the engine's left-handed frame.
struct ShapeMesh {
    std::vector<ShapeVertex> vertices;
    std::vector<std::uint16_t> indices;
    ShapeEncoding encoding = ShapeEncoding::Plain;
    /// How far its flat triangles stray at most from the curves they stand for, in radii of the curve
    /// (0 for flat shapes): times a curve's radius on screen, the error in pixels.
    float deviation = 0.0f;
};

/// Builds the procedural shapes a MeshRenderer can ask for, once, on the CPU.
class ShapeMeshes {
public:
    /// Levels of detail per shape: 0 is the finest; each next one has fewer vertices.
    static constexpr int LEVEL_COUNT = 4;

    /// The mesh of `shape` at detail `level` (Mesh ids have no geometry of their own yet and get a rounded
    /// box; a rounded box's coarsest level is a plain box).
    static ShapeMesh Build(MeshShape shape, int level = 0);
    /// The coarsest level, not finer than `finest`, whose deviation (ShapeMesh::deviation of each level)
    /// stays within `tolerancePixels` for curves of `curvePixels` radius on screen.
    static int PickLevel(const std::array<float, LEVEL_COUNT>& deviations, float curvePixels,
                         float tolerancePixels, int finest = 0);
    /// A unit quad facing −Z (toward a camera looking along +Z) for billboards and shadows.
    static ShapeMesh Quad();

    /// Where a vertex of `mesh` lands in the unit box for a box of `size` with corner radius `radius`
    /// (the shader does the same; tests and picking use this).
    static Vector3 Place(const ShapeMesh& mesh, const ShapeVertex& v, const Vector3& size, float radius);
};

}  // namespace platform::render
