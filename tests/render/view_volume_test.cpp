#ifdef TOYSHOP_DESKTOP_TESTS
// What the renderer leaves out of a pass: spheres out of the camera's view, and shadow casters whose shadow
// cannot fall into it.
#include "render/view_volume.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace platform;
using platform::render::ViewVolume;

/// The game's kind of view: above and behind, looking forward (+z) and down, 60° tall, portrait.
Matrix4 GameViewProj() {
    const Matrix4 view =
        glm::lookAtLH(Vector3(0.0f, 20.0f, -15.0f), Vector3(0.0f, 0.0f, 5.0f), Vector3(0.0f, 1.0f, 0.0f));
    return glm::perspectiveLH_NO(glm::radians(60.0f), 540.0f / 960.0f, 0.3f, 1000.0f) * view;
}

TEST(ViewVolume, KeepsSpheresThatReachIntoThePerspectiveView) {
    const ViewVolume volume = ViewVolume::FromMatrix(GameViewProj());
    struct Case {
        Vector3 centre;
        float radius;
        bool inside;
    };
    const Case cases[] = {
        {{0.0f, 0.0f, 5.0f}, 0.5f, true},      // where the camera looks
        {{0.0f, 20.0f, -25.0f}, 1.0f, false},  // behind the camera
        {{40.0f, 0.0f, 5.0f}, 1.0f, false},    // far to the side (the view is narrow)
        {{40.0f, 0.0f, 5.0f}, 35.0f, true},    // so big it reaches in
        {{0.0f, 0.0f, 2000.0f}, 1.0f, false},  // beyond the far plane
        {{0.0f, 0.0f, 150.0f},
         1.0f,
         false},  // the floor far ahead: above the top edge of a view looking down
    };
    for (const Case& c : cases)
        EXPECT_EQ(volume.Intersects(c.centre, c.radius), c.inside)
            << c.centre.x << "," << c.centre.y << "," << c.centre.z << " r " << c.radius;
    // At the side edge: the sphere that just touches is kept, one a little further is not.
    const Vector4 edgeClip = GameViewProj() * Vector4(0.0f, 0.0f, 5.0f, 1.0f);
    ASSERT_GT(edgeClip.w, 0.0f);
    float x = 0.0f;
    while (volume.Intersects({x, 0.0f, 5.0f}, 0.0f)) x += 0.01f;
    EXPECT_TRUE(volume.Intersects({x + 0.4f, 0.0f, 5.0f}, 0.5f));
    EXPECT_FALSE(volume.Intersects({x + 0.6f, 0.0f, 5.0f}, 0.5f));
}

TEST(ViewVolume, OrthographicBoxesAreExact) {
    const Matrix4 box = glm::ortho(-10.0f, 10.0f, -5.0f, 5.0f, 1.0f, 50.0f);  // looks down −z
    const ViewVolume volume = ViewVolume::FromMatrix(box);
    EXPECT_TRUE(volume.Intersects({9.5f, 0.0f, -20.0f}, 0.0f));
    EXPECT_FALSE(volume.Intersects({10.5f, 0.0f, -20.0f}, 0.4f));
    EXPECT_TRUE(volume.Intersects({10.5f, 0.0f, -20.0f}, 0.6f));
    EXPECT_FALSE(volume.Intersects({0.0f, 0.0f, 0.5f}, 0.4f));  // before the near plane
    EXPECT_FALSE(volume.Intersects({0.0f, 0.0f, -51.0f}, 0.9f));
}

TEST(ViewVolume, ASweptSphereCountsWhereverItsPathEntersTheView) {
    const ViewVolume volume = ViewVolume::FromMatrix(GameViewProj());
    const Vector3 light = glm::normalize(Vector3(0.45f, -1.0f, 0.4f));
    // A tall thing just out of view at the left, its top well above the floor: its shadow runs to the right
    // and down onto the floor in view.
    float x = 0.0f;
    while (volume.Intersects({x, 0.0f, 5.0f}, 0.0f)) x -= 0.05f;
    const Vector3 caster{x - 1.5f, 6.0f, 5.0f - 3.0f};
    ASSERT_FALSE(volume.Intersects(caster, 0.5f));
    const float drop = (caster.y + 0.5f) / -light.y;  // down to the floor
    EXPECT_TRUE(volume.IntersectsSwept(caster, 0.5f, light, drop));
    EXPECT_FALSE(volume.IntersectsSwept(caster, 0.5f, light, 0.0f)) << "no path, no shadow";
    EXPECT_FALSE(volume.IntersectsSwept(caster, 0.5f, -light, drop)) << "a light from the other side";
    // Something far behind the camera throws no shadow into view however long its path.
    EXPECT_FALSE(volume.IntersectsSwept({0.0f, 30.0f, -60.0f}, 1.0f, light, 40.0f));
}

TEST(ViewVolume, BoundingRadiusHoldsEveryCornerOfTheBoxTightly) {
    const Matrix4 cases[] = {
        glm::scale(Matrix4(1.0f), Vector3(2.0f, 3.0f, 6.0f)),
        glm::rotate(Matrix4(1.0f), 0.7f, glm::normalize(Vector3(1.0f, 2.0f, 0.5f))) *
            glm::scale(Matrix4(1.0f), Vector3(0.2f, 4.0f, 1.0f)),
        // Sheared (a scaled child under a rotated, scaled parent): the corners are not all as far.
        glm::scale(Matrix4(1.0f), Vector3(1.0f, 3.0f, 1.0f)) *
            glm::rotate(Matrix4(1.0f), 0.6f, Vector3(0.0f, 0.0f, 1.0f)) *
            glm::scale(Matrix4(1.0f), Vector3(2.0f, 0.5f, 1.0f)),
    };
    for (const Matrix4& m : cases) {
        const float radius = ViewVolume::BoundingRadius(m);
        float farthest = 0.0f;
        for (float x : {-0.5f, 0.5f})
            for (float y : {-0.5f, 0.5f})
                for (float z : {-0.5f, 0.5f})
                    farthest = std::max(farthest, glm::length(Vector3(m * Vector4(x, y, z, 0.0f))));
        EXPECT_NEAR(radius, farthest, 1e-4f);
    }
}

}  // namespace
#endif
