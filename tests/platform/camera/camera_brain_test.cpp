/*
 * Drives a camera brain through engine ticks and checks which virtual camera it picks and where
 * the real camera ends up. The fixture builds an engine with one camera and its brain, and
 * AddVirtual supplies the candidates. Tests change priorities, enabled states or targets and then
 * tick, because the brain's answer is read only after a frame has run. Blend weights are checked
 * on their own first, without an engine.
 */
#include "platform/camera/camera_brain.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/camera/camera.h"
#include "platform/camera/virtual_camera.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "support/temp_dir.h"

using namespace platform;

namespace {

// A real camera with a brain (1 s linear blends) and virtual cameras placed by hand, no targets.
class CameraBrainTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        EngineConfig config;
        config.dataDir = dir.path();
        engine = std::make_unique<Engine>(config);
        GameObject& object = engine->CreateGameObject("Main Camera");
        camera = &object.AddComponent<Camera>();
        brain = &object.AddComponent<CameraBrain>();
        brain->defaultBlend = {CameraBlendStyle::Linear, 1.0f};
        // Switches are kept as (to, from) in the order reported, so a test can check both who went
        // live and who was replaced.
        brain->OnCameraActivated.Add([this](VirtualCamera* to, VirtualCamera* from) {
            activations.push_back({to, from});
        });
    }
    // The engine goes first by hand: activations is declared after it and would otherwise be
    // destroyed while the brain's callback could still write to it.
    void TearDown() override { engine.reset(); }

    VirtualCamera& AddVirtual(const char* name, int priority, Vector3 position, float fov = 60.0f) {
        GameObject& object = engine->CreateGameObject(name);
        object.transform().SetPosition(position);
        VirtualCamera& vc = object.AddComponent<VirtualCamera>();
        vc.priority = priority;
        vc.fieldOfView = fov;
        return vc;
    }
    Vector3 CameraPosition() const { return camera->transform().position(); }

    testing_support::TempDir dir;
    std::unique_ptr<Engine> engine;
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
    std::vector<std::pair<VirtualCamera*, VirtualCamera*>> activations;
};

TEST(CameraBlendDefinition, StylesShapeTheWeight) {
    // Expected weights at a quarter and at half of the blend. With t = 0.25, EaseIn is t² =
    // 0.0625, EaseOut is 1 - 0.75² = 0.4375, HardIn is t³ = 0.015625, HardOut is 1 - 0.75³ =
    // 0.578125, and EaseInOut is 3t² - 2t³ = 0.15625.
    struct Case {
        CameraBlendStyle style;
        float quarter, half;
    } cases[] = {
        {CameraBlendStyle::Linear, 0.25f, 0.5f},       {CameraBlendStyle::EaseInOut, 0.15625f, 0.5f},
        {CameraBlendStyle::EaseIn, 0.0625f, 0.25f},    {CameraBlendStyle::EaseOut, 0.4375f, 0.75f},
        {CameraBlendStyle::HardIn, 0.015625f, 0.125f}, {CameraBlendStyle::HardOut, 0.578125f, 0.875f},
        {CameraBlendStyle::Cut, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        // Evaluate takes seconds, not a fraction. With a length of 2 s, 0.5 s is a quarter of the
        // way, so an Evaluate that ignored the length would fail.
        const CameraBlendDefinition blend{c.style, 2.0f};
        EXPECT_NEAR(blend.Evaluate(0.5f), c.quarter, 1e-6f) << static_cast<int>(c.style);
        EXPECT_NEAR(blend.Evaluate(1.0f), c.half, 1e-6f) << static_cast<int>(c.style);
        EXPECT_EQ(blend.Evaluate(2.0f), 1.0f);
        EXPECT_EQ(blend.Evaluate(5.0f), 1.0f);
    }
    // A zero length gives full weight at once instead of dividing zero by zero.
    EXPECT_EQ((CameraBlendDefinition{CameraBlendStyle::Linear, 0.0f}.Evaluate(0.0f)), 1.0f);
}

TEST_F(CameraBrainTest, CutsToTheHighestPriorityFirstThenBlendsOnChange) {
    VirtualCamera& low = AddVirtual("Low", 5, {0, 0, 0}, 40.0f);
    VirtualCamera& high = AddVirtual("High", 10, {10, 0, 0}, 60.0f);
    // Nothing was live before, so the first pick cuts straight to x = 10 and reports a null from.
    engine->Tick(0.1f);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &high);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(CameraPosition(), Vector3(10, 0, 0));
    ASSERT_EQ(activations.size(), 1u);
    EXPECT_EQ(activations[0], std::make_pair(&high, static_cast<VirtualCamera*>(nullptr)));

    low.priority = 20;
    // The tick that notices the new priority also advances the blend by its own 0.25 s: x = 10 +
    // (0 - 10) * 0.25 = 7.5 and the field of view is 60 + (40 - 60) * 0.25 = 55.
    engine->Tick(0.25f);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &low);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_NEAR(CameraPosition().x, 7.5f, 1e-4f);
    EXPECT_NEAR(camera->fieldOfView, 55.0f, 1e-4f);
    engine->Tick(0.25f);
    EXPECT_NEAR(CameraPosition().x, 5.0f, 1e-4f);
    engine->Tick(0.5f);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_NEAR(CameraPosition().x, 0.0f, 1e-5f);
    EXPECT_NEAR(camera->fieldOfView, 40.0f, 1e-5f);
    // The frames spent blending add no entries; only the change of camera does.
    ASSERT_EQ(activations.size(), 2u);
    EXPECT_EQ(activations[1], std::make_pair(&low, &high));
}

TEST_F(CameraBrainTest, TiesGoToTheCameraThatBecameLiveLast) {
    VirtualCamera& first = AddVirtual("First", 10, {0, 0, 0});
    VirtualCamera& second = AddVirtual("Second", 10, {1, 0, 0});
    engine->Tick(0.1f);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &second);
    // Switching off and on makes First the latest to go live, which wins the tie although it was
    // created earlier.
    first.SetEnabled(false);
    first.SetEnabled(true);
    engine->Tick(0.1f);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &first);
}

TEST_F(CameraBrainTest, InterruptedBlendStartsFromWhereTheCameraIs) {
    VirtualCamera& a = AddVirtual("A", 10, {0, 0, 0});
    VirtualCamera& b = AddVirtual("B", 5, {10, 0, 0});
    engine->Tick(0.1f);
    b.priority = 20;
    engine->Tick(0.5f);  // half way to B: x = 5
    ASSERT_NEAR(CameraPosition().x, 5.0f, 1e-4f);
    a.priority = 30;  // back to A, from x = 5 over a full second
    // Half of the way from 5 to 0 is 2.5. Had the new blend started from B at x = 10, the result
    // would be 5.
    engine->Tick(0.5f);
    EXPECT_NEAR(CameraPosition().x, 2.5f, 1e-4f);
}

TEST_F(CameraBrainTest, DisabledBrainLeavesTheCameraAndCutsWhenEnabledAgain) {
    AddVirtual("A", 10, {0, 0, 0});
    VirtualCamera& b = AddVirtual("B", 5, {10, 0, 0});
    engine->Tick(0.1f);
    brain->SetEnabled(false);
    b.priority = 20;
    engine->Tick(0.1f);
    EXPECT_EQ(CameraPosition(), Vector3(0, 0, 0));
    brain->SetEnabled(true);
    // A blend would have stood at x = 1 after 0.1 s; landing on 10 shows that no blend is made
    // from the pose before the pause.
    engine->Tick(0.1f);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(CameraPosition(), Vector3(10, 0, 0));
}

TEST_F(CameraBrainTest, DisabledOrDestroyedVirtualCamerasDropOut) {
    VirtualCamera& a = AddVirtual("A", 10, {0, 0, 0});
    VirtualCamera& b = AddVirtual("B", 20, {10, 0, 0});
    // Cuts let one tick settle the position, so no blend hides which camera was picked.
    brain->defaultBlend.style = CameraBlendStyle::Cut;
    engine->Tick(0.1f);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &b);
    b.SetEnabled(false);
    engine->Tick(0.1f);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &a);
    EXPECT_EQ(CameraPosition(), Vector3(0, 0, 0));
    engine->Destroy(a.gameObject());
    engine->Tick(0.1f);
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
    EXPECT_EQ(CameraPosition(), Vector3(0, 0, 0));  // nothing left: the camera stays put
}

TEST_F(CameraBrainTest, VirtualCameraFollowsAndLooksAtItsTargets) {
    GameObject& player = engine->CreateGameObject("Player");
    player.transform().SetPosition({4, 0, 6});
    VirtualCamera& vc = AddVirtual("Follow", 10, {0, 0, 0});
    vc.followOffset = {0, 10, -10};
    vc.SetFollow(&player.transform());
    vc.SetLookAt(&player.transform());
    // The pose is target plus offset: (4, 0, 6) + (0, 10, -10) = (4, 10, -4). Looking at the
    // target then means facing along the negated offset.
    engine->Tick(0.1f);
    EXPECT_EQ(CameraPosition(), Vector3(4, 10, -4));
    const Vector3 forward = camera->transform().forward();
    EXPECT_NEAR(glm::dot(forward, Normalized(Vector3(0, -10, 10))), 1.0f, 1e-5f);
    // The virtual camera's own transform carries the pose, for those that read its forward vector.
    EXPECT_EQ(vc.transform().position(), Vector3(4, 10, -4));

    player.transform().SetPosition({-2, 0, 1});
    engine->Tick(0.1f);
    EXPECT_EQ(CameraPosition(), Vector3(-2, 10, -9));

    // The target goes away: the references clear themselves and the camera keeps its last pose.
    engine->Destroy(player);
    engine->Tick(0.1f);
    EXPECT_EQ(vc.Follow(), nullptr);
    EXPECT_EQ(vc.LookAt(), nullptr);
    // A second tick runs with both references already null, to show that the pose is held and not
    // reset.
    engine->Tick(0.1f);
    EXPECT_EQ(CameraPosition(), Vector3(-2, 10, -9));
}

TEST_F(CameraBrainTest, RetargetingStopsWatchingTheOldTarget) {
    GameObject& oldTarget = engine->CreateGameObject("Old");
    GameObject& newTarget = engine->CreateGameObject("New");
    newTarget.transform().SetPosition({1, 2, 3});
    VirtualCamera& vc = AddVirtual("VC", 10, {0, 0, 0});
    vc.SetFollow(&oldTarget.transform());
    vc.SetFollow(&newTarget.transform());
    // Had the first SetFollow left its watch in place, the end of the old target could clear the
    // reference to the new one.
    engine->Destroy(oldTarget);
    engine->Tick(0.1f);
    EXPECT_EQ(vc.Follow(), &newTarget.transform());
    // And a camera released before its target leaves nothing behind on the target.
    engine->Destroy(vc.gameObject());
    // Destroy only marks the object; this tick releases the camera, so that the target really goes
    // after it.
    engine->Tick(0.1f);
    engine->Destroy(newTarget);
    engine->Tick(0.1f);
    EXPECT_TRUE(VirtualCamera::AllLive().empty());
}

}  // namespace
