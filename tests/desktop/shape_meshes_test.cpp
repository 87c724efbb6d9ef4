#ifdef TOYSHOP_DESKTOP_TESTS
#include "platform/desktop/shape_meshes.h"

#include <gtest/gtest.h>

#include <cmath>

using platform::MeshShape;
using platform::Vector3;
using platform::desktop::ShapeEncoding;
using platform::desktop::ShapeMesh;
using platform::desktop::ShapeMeshes;

namespace {

const MeshShape ALL[] = {MeshShape::Box,  MeshShape::Sphere,     MeshShape::Cylinder, MeshShape::Capsule,
                         MeshShape::Cone, MeshShape::RoundedBox, MeshShape::Mesh};

TEST(ShapeMeshes, EveryShapeFillsItsBoxAndFacesOutward) {
    const Vector3 size{2.0f, 5.0f, 3.0f};
    for (MeshShape shape : ALL) {
        for (bool coarse : {false, true}) {
            SCOPED_TRACE(static_cast<int>(shape) * 10 + coarse);
            const ShapeMesh mesh = ShapeMeshes::Build(shape, coarse);
            ASSERT_FALSE(mesh.indices.empty());
            ASSERT_EQ(mesh.indices.size() % 3, 0u);
            Vector3 lo(1e9f), hi(-1e9f);
            for (const auto& v : mesh.vertices) {
                const Vector3 p = ShapeMeshes::Place(mesh, v, size, 0.4f);
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            // The shape spans its unit box on every axis (within the tessellation of the round ones).
            for (int a = 0; a < 3; ++a) {
                EXPECT_GE(lo[a], -0.5001f);
                EXPECT_LE(hi[a], 0.5001f);
                EXPECT_LT(lo[a], -0.45f);
                EXPECT_GT(hi[a], 0.45f);
            }
            // All the shapes are convex: seen from outside every triangle winds counter-clockwise, which in
            // the left-handed frame puts its cross product against the direction away from the centre.
            for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
                const Vector3 a = ShapeMeshes::Place(mesh, mesh.vertices[mesh.indices[i]], size, 0.4f) * size;
                const Vector3 b = ShapeMeshes::Place(mesh, mesh.vertices[mesh.indices[i + 1]], size, 0.4f) * size;
                const Vector3 c = ShapeMeshes::Place(mesh, mesh.vertices[mesh.indices[i + 2]], size, 0.4f) * size;
                const Vector3 n = glm::cross(b - a, c - a);
                if (glm::length(n) < 1e-6f) continue;  // pole fans have degenerate slivers
                EXPECT_LE(glm::dot(n, (a + b + c) / 3.0f), 1e-4f) << "triangle " << i / 3;
            }
        }
    }
}

TEST(ShapeMeshes, CurvesStayRoundWhenTheBoxIsStretched) {
    // A long rounded box keeps a 0.5-unit corner radius in world units, and a tall capsule keeps round caps.
    const ShapeMesh box = ShapeMeshes::Build(MeshShape::RoundedBox);
    ASSERT_EQ(box.encoding, ShapeEncoding::RoundedBox);
    const Vector3 size{8.0f, 1.5f, 2.0f};
    for (const auto& v : box.vertices) {
        const Vector3 world = ShapeMeshes::Place(box, v, size, 0.5f) * size;
        const Vector3 cornerCentre = v.a * (size * 0.5f - Vector3(0.5f));
        EXPECT_NEAR(glm::length(world - cornerCentre), 0.5f, 1e-4f);
    }
    const ShapeMesh capsule = ShapeMeshes::Build(MeshShape::Capsule);
    const Vector3 tall{1.0f, 4.0f, 1.0f};
    for (const auto& v : capsule.vertices) {
        const Vector3 world = ShapeMeshes::Place(capsule, v, tall, 0.0f) * tall;
        const Vector3 capCentre{0.0f, v.a.y * 1.5f, 0.0f};
        EXPECT_NEAR(glm::length(world - capCentre), 0.5f, 1e-4f);
    }
}

}  // namespace
#endif
