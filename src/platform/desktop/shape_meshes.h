#pragma once

#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/render/mesh_renderer.h"

namespace platform::desktop {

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
};

/// Builds the procedural shapes a MeshRenderer can ask for, once, on the CPU.
class ShapeMeshes {
public:
    /// The mesh of `shape` (Mesh ids have no geometry of their own yet and get a rounded box); `coarse`
    /// gives fewer triangles (for the shadow pass).
    static ShapeMesh Build(MeshShape shape, bool coarse = false);
    /// A unit quad facing −Z (toward a camera looking along +Z) for billboards and shadows.
    static ShapeMesh Quad();

    /// Where a vertex of `mesh` lands in the unit box for a box of `size` with corner radius `radius`
    /// (the shader does the same; tests and picking use this).
    static Vector3 Place(const ShapeMesh& mesh, const ShapeVertex& v, const Vector3& size, float radius);
};

}  // namespace platform::desktop
