/*
 * Checks the overlap, ray and enclosing-box queries of WorldShape on boxes, spheres and capsules.
 * Two builders place shapes by their centre, and two distance helpers give a reference that does
 * not call Overlaps. Tables of hand-picked layouts have answers that can be worked out on paper,
 * while a random test compares Overlaps with a sampled distance.
 */
#include "platform/physics/world_shape.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace platform;

namespace {

WorldShape UnitBox(const Vector3& at, const Quaternion& rotation = quat::identity,
                   Vector3 half = Vector3(0.5f)) {
    return WorldShape::Box(at, glm::mat3_cast(rotation), half);
}

// The core runs halfCore up and down from the centre and the radius adds a round cap at each end,
// so the defaults reach 1.0 vertically and 0.5 sideways.
WorldShape UprightCapsule(const Vector3& at, float halfCore = 0.5f, float radius = 0.5f) {
    return WorldShape::Capsule(at - Vector3(0, halfCore, 0), at + Vector3(0, halfCore, 0), radius);
}

// Needs ClosestPoint to hand back a point inside the box unchanged, giving 0 there; otherwise a
// small ball deep inside would count as far from the box.
float PointBoxDistance(const WorldShape& box, const Vector3& p) {
    return glm::length(p - box.ClosestPoint(p));
}

// The ends must differ, since a zero-length ab divides by zero. With a at the origin, b = (2, 0,
// 0) and p = (3, 1, 0), t is 6/4, clamped to 1, and the distance is about 1.41.
float PointSegmentDistance(const Vector3& p, const Vector3& a, const Vector3& b) {
    const Vector3 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

}  // namespace

TEST(WorldShape, OverlapCasesForEveryPairOfKinds) {
    const Quaternion turned = quat::Euler(0, 45, 0);
    struct Case {
        std::string name;
        WorldShape a, b;
        bool overlaps;
    };
    // Turned by 45 degrees, a box has its face 0.5 out on the diagonal. The other box's corner is
    // 0.566 out when centred at 0.9 and 0.424 out at 0.8, so the first pair misses and the second
    // meets. The two edge capsules pass 0.283 and 0.212 from the box edge against a radius of
    // 0.25. Exact contact counts as overlap.
    const std::vector<Case> cases = {
        {"box box apart", UnitBox({0, 0, 0}), UnitBox({1.01f, 0, 0}), false},
        {"box box touching", UnitBox({0, 0, 0}), UnitBox({1.0f, 0, 0}), true},
        // Bounds of the turned box reach the other, its faces do not.
        {"turned box beside a corner", UnitBox({0, 0, 0}, turned), UnitBox({0.9f, 0, 0.9f}), false},
        {"turned box into a corner", UnitBox({0, 0, 0}, turned), UnitBox({0.8f, 0, 0.8f}), true},
        {"box sphere off the corner", UnitBox({0, 0, 0}), WorldShape::Sphere({0.85f, 0.85f, 0}, 0.45f),
         false},
        {"box sphere on the face", UnitBox({0, 0, 0}), WorldShape::Sphere({0.9f, 0, 0}, 0.45f), true},
        {"turned box sphere", UnitBox({0, 0, 0}, turned), WorldShape::Sphere({1.1f, 0, 0}, 0.45f), true},
        {"box capsule above", UnitBox({0, 0, 0}), UprightCapsule({0, 2.1f, 0}), false},
        {"box capsule crossing", UnitBox({0, 0, 0}), WorldShape::Capsule({-3, 0, 0.7f}, {3, 0, 0.7f}, 0.25f),
         true},
        {"box capsule past the edge", UnitBox({0, 0, 0}),
         WorldShape::Capsule({-3, 0.7f, 0.7f}, {3, 0.7f, 0.7f}, 0.25f), false},
        {"box capsule over the edge", UnitBox({0, 0, 0}),
         WorldShape::Capsule({-3, 0.65f, 0.65f}, {3, 0.65f, 0.65f}, 0.25f), true},
        {"sphere sphere apart", WorldShape::Sphere({0, 0, 0}, 1), WorldShape::Sphere({2.01f, 0, 0}, 1),
         false},
        {"sphere sphere touching", WorldShape::Sphere({0, 0, 0}, 1), WorldShape::Sphere({0, 2, 0}, 1), true},
        {"sphere capsule beside the core", WorldShape::Sphere({0.95f, 0.4f, 0}, 0.5f),
         UprightCapsule({0, 0, 0}), true},
        {"sphere capsule beyond the cap", WorldShape::Sphere({0, 2.1f, 0}, 0.5f), UprightCapsule({0, 0, 0}),
         false},
        {"capsule capsule crossed", UprightCapsule({0, 0, 0}),
         WorldShape::Capsule({-2, 0, 0.9f}, {2, 0, 0.9f}, 0.5f), true},
        {"capsule capsule parallel apart", UprightCapsule({0, 0, 0}), UprightCapsule({1.05f, 0.3f, 0}),
         false},
        {"ball capsule (no core)", WorldShape::Capsule({0, 0, 0}, {0, 0, 0}, 0.5f),
         UprightCapsule({0.99f, 0, 0}), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WorldShape::Overlaps(c.a, c.b), c.overlaps) << c.name;
        EXPECT_EQ(WorldShape::Overlaps(c.b, c.a), c.overlaps) << c.name << " (swapped)";
    }
}

TEST(WorldShape, BoxesSeparatedOnlyByAnEdgeAxisDoNotOverlap) {
    // A's top edge runs along Z, B's bottom edge along X, one above the other; the only separating
    // direction is their cross product. The whole scene is then tilted so no box or world axis finds it.
    const Quaternion tilt = quat::Euler(20, 35, 10);
    const Quaternion ra = tilt * quat::Euler(0, 0, 45);
    const Quaternion rb = tilt * quat::Euler(45, 0, 0);
    // Each turned box puts an edge 0.707 from its centre, so centres 1.414 apart make the edges
    // meet; the gap then leaves 0.03 between them or sinks them 0.03 into each other.
    for (float gap : {0.03f, -0.03f}) {
        const WorldShape a = UnitBox({0, 0, 0}, ra);
        const WorldShape b = UnitBox(tilt * Vector3(0, std::sqrt(2.0f) + gap, 0), rb);
        // The bounds must cross in both cases, otherwise a plain bounds check could give the
        // answer and the edge axis would go untested.
        ASSERT_TRUE(a.bounds.Intersects(b.bounds));
        EXPECT_EQ(WorldShape::Overlaps(a, b), gap < 0) << "gap " << gap;
    }
}

TEST(WorldShape, RoundShapesAgainstBoxesMatchASampledDistance) {
    // Compares the exact tests with a brute-force distance along the core segment on random layouts.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-2.0f, 2.0f), angle(0.0f, 360.0f), size(0.2f, 1.5f);
    int checked = 0;
    for (int i = 0; i < 3000; ++i) {
        const WorldShape box =
            UnitBox({pos(rng), pos(rng), pos(rng)}, quat::Euler(angle(rng), angle(rng), angle(rng)),
                    Vector3(size(rng), size(rng), size(rng)));
        const Vector3 a(pos(rng), pos(rng), pos(rng));
        const Vector3 b = i % 3 == 0 ? a : Vector3(pos(rng), pos(rng), pos(rng));
        const float radius = size(rng) * 0.5f;
        const WorldShape round =
            i % 3 == 0 ? WorldShape::Sphere(a, radius) : WorldShape::Capsule(a, b, radius);
        // Sharing the radius makes two capsules touch when their cores are 2 * radius apart.
        const WorldShape other =
            WorldShape::Capsule({pos(rng), pos(rng), pos(rng)}, {pos(rng), pos(rng), pos(rng)}, radius);
        float toBox = 1e9f, toCapsule = 1e9f;
        for (int k = 0; k <= 2000; ++k) {
            const Vector3 p = a + (b - a) * (k / 2000.0f);
            toBox = std::min(toBox, PointBoxDistance(box, p));
            toCapsule = std::min(toCapsule, PointSegmentDistance(p, other.segmentA, other.segmentB));
        }
        // Apart from rounding, sampling can only overstate the distance. A core is at most 6.93
        // long, the diagonal of a cube of side 4, so samples lie up to 0.0035 apart and the error
        // stays below 0.0018. Layouts within 0.002 of contact are skipped because the sampled
        // answer could be wrong there.
        if (std::abs(toBox - radius) > 2e-3f) {
            EXPECT_EQ(WorldShape::Overlaps(box, round), toBox < radius) << "case " << i;
            ++checked;
        }
        if (round.kind == WorldShape::Kind::CAPSULE && std::abs(toCapsule - 2 * radius) > 2e-3f) {
            EXPECT_EQ(WorldShape::Overlaps(round, other), toCapsule < 2 * radius) << "capsules, case " << i;
        }
    }
    // Counts the box comparisons alone, and fails if the margin skipped so many of the 3000
    // layouts that little was compared.
    EXPECT_GT(checked, 2500);
}

TEST(WorldShape, RaycastHitsTheNearSurfaceAndIgnoresShapesItStartsIn) {
    struct Case {
        std::string name;
        WorldShape shape;
        Vector3 origin, direction;
        bool hits;
        float distance;
        Vector3 normal;
    };
    // A hit with a zero normal leaves the direction unchecked: the ray meets the turned box on an
    // edge shared by two faces, at 5 - 0.707 = 4.293. The far box has its face at 49.5, past the
    // reach of 20 used below. The upright capsule tops out at y = 1, so a ray from y = 10 travels
    // 9.
    const std::vector<Case> cases = {
        {"box face", UnitBox({0, 0, 5}), {0, 0, 0}, {0, 0, 1}, true, 4.5f, {0, 0, -1}},
        {"turned box corner first",
         UnitBox({0, 0, 5}, quat::Euler(0, 45, 0)),
         {0, 0, 0},
         {0, 0, 1},
         true,
         5.0f - std::sqrt(0.5f),
         {0, 0, 0}},
        {"box missed", UnitBox({2, 0, 5}), {0, 0, 0}, {0, 0, 1}, false, 0, {}},
        {"box from inside", UnitBox({0, 0, 0}), {0, 0, 0}, {0, 0, 1}, false, 0, {}},
        {"box beyond reach", UnitBox({0, 0, 50}), {0, 0, 0}, {0, 0, 1}, false, 0, {}},
        {"sphere", WorldShape::Sphere({0, 0, 5}, 1), {0, 0, 0}, {0, 0, 1}, true, 4.0f, {0, 0, -1}},
        {"sphere from inside", WorldShape::Sphere({0, 0, 0}, 1), {0, 0, 0}, {0, 0, 1}, false, 0, {}},
        {"capsule side", UprightCapsule({0, 0, 5}), {0, 0.2f, 0}, {0, 0, 1}, true, 4.5f, {0, 0, -1}},
        {"capsule cap from above", UprightCapsule({0, 0, 0}), {0, 10, 0}, {0, -1, 0}, true, 9.0f, {0, 1, 0}},
        {"capsule along its axis from below",
         UprightCapsule({0, 0, 0}),
         {0, -3, 0},
         {0, 1, 0},
         true,
         2.0f,
         {0, -1, 0}},
        {"capsule missed", UprightCapsule({3, 0, 5}), {0, 0, 0}, {0, 0, 1}, false, 0, {}},
    };
    for (const Case& c : cases) {
        float distance = -1;
        Vector3 normal(0);
        const bool hit = c.shape.Raycast(c.origin, glm::normalize(c.direction), 20.0f, distance, normal);
        ASSERT_EQ(hit, c.hits) << c.name;
        if (!hit) continue;
        EXPECT_NEAR(distance, c.distance, 1e-4f) << c.name;
        if (c.normal != Vector3(0)) {
            EXPECT_LT(glm::length(normal - c.normal), 1e-4f) << c.name;
        }
        EXPECT_NEAR(glm::length(normal), 1.0f, 1e-4f) << c.name;
    }
}

TEST(WorldShape, EnclosingBoxHoldsACapsuleAlongItsAxis) {
    const WorldShape capsule = WorldShape::Capsule({0, 0, -1}, {0, 0, 1}, 0.5f);
    const OrientedBox box = capsule.EnclosingBox();
    EXPECT_EQ(box.center, Vector3(0));
    // Half the core length, 1, plus the radius, 0.5, measured along the box's own Y axis.
    EXPECT_NEAR(box.halfExtents.y, 1.5f, 1e-5f);
    EXPECT_NEAR(box.halfExtents.x, 0.5f, 1e-5f);
    // Column 1 of a glm matrix is where local Y ends up, so this requires Y to follow the core.
    EXPECT_LT(glm::length(box.rotation[1] - Vector3(0, 0, 1)), 1e-5f);
    EXPECT_NEAR(glm::determinant(box.rotation), 1.0f, 1e-5f);
}
