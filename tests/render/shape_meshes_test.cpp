#ifdef TOYSHOP_DESKTOP_TESTS
#include "render/shape_meshes.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <tuple>

using platform::MeshShape;
using platform::Vector3;
using platform::render::ShapeEncoding;
using platform::render::ShapeMesh;
using platform::render::ShapeMeshes;

namespace {

const MeshShape ALL[] = {MeshShape::Box,  MeshShape::Sphere,     MeshShape::Cylinder, MeshShape::Capsule,
                         MeshShape::Cone, MeshShape::RoundedBox, MeshShape::Mesh};

TEST(ShapeMeshes, EveryShapeFillsItsBoxAndFacesOutward) {
    const Vector3 size{2.0f, 5.0f, 3.0f};
    for (MeshShape shape : ALL) {
        for (int level = 0; level < ShapeMeshes::LEVEL_COUNT; ++level) {
            SCOPED_TRACE(static_cast<int>(shape) * 10 + level);
            const ShapeMesh mesh = ShapeMeshes::Build(shape, level);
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
                // The coarsest sphere (an icosahedron) reaches 0.43 of its box.
                EXPECT_LT(lo[a], -0.42f);
                EXPECT_GT(hi[a], 0.42f);
            }
            // All the shapes are convex: seen from outside every triangle winds counter-clockwise, which in
            // the left-handed frame puts its cross product against the direction away from the centre.
            for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
                const Vector3 a = ShapeMeshes::Place(mesh, mesh.vertices[mesh.indices[i]], size, 0.4f) * size;
                const Vector3 b =
                    ShapeMeshes::Place(mesh, mesh.vertices[mesh.indices[i + 1]], size, 0.4f) * size;
                const Vector3 c =
                    ShapeMeshes::Place(mesh, mesh.vertices[mesh.indices[i + 2]], size, 0.4f) * size;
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

// The shadow pass leaves out the faces turned away from the light, which keeps the same depth only for
// closed shapes: every edge, by where it lands, is shared by exactly one triangle running each way.
TEST(ShapeMeshes, EveryLevelIsClosedWithoutCracks) {
    const Vector3 size{2.0f, 5.0f, 3.0f};
    using Point = std::tuple<long, long, long>;
    for (MeshShape shape : ALL) {
        for (int level = 0; level < ShapeMeshes::LEVEL_COUNT; ++level) {
            SCOPED_TRACE(static_cast<int>(shape) * 10 + level);
            const ShapeMesh mesh = ShapeMeshes::Build(shape, level);
            auto key = [&](std::uint16_t index) {
                const Vector3 p = ShapeMeshes::Place(mesh, mesh.vertices[index], size, 0.4f) * size;
                return Point{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
            };
            std::map<std::pair<Point, Point>, int> edges;
            for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
                const Point t[3] = {key(mesh.indices[i]), key(mesh.indices[i + 1]), key(mesh.indices[i + 2])};
                if (t[0] == t[1] || t[1] == t[2] || t[2] == t[0]) continue;  // a pole's sliver
                for (int e = 0; e < 3; ++e) ++edges[{t[e], t[(e + 1) % 3]}];
            }
            for (const auto& [edge, count] : edges) {
                EXPECT_EQ(count, 1) << "an edge runs the same way twice";
                EXPECT_EQ(edges.count({edge.second, edge.first}), 1u) << "an open edge";
            }
        }
    }
}

TEST(ShapeMeshes, CoarserLevelsHaveFewerTrianglesAndStrayFurther) {
    for (MeshShape shape : ALL) {
        SCOPED_TRACE(static_cast<int>(shape));
        for (int level = 1; level < ShapeMeshes::LEVEL_COUNT; ++level) {
            const ShapeMesh finer = ShapeMeshes::Build(shape, level - 1),
                            coarser = ShapeMeshes::Build(shape, level);
            EXPECT_LE(coarser.indices.size(), finer.indices.size());
            // A rounded box's coarsest level is a plain box: no curves, but the corners are off by their
            // diagonal.
            EXPECT_GE(coarser.deviation, finer.deviation);
        }
        EXPECT_EQ(ShapeMeshes::Build(shape, 0).deviation == 0.0f, shape == MeshShape::Box);
    }
    // Rounded boxes as flat faces, edge strips and corner patches: about half the triangles of a grid of
    // quads over each face for the same roundness.
    EXPECT_LE(ShapeMeshes::Build(MeshShape::RoundedBox, 0).indices.size() / 3, 160u);
    EXPECT_LT(ShapeMeshes::Build(MeshShape::RoundedBox, 0).deviation, 0.08f);
}

TEST(ShapeMeshes, TheStatedDeviationBoundsTheDistanceFromTheTrueSphere) {
    // Midpoints of the triangles of a unit sphere's mesh lie inside the sphere by at most the deviation.
    for (int level = 0; level < ShapeMeshes::LEVEL_COUNT; ++level) {
        const ShapeMesh mesh = ShapeMeshes::Build(MeshShape::Sphere, level);
        float worst = 0.0f;
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            const Vector3 centre = (mesh.vertices[mesh.indices[i]].a + mesh.vertices[mesh.indices[i + 1]].a +
                                    mesh.vertices[mesh.indices[i + 2]].a) /
                                   3.0f;
            worst = std::max(worst, 1.0f - 2.0f * glm::length(centre));
        }
        EXPECT_LE(worst, mesh.deviation + 1e-4f) << "level " << level;
        EXPECT_GT(worst, mesh.deviation * 0.5f) << "level " << level << " is rounder than it says";
    }
}

TEST(ShapeMeshes, PickLevelTakesTheCoarsestLevelWithinTheTolerance) {
    const std::array<float, ShapeMeshes::LEVEL_COUNT> deviations{0.02f, 0.05f, 0.1f, 0.4f};
    struct Case {
        float curvePixels;
        int finest;
        int expected;
    };
    const Case cases[] = {
        {100.0f, 0, 0},  // large on screen: the finest
        {10.0f, 0, 1},   // 0.05 × 10 = 0.5 pixels: just within
        {10.5f, 0, 0},   // just beyond
        {5.0f, 0, 2},    //
        {1.0f, 0, 3},    // tiny: the coarsest
        {0.0f, 0, 3},    // a flat shape
        {100.0f, 2, 2},  // never finer than asked
        {1.0f, 2, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShapeMeshes::PickLevel(deviations, c.curvePixels, 0.5f, c.finest), c.expected)
            << c.curvePixels << " px";
}

}  // namespace
#endif
