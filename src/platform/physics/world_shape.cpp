/*
 * Builds boxes, spheres and capsules as world-space volumes and answers overlap, ray,
 * closest-point and enclosing-box queries on them. The factories fill the fields their kind needs
 * plus an axis-aligned bounds, which Overlaps checks before it picks an exact test for the two
 * kinds. Round shapes are a radius around a core segment, so their tests compare squared core
 * distances with squared radii. Box queries work in the box's own frame, which needs its axes to
 * be orthonormal. Rays against round shapes need a unit direction.
 */
#include "platform/physics/world_shape.h"

#include <array>
#include <limits>

namespace platform {

namespace {

constexpr float EPSILON = 1e-6f;

float PointSegmentDistanceSq(const Vector3& p, const Vector3& a, const Vector3& b) {
    const Vector3 ab = b - a;
    const float len = glm::dot(ab, ab);
    // Projects p onto the line and clamps to the ends. A segment whose squared length is at most
    // EPSILON counts as the point a, which avoids dividing by almost zero.
    const float t = len > EPSILON ? std::clamp(glm::dot(p - a, ab) / len, 0.0f, 1.0f) : 0.0f;
    const Vector3 d = p - (a + ab * t);
    return glm::dot(d, d);
}

Vector3 ClosestOnSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    const Vector3 ab = b - a;
    const float len = glm::dot(ab, ab);
    const float t = len > EPSILON ? std::clamp(glm::dot(p - a, ab) / len, 0.0f, 1.0f) : 0.0f;
    return a + ab * t;
}

// Closest points of two segments (Ericson, Real-Time Collision Detection 5.1.9).
float SegmentSegmentDistanceSq(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2) {
    const Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0.0f, t = 0.0f;
    if (a <= EPSILON && e <= EPSILON) return glm::dot(r, r);
    if (a <= EPSILON) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= EPSILON) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // Nearly parallel segments have no unique closest pair, so s starts at 0 and t follows
            // from it. The threshold scales with a * e so that it judges the angle rather than the
            // lengths.
            s = denom > EPSILON * a * e ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            // The best t for this s. If it falls outside 0 to 1 it is clamped, and s must then be
            // solved again for that end point, or the pair would not be the closest.
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const Vector3 d = (p1 + d1 * s) - (p2 + d2 * t);
    return glm::dot(d, d);
}

Vector3 ToLocal(const WorldShape& box, const Vector3& p) {
    // The transpose undoes the rotation only because the axes are orthonormal; scaled axes would
    // give wrong distances.
    return glm::transpose(box.axes) * (p - box.center);
}

float PointBoxDistanceSq(const WorldShape& box, const Vector3& p) {
    const Vector3 local = ToLocal(box, p);
    // What clamping removes is the part outside the box. With half extents of 1, local (3, 0.5, 0)
    // leaves (2, 0, 0), so 4; a point inside gives 0.
    const Vector3 d = local - glm::clamp(local, -box.halfExtents, box.halfExtents);
    return glm::dot(d, d);
}

// The squared distance from a point moving along the segment to the box is convex and piecewise
// quadratic in the segment parameter, with pieces split where a coordinate crosses a face plane;
// minimising each piece exactly gives the exact distance without iterating.
float SegmentBoxDistanceSq(const WorldShape& box, const Vector3& a, const Vector3& b) {
    const Vector3 p = ToLocal(box, a);
    const Vector3 d = glm::transpose(box.axes) * (b - a);
    const Vector3& h = box.halfExtents;
    // Room for both ends and two face crossings on each of three axes, which is the most there can
    // be.
    std::array<float, 8> ts{};
    int count = 0;
    ts[count++] = 0.0f;
    ts[count++] = 1.0f;
    for (int i = 0; i < 3; ++i) {
        // Along this axis the segment hardly moves, so it has no useful crossing and the division
        // would blow up.
        if (std::abs(d[i]) <= EPSILON) continue;
        for (float face : {-h[i], h[i]}) {
            const float t = (face - p[i]) / d[i];
            if (t > 0.0f && t < 1.0f) ts[count++] = t;
        }
    }
    for (int i = 1; i < count; ++i)
        for (int k = i; k > 0 && ts[k] < ts[k - 1]; --k) std::swap(ts[k], ts[k - 1]);
    float best = std::numeric_limits<float>::max();
    for (int k = 0; k + 1 < count; ++k) {
        const float t0 = ts[k], t1 = ts[k + 1];
        // No listed crossing lies within a piece, so its midpoint tells for the whole piece which
        // faces the segment is beyond.
        const float mid = (t0 + t1) * 0.5f;
        float qa = 0.0f, qb = 0.0f, qc = 0.0f;
        for (int i = 0; i < 3; ++i) {
            const float x = p[i] + mid * d[i];
            float offset;
            if (x > h[i])
                offset = p[i] - h[i];
            else if (x < -h[i])
                offset = p[i] + h[i];
            else
                continue;
            // Sums (offset + t * d)² over the axes outside the box, as qa * t² + qb * t + qc. Axes
            // within their slab add nothing, so a piece inside the box comes to 0.
            qa += d[i] * d[i];
            qb += 2.0f * d[i] * offset;
            qc += offset * offset;
        }
        // The parabola's lowest point, held within the piece. For offset 2 and d -1 the terms are
        // 1, -4 and 4; the minimum at t = 2 is clamped to 1, giving 1.
        float t = qa > 0.0f ? std::clamp(-qb / (2.0f * qa), t0, t1) : (qb > 0.0f ? t0 : t1);
        best = std::min(best, std::max(0.0f, qa * t * t + qb * t + qc));
        if (best == 0.0f) break;
    }
    return best;
}

// Separating-axis test of two oriented boxes: the 3 + 3 face normals and the 9 edge cross products.
bool BoxBox(const WorldShape& a, const WorldShape& b) {
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Column j holds b's axis j in a's frame, so the tests below need only these products
            // and t.
            r[i][j] = glm::dot(a.axes[i], b.axes[j]);
            // The epsilon keeps near-parallel edges from producing a null cross product that "separates".
            absR[i][j] = std::abs(r[i][j]) + EPSILON;
        }
    const Vector3 d = b.center - a.center;
    const float t[3] = {glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2])};
    const Vector3& ea = a.halfExtents;
    const Vector3& eb = b.halfExtents;
    for (int i = 0; i < 3; ++i) {
        // How far b reaches along a's axis i. Aligned boxes with half extents of 1 and centres 2.5
        // apart are separated, as 2.5 exceeds 1 + 1. Exact touching does not separate.
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::abs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        if (std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + eb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The axis is a's edge i crossed with b's edge j. It is not normalised, but reaches
            // and centre distance scale alike, so the comparison holds. Edges i and j are square
            // to it and drop out.
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            if (std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

bool RaySphere(const Vector3& origin, const Vector3& dir, const Vector3& center, float radius, float& t) {
    const Vector3 m = origin - center;
    const float b = glm::dot(m, dir);
    // With a unit dir the hits solve t² + 2bt + c = 0. From (-5, 0, 0) along +X at a unit ball on
    // the origin, b is -5, c is 24 and the nearer root is 4.
    const float c = glm::dot(m, m) - radius * radius;
    // Outside the ball and heading away: both roots lie behind the origin.
    if (c > 0.0f && b > 0.0f) return false;
    const float disc = b * b - c;
    if (disc < 0.0f) return false;
    // The nearer root is negative when the ray starts inside, which then counts as a miss. t may
    // be written even so, so callers must check the result first.
    t = -b - std::sqrt(disc);
    return t >= 0.0f;
}

}  // namespace

WorldShape WorldShape::Box(const Vector3& center, const glm::mat3& axes, const Vector3& halfExtents) {
    WorldShape s;
    s.kind = Kind::BOX;
    s.center = center;
    s.axes = axes;
    s.halfExtents = halfExtents;
    // Each world axis gets the summed reach of the three box axes. A cube with half extents of 1
    // turned 45 degrees about Y reaches about 1.414 in X and Z.
    const Vector3 extent = glm::abs(axes[0]) * halfExtents.x + glm::abs(axes[1]) * halfExtents.y +
                           glm::abs(axes[2]) * halfExtents.z;
    s.bounds = {center - extent, center + extent};
    return s;
}

WorldShape WorldShape::Sphere(const Vector3& center, float radius) {
    WorldShape s;
    s.kind = Kind::SPHERE;
    s.center = center;
    s.radius = radius;
    // Both ends sit at the centre so that ClosestPoint and EnclosingBox can treat the ball as a
    // capsule of no length.
    s.segmentA = s.segmentB = center;
    s.bounds = {center - Vector3(radius), center + Vector3(radius)};
    return s;
}

WorldShape WorldShape::Capsule(const Vector3& a, const Vector3& b, float radius) {
    WorldShape s;
    s.kind = Kind::CAPSULE;
    s.center = (a + b) * 0.5f;
    s.radius = radius;
    s.segmentA = a;
    s.segmentB = b;
    s.bounds = {glm::min(a, b) - Vector3(radius), glm::max(a, b) + Vector3(radius)};
    return s;
}

bool WorldShape::Overlaps(const WorldShape& a, const WorldShape& b) {
    if (!a.bounds.Intersects(b.bounds)) return false;
    // Spheres are capsules with a null segment, so two kinds cover the four rounded cases.
    const bool aBox = a.kind == Kind::BOX, bBox = b.kind == Kind::BOX;
    if (aBox && bBox) return BoxBox(a, b);
    if (aBox || bBox) {
        const WorldShape& box = aBox ? a : b;
        const WorldShape& round = aBox ? b : a;
        // A box has no radius of its own, so only the round side's counts. Equality passes:
        // touching is overlapping here, as in the other cases.
        const float r2 = round.radius * round.radius;
        if (round.kind == Kind::SPHERE) return PointBoxDistanceSq(box, round.center) <= r2;
        return SegmentBoxDistanceSq(box, round.segmentA, round.segmentB) <= r2;
    }
    const float r = a.radius + b.radius;
    if (a.kind == Kind::SPHERE && b.kind == Kind::SPHERE) {
        const Vector3 d = a.center - b.center;
        return glm::dot(d, d) <= r * r;
    }
    if (a.kind == Kind::SPHERE) return PointSegmentDistanceSq(a.center, b.segmentA, b.segmentB) <= r * r;
    if (b.kind == Kind::SPHERE) return PointSegmentDistanceSq(b.center, a.segmentA, a.segmentB) <= r * r;
    return SegmentSegmentDistanceSq(a.segmentA, a.segmentB, b.segmentA, b.segmentB) <= r * r;
}

bool WorldShape::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, float& distance,
                         Vector3& normal) const {
    float t = 0.0f;
    if (kind == Kind::BOX) {
        const Vector3 o = ToLocal(*this, origin);
        const Vector3 d = glm::transpose(axes) * direction;
        float tMin = -std::numeric_limits<float>::max(), tMax = std::numeric_limits<float>::max();
        int axis = -1;
        float sign = 0.0f;
        for (int i = 0; i < 3; ++i) {
            // A ray parallel to this pair of faces misses if it starts outside them; otherwise
            // they put no limit on the interval.
            if (std::abs(d[i]) <= 1e-12f) {
                if (o[i] < -halfExtents[i] || o[i] > halfExtents[i]) return false;
                continue;
            }
            float t1 = (-halfExtents[i] - o[i]) / d[i];
            float t2 = (halfExtents[i] - o[i]) / d[i];
            if (t1 > t2) std::swap(t1, t2);
            // The ray is inside the box only after entering all the slabs, so the latest entry
            // gives the distance and the face. From x = -3 along +X with half extent 1, entry is
            // at 2 and the normal is -X.
            if (t1 > tMin) {
                tMin = t1;
                axis = i;
                sign = d[i] > 0.0f ? -1.0f : 1.0f;
            }
            tMax = std::min(tMax, t2);
            if (tMin > tMax) return false;
        }
        // A ray that starts inside does not see the volume it starts in.
        if (axis < 0 || tMin < 0.0f || tMin > maxDistance) return false;
        distance = tMin;
        normal = axes[axis] * sign;
        return true;
    }
    if (kind == Kind::SPHERE) {
        if (!RaySphere(origin, direction, center, radius, t) || t > maxDistance) return false;
        distance = t;
        normal = Normalized(origin + direction * t - center);
        return true;
    }
    if (PointSegmentDistanceSq(origin, segmentA, segmentB) < radius * radius) return false;
    // From outside, the first entry into the capsule is the first entry into one of its pieces:
    // the side of the cylinder (between the end planes) or either end sphere.
    float best = std::numeric_limits<float>::max();
    const Vector3 ba = segmentB - segmentA;
    const Vector3 oa = origin - segmentA;
    const float baba = glm::dot(ba, ba);
    if (baba > EPSILON) {
        const float bard = glm::dot(ba, direction), baoa = glm::dot(ba, oa);
        // These terms are scaled by the squared axis length, which saves normalising the axis. qa
        // approaches 0 as the ray turns parallel to it; then only the end spheres can be entered.
        const float qa = baba - bard * bard;
        const float qb = baba * glm::dot(direction, oa) - baoa * bard;
        const float qc = baba * glm::dot(oa, oa) - baoa * baoa - radius * radius * baba;
        const float h = qb * qb - qa * qc;
        if (qa > EPSILON * baba && h >= 0.0f) {
            const float side = (-qb - std::sqrt(h)) / qa;
            // Position along the axis times its length, so 0 to baba lies between the end planes.
            // On an axis of length 2, a hit 1.5 along gives 3 out of 4.
            const float y = baoa + side * bard;
            if (side >= 0.0f && y >= 0.0f && y <= baba) best = side;
        }
    }
    if (RaySphere(origin, direction, segmentA, radius, t)) best = std::min(best, t);
    if (RaySphere(origin, direction, segmentB, radius, t)) best = std::min(best, t);
    if (best > maxDistance) return false;
    distance = best;
    const Vector3 hit = origin + direction * best;
    // Pointing away from the nearest core point gives a radial normal on the side and a spherical
    // one on the ends, with no need to know which piece was hit.
    normal = Normalized(hit - ClosestOnSegment(hit, segmentA, segmentB));
    return true;
}

Vector3 WorldShape::ClosestPoint(const Vector3& p) const {
    if (kind == Kind::BOX) {
        const Vector3 local = glm::clamp(ToLocal(*this, p), -halfExtents, halfExtents);
        return center + axes * local;
    }
    const Vector3 core = ClosestOnSegment(p, segmentA, segmentB);
    const Vector3 d = p - core;
    // A point inside is its own closest point. Returning here also keeps a point on the core,
    // where d is zero, away from Normalized.
    if (glm::dot(d, d) <= radius * radius) return p;
    return core + Normalized(d) * radius;
}

OrientedBox WorldShape::EnclosingBox() const {
    OrientedBox box;
    box.center = center;
    if (kind == Kind::BOX) {
        box.halfExtents = halfExtents;
        box.rotation = axes;
        return box;
    }
    const Vector3 along = segmentB - segmentA;
    const float half = glm::length(along) * 0.5f;
    // The round ends add the radius to the half length: a core of length 2 with radius 0.5 gives
    // (0.5, 1.5, 0.5).
    box.halfExtents = Vector3(radius, half + radius, radius);
    // A sphere or very short capsule has no usable direction, so the box keeps its default
    // rotation.
    if (half <= EPSILON) return box;
    // Local Y runs along the capsule; X and Z are any two axes square to it.
    const Vector3 up = along / (half * 2.0f);
    // The helper must not be nearly parallel to up, or the cross product would shrink towards zero
    // and could not be normalised.
    const Vector3 helper = std::abs(up.x) < 0.9f ? vec3::right : vec3::forward;
    const Vector3 side = glm::normalize(glm::cross(up, helper));
    // Crossing side with up, in this order, makes the three columns a right-handed rotation rather
    // than a mirror.
    box.rotation = glm::mat3(side, up, glm::cross(side, up));
    return box;
}

}  // namespace platform
