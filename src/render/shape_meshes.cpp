#include "render/shape_meshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

namespace platform::render {

namespace {

/// Tessellation of the round shapes, finest first. Toys are small on a phone screen: what is far or
/// small gets a coarser level (the renderer picks by how far a level strays from the true curve on screen).
struct Detail {
    int segments;         // around the round shapes
    int sphereFrequency;  // cuts of each icosahedron edge on a sphere
    int capRings;         // per capsule hemisphere
    int cornerSteps;      // per quarter turn of a rounded box's edges (0: sharp corners, a plain box)
};
constexpr Detail LEVELS[ShapeMeshes::LEVEL_COUNT] = {
    {18, 4, 3, 3}, {14, 3, 2, 2}, {10, 2, 2, 1}, {6, 1, 1, 0}};

std::uint16_t Push(ShapeMesh& m, const Vector3& a, const Vector3& b) {
    m.vertices.push_back({a, b});
    return static_cast<std::uint16_t>(m.vertices.size() - 1);
}

void AddQuad(ShapeMesh& m, std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// The builders do not care which way round they emit triangles; this turns every one to face outward,
// judged on a sample box, so culling works whatever the construction order was.
void OrientOutward(ShapeMesh& m) {
    const Vector3 sample{1.0f, 1.6f, 1.3f};
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const ShapeVertex& va = m.vertices[m.indices[i]];
        const ShapeVertex& vb = m.vertices[m.indices[i + 1]];
        const ShapeVertex& vc = m.vertices[m.indices[i + 2]];
        const Vector3 a = ShapeMeshes::Place(m, va, sample, 0.3f);
        const Vector3 b = ShapeMeshes::Place(m, vb, sample, 0.3f);
        const Vector3 c = ShapeMeshes::Place(m, vc, sample, 0.3f);
        const Vector3 n = m.encoding == ShapeEncoding::Plain ? va.b + vb.b + vc.b : (va.b + vb.b + vc.b);
        // Left-handed frame: a triangle seen counter-clockwise from outside has its cross product inward.
        if (glm::dot(glm::cross(b - a, c - a), n) > 0.0f) std::swap(m.indices[i + 1], m.indices[i + 2]);
    }
}

ShapeMesh BuildBox() {
    ShapeMesh m;
    for (int axis = 0; axis < 3; ++axis) {
        for (float s : {-1.0f, 1.0f}) {
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            Vector3 n(0.0f);
            n[axis] = s;
            std::uint16_t idx[4];
            const float cu[4] = {-0.5f, 0.5f, 0.5f, -0.5f};
            const float cv[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
            for (int k = 0; k < 4; ++k) {
                Vector3 p(0.0f);
                p[axis] = 0.5f * s;
                p[u] = cu[k];
                p[v] = cv[k];
                idx[k] = Push(m, p, n);
            }
            AddQuad(m, idx[0], idx[1], idx[2], idx[3]);
        }
    }
    return m;
}

Vector3 OnSphere(float lat, float lon) {
    // lat from −π/2 (bottom) to π/2 (top)
    return {std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
}

// A subdivided icosahedron: its triangles are all about the same size, so for the same roundness it needs
// about half the triangles of a sphere cut into rings and segments (which crowds them at the poles).
ShapeMesh BuildSphere(const Detail& d) {
    ShapeMesh m;
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    const Vector3 corners[12] = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                                 {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    const int faces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                              {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                              {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                              {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    const int n = d.sphereFrequency;
    // Points on the icosahedron's edges are shared by two faces: each is stored once.
    std::map<std::array<long, 3>, std::uint16_t> known;
    auto vertex = [&](const Vector3& dir) {
        const std::array<long, 3> key{std::lround(dir.x * 1e5f), std::lround(dir.y * 1e5f),
                                      std::lround(dir.z * 1e5f)};
        auto [it, inserted] = known.try_emplace(key, 0);
        if (inserted) it->second = Push(m, dir * 0.5f, dir);
        return it->second;
    };
    for (const auto& f : faces) {
        const Vector3 a = corners[f[0]], b = corners[f[1]], c = corners[f[2]];
        auto at = [&](int i, int j) {
            return vertex(glm::normalize(a * static_cast<float>(i) + b * static_cast<float>(j) +
                                         c * static_cast<float>(n - i - j)));
        };
        for (int i = 0; i < n; ++i)
            for (int j = 0; i + j < n; ++j) {
                m.indices.insert(m.indices.end(), {at(i, j), at(i + 1, j), at(i, j + 1)});
                if (i + j + 1 < n)
                    m.indices.insert(m.indices.end(), {at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
            }
    }
    return m;
}

void Cap(ShapeMesh& m, const Detail& d, float y, float ny, float radius = 0.5f) {
    const std::uint16_t centre = Push(m, {0.0f, y, 0.0f}, {0.0f, ny, 0.0f});
    const auto first = static_cast<std::uint16_t>(m.vertices.size());
    for (int s = 0; s <= d.segments; ++s) {
        const float a = 2.0f * PI * static_cast<float>(s) / d.segments;
        Push(m, {radius * std::cos(a), y, radius * std::sin(a)}, {0.0f, ny, 0.0f});
    }
    for (int s = 0; s < d.segments; ++s)
        m.indices.insert(m.indices.end(), {centre, static_cast<std::uint16_t>(first + s),
                                           static_cast<std::uint16_t>(first + s + 1)});
}

ShapeMesh BuildCylinder(const Detail& d) {
    ShapeMesh m;
    for (int s = 0; s <= d.segments; ++s) {
        const float a = 2.0f * PI * static_cast<float>(s) / d.segments;
        const Vector3 n{std::cos(a), 0.0f, std::sin(a)};
        Push(m, {0.5f * n.x, -0.5f, 0.5f * n.z}, n);
        Push(m, {0.5f * n.x, 0.5f, 0.5f * n.z}, n);
    }
    for (int s = 0; s < d.segments; ++s) {
        const auto a = static_cast<std::uint16_t>(2 * s);
        AddQuad(m, a, static_cast<std::uint16_t>(a + 2), static_cast<std::uint16_t>(a + 3),
                static_cast<std::uint16_t>(a + 1));
    }
    Cap(m, d, 0.5f, 1.0f);
    Cap(m, d, -0.5f, -1.0f);
    return m;
}

ShapeMesh BuildCone(const Detail& d) {
    ShapeMesh m;
    // The slant normal of a cone of radius 0.5 and height 1.
    const float ny = 0.5f / std::sqrt(1.25f), nr = 1.0f / std::sqrt(1.25f);
    for (int s = 0; s < d.segments; ++s) {
        const float a0 = 2.0f * PI * static_cast<float>(s) / d.segments;
        const float a1 = 2.0f * PI * static_cast<float>(s + 1) / d.segments;
        const float am = 0.5f * (a0 + a1);
        const Vector3 n0{nr * std::cos(a0), ny, nr * std::sin(a0)};
        const Vector3 n1{nr * std::cos(a1), ny, nr * std::sin(a1)};
        const Vector3 nm{nr * std::cos(am), ny, nr * std::sin(am)};
        const std::uint16_t b0 = Push(m, {0.5f * std::cos(a0), -0.5f, 0.5f * std::sin(a0)}, n0);
        const std::uint16_t b1 = Push(m, {0.5f * std::cos(a1), -0.5f, 0.5f * std::sin(a1)}, n1);
        const std::uint16_t tip = Push(m, {0.0f, 0.5f, 0.0f}, nm);
        m.indices.insert(m.indices.end(), {b0, b1, tip});
    }
    Cap(m, d, -0.5f, -1.0f);
    return m;
}

ShapeMesh BuildCapsule(const Detail& d) {
    ShapeMesh m;
    m.encoding = ShapeEncoding::Capsule;
    // Rings from the bottom pole to the top pole; the equator appears twice (once per hemisphere), and
    // the band between those two copies is the straight side.
    struct Ring {
        float lat;
        float side;
    };
    std::vector<Ring> rings;
    for (int r = 0; r <= d.capRings; ++r)
        rings.push_back({-PI / 2 + (PI / 2) * static_cast<float>(r) / d.capRings, -1.0f});
    for (int r = 0; r <= d.capRings; ++r)
        rings.push_back({(PI / 2) * static_cast<float>(r) / d.capRings, 1.0f});
    const int row = d.segments + 1;
    for (const Ring& ring : rings)
        for (int s = 0; s <= d.segments; ++s)
            Push(m, {0.0f, ring.side, 0.0f},
                 OnSphere(ring.lat, 2.0f * PI * static_cast<float>(s) / d.segments));
    const int count = static_cast<int>(rings.size());
    for (int r = 0; r + 1 < count; ++r)
        for (int s = 0; s < d.segments; ++s) {
            const auto a = static_cast<std::uint16_t>(r * row + s);
            if (r == 0)
                m.indices.insert(m.indices.end(), {a, static_cast<std::uint16_t>(a + row + 1),
                                                   static_cast<std::uint16_t>(a + row)});
            else if (r == count - 2)
                m.indices.insert(m.indices.end(),
                                 {a, static_cast<std::uint16_t>(a + 1), static_cast<std::uint16_t>(a + row)});
            else
                AddQuad(m, a, static_cast<std::uint16_t>(a + 1), static_cast<std::uint16_t>(a + row + 1),
                        static_cast<std::uint16_t>(a + row));
        }
    return m;
}

// Flat faces, a strip of quads along each edge and a small geodesic patch on each corner: the edges
// bend in `cornerSteps` segments per quarter turn and the corners follow them with as few triangles as
// that allows (a grid of quads over whole faces spends most of its triangles on the corners).
ShapeMesh BuildRoundedBox(const Detail& d) {
    ShapeMesh m;
    m.encoding = ShapeEncoding::RoundedBox;
    const int f = d.cornerSteps;
    for (int axis = 0; axis < 3; ++axis)
        for (float s : {-1.0f, 1.0f}) {
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            Vector3 n(0.0f);
            n[axis] = s;
            std::uint16_t idx[4];
            const float cu[4] = {-1.0f, 1.0f, 1.0f, -1.0f}, cv[4] = {-1.0f, -1.0f, 1.0f, 1.0f};
            for (int k = 0; k < 4; ++k) {
                Vector3 corner = n;
                corner[u] = cu[k];
                corner[v] = cv[k];
                idx[k] = Push(m, corner, n);
            }
            AddQuad(m, idx[0], idx[1], idx[2], idx[3]);
        }
    // Points on an edge's quarter arc and inside a corner's octant are spread the same way (normalised
    // integer mixes of the axes), so strips and corner patches meet without cracks.
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (float su : {-1.0f, 1.0f})
            for (float sv : {-1.0f, 1.0f}) {
                const auto first = static_cast<std::uint16_t>(m.vertices.size());
                for (int i = 0; i <= f; ++i) {
                    Vector3 dir(0.0f);
                    dir[u] = su * static_cast<float>(i);
                    dir[v] = sv * static_cast<float>(f - i);
                    dir = glm::normalize(dir);
                    for (float se : {-1.0f, 1.0f}) {
                        Vector3 corner(0.0f);
                        corner[axis] = se;
                        corner[u] = su;
                        corner[v] = sv;
                        Push(m, corner, dir);
                    }
                }
                for (int i = 0; i < f; ++i) {
                    const auto a = static_cast<std::uint16_t>(first + 2 * i);
                    AddQuad(m, a, static_cast<std::uint16_t>(a + 1), static_cast<std::uint16_t>(a + 3),
                            static_cast<std::uint16_t>(a + 2));
                }
            }
    }
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f}) {
                const Vector3 corner{sx, sy, sz};
                // Row-major over (i, j) with i + j ≤ f; k = f − i − j.
                const auto first = static_cast<std::uint16_t>(m.vertices.size());
                std::vector<int> rowStart;
                for (int i = 0; i <= f; ++i) {
                    rowStart.push_back(static_cast<int>(m.vertices.size()) - first);
                    for (int j = 0; i + j <= f; ++j) {
                        const Vector3 dir =
                            glm::normalize(Vector3(sx * static_cast<float>(i), sy * static_cast<float>(j),
                                                   sz * static_cast<float>(f - i - j)));
                        Push(m, corner, dir);
                    }
                }
                auto at = [&](int i, int j) { return static_cast<std::uint16_t>(first + rowStart[i] + j); };
                for (int i = 0; i < f; ++i)
                    for (int j = 0; i + j < f; ++j) {
                        m.indices.insert(m.indices.end(), {at(i, j), at(i + 1, j), at(i, j + 1)});
                        if (i + j + 1 < f)
                            m.indices.insert(m.indices.end(), {at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
                    }
            }
    return m;
}

/// How far the flat triangles of a sphere or of a rounded box's edges and corners stray from the curve, in
/// radii: one minus the distance of the plane through each triangle's directions from the curve's centre.
float MaxDeviation(const ShapeMesh& m) {
    float worst = 0.0f;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vector3 a = m.vertices[m.indices[i]].b, b = m.vertices[m.indices[i + 1]].b,
                      c = m.vertices[m.indices[i + 2]].b;
        const Vector3 n = glm::cross(b - a, c - a);
        const float length = glm::length(n);
        if (length < 1e-6f) continue;  // a flat face, or a fan's sliver at a pole
        worst = std::max(worst, 1.0f - std::abs(glm::dot(n / length, a)));
    }
    return worst;
}

}  // namespace

Vector3 ShapeMeshes::Place(const ShapeMesh& mesh, const ShapeVertex& v, const Vector3& size, float radius) {
    const Vector3 safe = glm::max(size, Vector3(1e-4f));
    switch (mesh.encoding) {
        case ShapeEncoding::Plain:
            return v.a;
        case ShapeEncoding::RoundedBox: {
            const Vector3 rr =
                glm::clamp(Vector3(std::max(radius, 0.0f)) / safe, Vector3(0.0f), Vector3(0.5f));
            return v.a * (Vector3(0.5f) - rr) + v.b * rr;
        }
        case ShapeEncoding::Capsule: {
            const float r = 0.5f * std::min(safe.x, safe.z);
            const float ry = std::min(0.5f, r / safe.y);
            return {0.5f * v.b.x, v.a.y * (0.5f - ry) + v.b.y * ry, 0.5f * v.b.z};
        }
    }
    return v.a;
}

ShapeMesh ShapeMeshes::Build(MeshShape shape, int level) {
    const Detail& d = LEVELS[std::clamp(level, 0, LEVEL_COUNT - 1)];
    ShapeMesh m;
    switch (shape) {
        case MeshShape::Box:
            m = BuildBox();
            break;
        case MeshShape::Sphere:
            m = BuildSphere(d);
            break;
        case MeshShape::Cylinder:
            m = BuildCylinder(d);
            break;
        case MeshShape::Capsule:
            m = BuildCapsule(d);
            break;
        case MeshShape::Cone:
            m = BuildCone(d);
            break;
        case MeshShape::RoundedBox:
        case MeshShape::Mesh:
            m = d.cornerSteps > 0 ? BuildRoundedBox(d) : BuildBox();
            break;
    }
    OrientOutward(m);
    // A chord spanning the angle a strays 1 − cos(a / 2) radii from its arc; a patch curved both ways at
    // most the sum of its two edges. The rounded box's corner patches are measured.
    auto chord = [](float angle) { return 1.0f - std::cos(0.5f * angle); };
    switch (shape) {
        case MeshShape::Box:
            m.deviation = 0.0f;
            break;
        case MeshShape::Sphere:
            m.deviation = MaxDeviation(m);
            break;
        case MeshShape::Cylinder:
        case MeshShape::Cone:
            m.deviation = chord(2.0f * PI / d.segments);
            break;
        case MeshShape::Capsule:
            m.deviation = chord(2.0f * PI / d.segments) + chord(0.5f * PI / d.capRings);
            break;
        case MeshShape::RoundedBox:
        case MeshShape::Mesh:
            // Sharp corners stand out from round ones by the corner's diagonal.
            m.deviation = d.cornerSteps > 0 ? MaxDeviation(m) : std::sqrt(3.0f) - 1.0f;
            break;
    }
    return m;
}

int ShapeMeshes::PickLevel(const std::array<float, LEVEL_COUNT>& deviations, float curvePixels,
                           float tolerancePixels, int finest) {
    int level = std::clamp(finest, 0, LEVEL_COUNT - 1);
    while (level + 1 < LEVEL_COUNT && deviations[level + 1] * curvePixels <= tolerancePixels) ++level;
    return level;
}

ShapeMesh ShapeMeshes::Quad() {
    ShapeMesh m;
    const Vector3 n{0.0f, 0.0f, -1.0f};
    const std::uint16_t a = Push(m, {-0.5f, -0.5f, 0.0f}, n), b = Push(m, {0.5f, -0.5f, 0.0f}, n),
                        c = Push(m, {0.5f, 0.5f, 0.0f}, n), d = Push(m, {-0.5f, 0.5f, 0.0f}, n);
    AddQuad(m, a, b, c, d);
    OrientOutward(m);
    return m;
}

}  // namespace platform::render
