/*
 * Checks the camera's projection against numbers worked out by hand: world to pixels and viewport,
 * back to the world, rays, and the view-projection matrix. Screen points carry pixels in x and y
 * and the depth along the view direction in z, which is what makes the way back possible. The
 * fixture supplies an engine and one tagged camera, and tests move the camera or the screen size
 * and ask again. The last test covers how the main camera is looked up.
 */
#include "platform/camera/camera.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/screen.h"
#include "support/temp_dir.h"

using namespace platform;

namespace {

// Tangent of half the 60° vertical field of view; times the depth it gives the visible half
// height.
constexpr float TAN30 = 0.57735027f;

// Compares by component with one tolerance; what names the case in a failure message.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// A 60° camera at (0, 0, -10) looking along +Z on the default 1080 × 1920 portrait screen.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        EngineConfig config;
        config.dataDir = dir.path();
        engine = std::make_unique<Engine>(config);
        GameObject& object = engine->CreateGameObject("Main Camera");
        object.SetTag(Camera::MAIN_CAMERA_TAG);
        object.transform().SetPosition({0, 0, -10});
        camera = &object.AddComponent<Camera>();
    }
    void TearDown() override { engine.reset(); }

    testing_support::TempDir dir;
    std::unique_ptr<Engine> engine;
    Camera* camera = nullptr;
};

TEST_F(CameraTest, KnownPointsProjectToPixelsWithTheOriginBottomLeft) {
    const float halfHeight = 10.0f * TAN30;  // visible half height at depth 10
    // The field of view is vertical, so the width follows from the aspect ratio of the portrait
    // screen.
    const float halfWidth = halfHeight * 1080.0f / 1920.0f;
    // For the near-side case, the visible half height at depth 5 is half of halfHeight, so a
    // quarter of halfHeight lies half way up the upper part: 960 + 0.5 * 960 = 1440.
    struct Case {
        const char* what;
        Vector3 world;
        Vector3 screen;
    } cases[] = {
        {"centre", {0, 0, 0}, {540, 960, 10}},
        {"top right corner", {halfWidth, halfHeight, 0}, {1080, 1920, 10}},
        {"bottom left corner", {-halfWidth, -halfHeight, 0}, {0, 0, 10}},
        {"top left corner", {-halfWidth, halfHeight, 0}, {0, 1920, 10}},
        {"right edge, twice as deep", {2 * halfWidth, 0, 10}, {1080, 960, 20}},
        {"on the near side, half way up", {0, halfHeight * 0.25f, -5}, {540, 1440, 5}},
        // Behind the camera: mirrored through the centre, negative depth.
        {"behind, right and up", {halfWidth, halfHeight, -20}, {0, 0, -10}},
    };
    for (const Case& c : cases) {
        ExpectNear(camera->WorldToScreenPoint(c.world), c.screen, 0.05f, c.what);
        // Viewport x and y are the pixels divided by the screen size; z stays the depth in world
        // units.
        ExpectNear(camera->WorldToViewportPoint(c.world),
                   {c.screen.x / 1080.0f, c.screen.y / 1920.0f, c.screen.z}, 1e-4f, c.what);
    }
}

TEST_F(CameraTest, TurnedCameraKeepsXToTheRightOfThePicture) {
    // Yaw +90° turns the camera from +Z to +X; its right is then -Z (left-handed, Y up).
    camera->transform().SetPosition({0, 0, 0});
    camera->transform().SetRotation(quat::Euler(0, 90, 0));
    ExpectNear(camera->WorldToViewportPoint({10, 0, 0}), {0.5f, 0.5f, 10.0f}, 1e-4f, "straight ahead");
    // With right along -Z, a point at z = -1 must fall in the right half.
    EXPECT_GT(camera->WorldToViewportPoint({10, 0, -1}).x, 0.5f);
    // Pitching down 45° puts the ground ahead at the centre.
    camera->transform().SetPosition({0, 10, 0});
    camera->transform().SetRotation(quat::Euler(45, 0, 0));
    // The point is 10 below and 10 ahead, which is straight along the 45° view; the depth is the
    // distance, the square root of 10² + 10².
    ExpectNear(camera->WorldToViewportPoint({0, 0, 10}), {0.5f, 0.5f, std::sqrt(200.0f)}, 1e-3f,
               "looking down");
}

TEST_F(CameraTest, MatricesAgreeWithTheProjection) {
    camera->transform().SetPositionAndRotation({3, 7, -12}, quat::Euler(30, -40, 0));
    camera->nearClipPlane = 0.5f;
    camera->farClipPlane = 200.0f;
    // Taken after the clip planes are set, since the matrix depends on them.
    const Matrix4 viewProjection = camera->viewProjectionMatrix();
    for (const Vector3& p : {Vector3(0, 0, 0), Vector3(-4, 1, 6), Vector3(10, -3, 25)}) {
        const Vector4 clip = viewProjection * Vector4(p, 1.0f);
        const Vector3 viewport = camera->WorldToViewportPoint(p);
        // w is the divisor below and equals the depth, so the point must lie in front of the
        // camera.
        ASSERT_GT(clip.w, 0.0f);
        EXPECT_NEAR(clip.w, viewport.z, 1e-3f);
        // Dividing by w gives -1 to 1 across the picture; this maps it to the viewport's 0 to 1.
        EXPECT_NEAR(0.5f + 0.5f * clip.x / clip.w, viewport.x, 1e-4f);
        EXPECT_NEAR(0.5f + 0.5f * clip.y / clip.w, viewport.y, 1e-4f);
        EXPECT_GE(clip.z / clip.w, -1.0f);
        EXPECT_LE(clip.z / clip.w, 1.0f);
    }
    // Depth -1 at the near plane, +1 at the far plane.
    const Vector3 forward = camera->transform().forward();
    const Vector3 origin = camera->transform().position();
    const Vector4 nearClip = viewProjection * Vector4(origin + forward * 0.5f, 1.0f);
    const Vector4 farClip = viewProjection * Vector4(origin + forward * 200.0f, 1.0f);
    EXPECT_NEAR(nearClip.z / nearClip.w, -1.0f, 1e-4f);
    EXPECT_NEAR(farClip.z / farClip.w, 1.0f, 1e-3f);
}

TEST_F(CameraTest, ScreenPointsGoBackToTheWorld) {
    camera->transform().SetPositionAndRotation({2, 12, -8}, quat::Euler(50, 20, 0));
    for (const Vector3& p : {Vector3(0, 0, 0), Vector3(5, 0, 3), Vector3(-6, 2, 10)}) {
        ExpectNear(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(p)), p, 1e-3f, "round trip");
        // The ray through the pixel passes the point.
        const Vector3 screen = camera->WorldToScreenPoint(p);
        const Ray ray = camera->ScreenPointToRay(screen);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        const Vector3 toPoint = p - ray.origin;
        // With a unit direction, the length of the cross product is the point's distance from the
        // ray's line. It is also zero for a point behind the origin, so the dot product checks the
        // side.
        EXPECT_NEAR(glm::length(glm::cross(ray.direction, toPoint)), 0.0f, 1e-3f);
        EXPECT_GT(glm::dot(ray.direction, toPoint), 0.0f);
    }
    const Ray centre = camera->ScreenPointToRay({540, 960, 0});
    ExpectNear(centre.direction, camera->transform().forward(), 1e-5f, "centre ray");
    ExpectNear(centre.origin,
               camera->transform().position() + camera->transform().forward() * camera->nearClipPlane, 1e-4f,
               "near plane");
}

TEST_F(CameraTest, AspectFollowsTheScreen) {
    // The camera is told nothing; it has to pick up the new size by itself. The half height stays
    // as it was and only the width grows.
    Screen::SetResolution(1920, 1080);
    EXPECT_NEAR(camera->aspect(), 1920.0f / 1080.0f, 1e-6f);
    const float halfHeight = 10.0f * TAN30;
    ExpectNear(camera->WorldToScreenPoint({halfHeight * 1920.0f / 1080.0f, halfHeight, 0}), {1920, 1080, 10},
               0.05f, "landscape corner");
}

TEST_F(CameraTest, PointInTheCameraPlaneStaysFinite) {
    // This point has depth 0, where a plain perspective division would give infinity.
    const Vector3 screen = camera->WorldToScreenPoint({1, 1, -10});
    EXPECT_TRUE(std::isfinite(screen.x) && std::isfinite(screen.y));
    EXPECT_EQ(screen.z, 0.0f);
}

TEST_F(CameraTest, MainIsTheLiveCameraTaggedMainCamera) {
    GameObject& other = engine->CreateGameObject("Other");
    other.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), camera);
    EXPECT_EQ(Camera::allCameras().size(), 2u);
    camera->SetEnabled(false);
    // The other camera is still live but has no tag, so it does not step in.
    EXPECT_EQ(Camera::main(), nullptr);
    camera->SetEnabled(true);
    EXPECT_EQ(Camera::main(), camera);
    engine->Destroy(camera->gameObject());
    // Destroy takes effect at the end of a frame, so the lists are checked after a tick.
    engine->Tick(0.016f);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras().size(), 1u);
}

}  // namespace
