#ifdef TOYSHOP_DESKTOP_TESTS
// The window's input path without a window: GLFW's codes and window coordinates go into the InputBridge
// exactly as its callbacks pass them, and the real game (a new game of the first level) answers.
#include "desktop/input_bridge.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>
#include <memory>
#include <string>

#include "content/game_session.h"
#include "desktop/desktop_loop.h"
#include "level/level_controller.h"
#include "level/nav_mesh_controller.h"
#include "platform/camera/camera.h"
#include "platform/component.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/screen.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "platform/ui/rect_transform.h"
#include "player/floating_joystick.h"
#include "player/player_behavior.h"
#include "support/temp_dir.h"
#include "ui/ui_controller.h"
#include "ui/ui_game.h"

namespace {

using namespace platform;
using platform::desktop::DesktopLoop;
using platform::desktop::InputBridge;
using platform::desktop::WindowGeometry;

constexpr float FRAME = 1.0f / 60.0f;
constexpr int WINDOW_W = 540, WINDOW_H = 960;

/// Records the pause notifications the game's components get.
class PauseProbe : public Component {
public:
    void OnApplicationPause(bool paused) override { heard.push_back(paused); }
    std::vector<bool> heard;
};

/// A new game in a 540 × 960 window, driven frame by frame through the window's loop.
class WindowInput : public testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        SessionOptions options;
        options.dataDir = dir.path();
        options.newGame = true;
        std::string error;
        session = GameSession::Start(options, error);
        ASSERT_TRUE(session) << error;
        Screen::SetResolution(WINDOW_W, WINDOW_H);
        bridge.SetGeometrySource([] { return WindowGeometry{WINDOW_W, WINDOW_H, WINDOW_W, WINDOW_H}; });
        loop = std::make_unique<DesktopLoop>(session->engine(), bridge);
        for (int i = 0; i < 900 && !(LevelController::CurrentLevel() &&
                                     Velmora::LevelSystem::NavMeshController::IsNavMeshCalculated() &&
                                     PlayerBehavior::GetBehavior() && PlayerBehavior::GetBehavior()->agent &&
                                     PlayerBehavior::GetBehavior()->agent->isOnNavMesh());
             ++i)
            Frames(1);
        player = PlayerBehavior::GetBehavior();
        ASSERT_NE(player, nullptr) << "the game never created the player";
        ASSERT_TRUE(player->agent && player->agent->isOnNavMesh())
            << "the player never stood on the walkable floor";
        stick = UIController::GamePage() ? UIController::GamePage()->Joystick() : nullptr;
        ASSERT_NE(stick, nullptr);
        // The loading screen fades out over the shop and takes the presses until it is gone.
        auto loading = [&] {
            const GameObject* screen = session->engine().Find("LoadingScreen");
            return screen && screen->activeInHierarchy();
        };
        for (int i = 0; i < 600 && loading(); ++i) Frames(1);
        ASSERT_FALSE(loading()) << "the loading screen never went away";
        Frames(30);  // the camera settles behind the player
    }
    void TearDown() override {
        loop.reset();
        session.reset();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) loop->Step(FRAME, false);
    }
    Vector3 PlayerPosition() const { return player->transform().position(); }
    /// Where a world point shows in the window, origin bottom-left, with the camera where it is now.
    static Vector2 OnScreen(const Vector3& world) {
        const Vector3 p = Camera::main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    /// The player's walk over `frames` as the window showed it when the walk began.
    template <typename Drive>
    Vector2 ScreenWalk(int frames, Drive drive) {
        const Vector3 before = PlayerPosition();
        drive();
        Frames(frames);
        const Vector3 after = PlayerPosition();
        return OnScreen(after) - OnScreen(before);
    }
    static float DegreesBetween(Vector2 a, Vector2 b) {
        const float la = glm::length(a), lb = glm::length(b);
        if (la < 1e-4f || lb < 1e-4f) return 180.0f;
        return std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)) * 57.2958f;
    }
    /// Window coordinates (y down) of a screen point (y up).
    static Vector2 WindowPoint(Vector2 screen) { return {screen.x, WINDOW_H - screen.y}; }

    testing_support::TempDir dir;
    std::unique_ptr<GameSession> session;
    InputBridge bridge;
    std::unique_ptr<DesktopLoop> loop;
    PlayerBehavior* player = nullptr;
    FloatingJoystick* stick = nullptr;
};

TEST(InputBridgeMapping, WindowCoordinatesBecomeScreenPixelsFromTheBottomLeft) {
    struct Case {
        WindowGeometry geometry;
        Vector2 window, screen;
    };
    const Case cases[] = {
        {{540, 960, 540, 960}, {0, 0}, {0, 960}},          // top-left corner of the window
        {{540, 960, 540, 960}, {100, 900}, {100, 60}},     // near the bottom
        {{540, 960, 1080, 1920}, {100, 900}, {200, 120}},  // HiDPI: framebuffer pixels, twice the units
        {{0, 0, 0, 0}, {5, 5}, {5, -5}},                   // a window with no size yet does not divide by 0
    };
    for (const Case& c : cases) {
        float x = 0, y = 0;
        InputBridge::ToScreen(c.geometry, c.window.x, c.window.y, x, y);
        EXPECT_FLOAT_EQ(x, c.screen.x) << c.window.x << "," << c.window.y;
        EXPECT_FLOAT_EQ(y, c.screen.y) << c.window.x << "," << c.window.y;
    }
}

TEST_F(WindowInput, APressDragAndReleaseOpensTheStickUnderTheCursorAndWalksThePlayerTheWayTheDragPoints) {
    struct Case {
        const char* name;
        Vector2 drag;  // on screen, y up
    };
    const Case cases[] = {
        {"right", {60, 0}}, {"up", {0, 60}}, {"left", {-60, 0}}, {"down", {0, -60}}, {"up-right", {42, 42}}};
    const Vector2 rest = stick->background()->GetScreenPosition();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector2 press{WINDOW_W * 0.5f, 260.0f};
        const Vector2 at = WindowPoint(press), to = WindowPoint(press + c.drag);
        bridge.OnMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, at.x, at.y);
        Frames(1);
        EXPECT_TRUE(stick->IsJoysticActive());
        const Vector2 ring = stick->background()->GetScreenPosition();
        EXPECT_NEAR(ring.x, press.x, 1.0f);
        EXPECT_NEAR(ring.y, press.y, 1.0f);
        // The drag arrives in a few cursor moves, as a hand gives it.
        for (int step = 1; step <= 3; ++step) {
            const Vector2 p = at + (to - at) * (static_cast<float>(step) / 3.0f);
            bridge.OnCursorMoved(p.x, p.y);
            Frames(1);
        }
        const Vector2 walked = ScreenWalk(30, [] {});
        EXPECT_GT(glm::length(walked), 10.0f) << "the player hardly moved on screen";
        EXPECT_LT(DegreesBetween(walked, c.drag), 30.0f) << "walked " << walked.x << "," << walked.y;

        bridge.OnMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, to.x, to.y);
        Frames(10);  // the agent slows down
        EXPECT_FALSE(stick->IsJoysticActive());
        const Vector3 stopped = PlayerPosition();
        Frames(20);
        EXPECT_LT(Distance(PlayerPosition(), stopped), 0.05f) << "the player walks on after the release";
        const Vector2 back = stick->background()->GetScreenPosition();
        EXPECT_NEAR(back.x, rest.x, 1.0f);
        EXPECT_NEAR(back.y, rest.y, 1.0f);
    }
}

TEST_F(WindowInput, WasdAndArrowKeysSteerLikeTheStickAndStopOnRelease) {
    struct Case {
        int key;
        Vector2 direction;  // on screen, y up
    };
    const Case cases[] = {{GLFW_KEY_D, {1, 0}},     {GLFW_KEY_W, {0, 1}},     {GLFW_KEY_A, {-1, 0}},
                          {GLFW_KEY_S, {0, -1}},    {GLFW_KEY_RIGHT, {1, 0}}, {GLFW_KEY_UP, {0, 1}},
                          {GLFW_KEY_LEFT, {-1, 0}}, {GLFW_KEY_DOWN, {0, -1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const Vector2 walked = ScreenWalk(30, [&] { bridge.OnKey(c.key, GLFW_PRESS); });
        EXPECT_GT(glm::length(walked), 10.0f) << "the player hardly moved on screen";
        EXPECT_LT(DegreesBetween(walked, c.direction), 30.0f) << "walked " << walked.x << "," << walked.y;
        bridge.OnKey(c.key, GLFW_REPEAT);  // held keys repeat; that is no second press
        bridge.OnKey(c.key, GLFW_RELEASE);
        Frames(10);
        const Vector3 stopped = PlayerPosition();
        Frames(20);
        EXPECT_LT(Distance(PlayerPosition(), stopped), 0.05f) << "the player walks on after the key is up";
    }
    // Two keys at once walk the diagonal.
    const Vector2 walked = ScreenWalk(30, [&] {
        bridge.OnKey(GLFW_KEY_W, GLFW_PRESS);
        bridge.OnKey(GLFW_KEY_RIGHT, GLFW_PRESS);
    });
    EXPECT_LT(DegreesBetween(walked, {1, 1}), 30.0f) << "walked " << walked.x << "," << walked.y;
}

TEST_F(WindowInput, EscPausesTheGameAndDropsWhatIsHeldAndEscAgainPlaysOn) {
    PauseProbe& probe = session->engine().CreateGameObject("PauseProbe").AddComponent<PauseProbe>();
    Frames(1);
    bridge.OnKey(GLFW_KEY_W, GLFW_PRESS);  // walking when Esc comes
    Frames(5);
    bridge.OnKey(GLFW_KEY_ESCAPE, GLFW_PRESS);
    bridge.OnKey(GLFW_KEY_ESCAPE, GLFW_RELEASE);
    EXPECT_FALSE(loop->Step(FRAME, false)) << "the paused game ticked";
    EXPECT_TRUE(loop->paused());
    ASSERT_EQ(probe.heard, std::vector<bool>{true});

    const float time = Time::time();
    const Vector3 where = PlayerPosition();
    // Whatever is pressed on the pause card does nothing, then or later.
    const Vector2 at = WindowPoint({WINDOW_W * 0.5f, 260.0f});
    bridge.OnMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, at.x, at.y);
    bridge.OnCursorMoved(at.x + 60, at.y);
    bridge.OnKey(GLFW_KEY_D, GLFW_PRESS);
    Frames(60);
    EXPECT_FLOAT_EQ(Time::time(), time);
    EXPECT_EQ(PlayerPosition(), where);
    EXPECT_EQ(probe.heard.size(), 1u) << "pause told more than once";

    bridge.OnKey(GLFW_KEY_ESCAPE, GLFW_PRESS);
    EXPECT_TRUE(loop->Step(FRAME, false));
    EXPECT_FALSE(loop->paused());
    EXPECT_EQ(probe.heard, (std::vector<bool>{true, false}));
    EXPECT_GT(Time::time(), time);
    bridge.OnMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, at.x + 60, at.y);
    bridge.OnKey(GLFW_KEY_D, GLFW_RELEASE);
    bridge.OnKey(GLFW_KEY_W, GLFW_RELEASE);
    Frames(10);
    const Vector3 resumed = PlayerPosition();
    Frames(30);
    EXPECT_LT(Distance(PlayerPosition(), resumed), 0.05f)
        << "a key or finger from before the pause steers on";
    EXPECT_FALSE(stick->IsJoysticActive());
}

TEST_F(WindowInput, AnIconifiedWindowPausesOnceAndFocusLossLetsGoOfTheStick) {
    PauseProbe& probe = session->engine().CreateGameObject("PauseProbe").AddComponent<PauseProbe>();
    Frames(1);
    EXPECT_FALSE(loop->Step(FRAME, true));
    bridge.OnKey(GLFW_KEY_ESCAPE, GLFW_PRESS);  // Esc while iconified pauses for later, no second notice
    EXPECT_FALSE(loop->Step(FRAME, true));
    EXPECT_FALSE(loop->Step(FRAME, false)) << "restored, but paused by Esc";
    bridge.OnKey(GLFW_KEY_ESCAPE, GLFW_PRESS);
    EXPECT_TRUE(loop->Step(FRAME, false));
    EXPECT_EQ(probe.heard, (std::vector<bool>{true, false}));

    const Vector2 at = WindowPoint({WINDOW_W * 0.5f, 260.0f});
    bridge.OnMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, at.x, at.y);
    bridge.OnCursorMoved(at.x + 60, at.y);
    Frames(3);
    ASSERT_TRUE(stick->IsJoysticActive());
    bridge.OnFocusChanged(false);
    Frames(10);
    EXPECT_FALSE(stick->IsJoysticActive());
    EXPECT_FALSE(bridge.pressed());
    const Vector3 stopped = PlayerPosition();
    bridge.OnCursorMoved(at.x + 120, at.y);  // the button came up outside the window: no release arrives
    Frames(20);
    EXPECT_LT(Distance(PlayerPosition(), stopped), 0.05f);
}

TEST_F(WindowInput, PressesOnAToolWindowStayWithIt) {
    ImGuiContext* context = ImGui::CreateContext();
    ImGui::GetIO().WantCaptureMouse = true;  // the cursor is over the overlay or the ad card
    const Vector2 at = WindowPoint({WINDOW_W * 0.5f, 260.0f});
    bridge.OnMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, at.x, at.y);
    bridge.OnCursorMoved(at.x + 60, at.y);
    Frames(3);
    EXPECT_FALSE(stick->IsJoysticActive());
    EXPECT_FALSE(bridge.pressed());
    bridge.OnMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, at.x + 60, at.y);
    ImGui::DestroyContext(context);
    // Right and middle buttons are no finger.
    bridge.OnMouseButton(GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS, at.x, at.y);
    Frames(2);
    EXPECT_FALSE(stick->IsJoysticActive());
}

}  // namespace
#endif
