#ifdef TOYSHOP_DESKTOP_TESTS
// World-space labels are drawn so that a player reads them: text runs left to right and upright on screen,
// whichever way the object carrying the label was turned in the level.
#include "render/ui_renderer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace platform;
using platform::render::CameraView;
using platform::render::UIRenderer;

/// The game's view: above and behind the player, looking forward (+z) and down.
CameraView GameCamera() {
    CameraView camera;
    camera.position = {0.0f, 34.0f, -30.0f};
    camera.view = glm::lookAtLH(camera.position, Vector3(0.0f, 0.0f, 4.0f), Vector3(0.0f, 1.0f, 0.0f));
    camera.projection = glm::perspectiveLH_NO(glm::radians(60.0f), 540.0f / 960.0f, 0.3f, 1000.0f);
    return camera;
}

/// A canvas at `position` turned by Euler angles in degrees (yaw about y applied last), uniformly scaled.
Matrix4 Canvas(Vector3 position, Vector3 euler, float scale) {
    Matrix4 m = glm::translate(Matrix4(1.0f), position);
    m = m * glm::rotate(Matrix4(1.0f), glm::radians(euler.y), Vector3(0, 1, 0));
    m = m * glm::rotate(Matrix4(1.0f), glm::radians(euler.x), Vector3(1, 0, 0));
    m = m * glm::rotate(Matrix4(1.0f), glm::radians(euler.z), Vector3(0, 0, 1));
    return m * glm::scale(Matrix4(1.0f), Vector3(scale));
}

Vector2 OnScreen(const CameraView& camera, Vector3 p) {
    const Vector4 c = camera.projection * camera.view * Vector4(p, 1.0f);
    return {c.x / c.w, c.y / c.w};
}

TEST(ReadableCanvas, LabelsReadLeftToRightAndUprightHoweverTheirObjectIsTurned) {
    struct Case {
        const char* name;
        Vector3 euler;
        bool flat;
    };
    const Case cases[] = {
        {"pad label on the floor", {90, 0, 0}, true},
        {"floor label of a turned rack", {90, 90, 0}, true},
        {"floor label seen from its far side", {90, 180, 0}, true},
        {"floor label turned the other way", {90, 270, 0}, true},
        {"floor label lying face up", {-90, 35, 0}, true},
        {"leaning sign on a desk turned sideways", {50, 90, 0}, false},
        {"upright sign facing away", {0, 180, 0}, false},
        {"upright sign rolled over", {0, 0, 90}, false},
    };
    const CameraView camera = GameCamera();
    const Vector3 at{6.0f, 2.0f, 8.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Matrix4 given = Canvas(at, c.euler, 0.06f);
        const Matrix4 drawn = UIRenderer::ReadableCanvasMatrix(given, camera);
        // Same place and size.
        EXPECT_NEAR(glm::length(Vector3(drawn[3]) - at), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::length(Vector3(drawn[0])), 0.06f, 1e-5f);
        EXPECT_NEAR(glm::length(Vector3(drawn[1])), 0.06f, 1e-5f);
        // The text's right points right on screen and its up points up.
        const Vector2 origin = OnScreen(camera, at);
        const Vector2 right = OnScreen(camera, at + Vector3(drawn[0]) * 10.0f) - origin;
        const Vector2 up = OnScreen(camera, at + Vector3(drawn[1]) * 10.0f) - origin;
        EXPECT_GT(right.x, 0.0f);
        EXPECT_LT(std::abs(right.y), std::abs(right.x) * 0.35f) << "the line runs slanted";
        EXPECT_GT(up.y, 0.0f);
        const Vector3 givenNormal = glm::normalize(glm::cross(Vector3(given[0]), Vector3(given[1])));
        const Vector3 drawnNormal = glm::normalize(glm::cross(Vector3(drawn[0]), Vector3(drawn[1])));
        if (c.flat) {
            EXPECT_NEAR(std::abs(glm::dot(givenNormal, drawnNormal)), 1.0f, 1e-4f)
                << "a lying label stays on its surface";
        } else {
            const Vector3 toCamera = glm::normalize(camera.position - at);
            EXPECT_GT(std::abs(glm::dot(drawnNormal, toCamera)), 0.9f) << "a standing label faces the camera";
        }
    }
}

TEST(ReadableCanvas, ALabelAlreadyReadableIsDrawnAsGiven) {
    const CameraView camera = GameCamera();
    const Matrix4 given = Canvas({-4.0f, 0.05f, 2.0f}, {90, 0, 0}, 0.06f);
    const Matrix4 drawn = UIRenderer::ReadableCanvasMatrix(given, camera);
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 3; ++row)
            EXPECT_NEAR(drawn[col][row], given[col][row], 1e-5f) << col << "," << row;
}

}  // namespace
#endif
