/*
 * Takes a running game through a tab being hidden and shown again. Hiding must pause the
 * components, start a save, lift the finger and stop the frames; showing must resume the frames
 * without bringing the old touch back. The loop, the touch input and the engine are the real ones,
 * and a probe component records what the game is told.
 */
#include "web/page_loop.h"

#include <gtest/gtest.h>

#include "core/save/save_controller.h"
#include "platform/component.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/input/input.h"
#include "platform/time.h"
#include "support/shipped_level_fixture.h"
#include "web/touch_input.h"

namespace {

using namespace platform;
using platform::web::PageLoop;
using platform::web::TouchInput;

/// Records the pause notifications the game's components get.
class PauseProbe : public Component {
public:
    // Keeps the notifications in order, so a repeated one would show up as an extra entry.
    void OnApplicationPause(bool paused) override { heard.push_back(paused); }
    std::vector<bool> heard;
};

class PageLoopTest : public testing_support::ShippedLevelFixture {};

TEST_F(PageLoopTest, AHiddenTabPausesTheGameWritesItsSaveAndLetsGoOfTheFinger) {
    Engine& engine = session->engine();
    PauseProbe& probe = engine.CreateGameObject("probe").AddComponent<PauseProbe>();
    TouchInput touch;
    touch.SetGeometrySource([] { return web::PageGeometry{390, 844, 3}; });
    PageLoop loop(engine, touch);
    int changes = 0;
    Files::SetChangeListener([&](const std::string&) { ++changes; });
    ASSERT_TRUE(loop.Step(1.0f / 60.0f));
    touch.TouchStart(1, 195, 700);
    loop.Step(1.0f / 60.0f);
    ASSERT_TRUE(Input::pointerHeld());

    // Both counters are read right before hiding, so the differences below come from hiding alone.
    const int writes = Velmora::SaveController::WritesStarted();
    const int frames = Time::frameCount();
    loop.SetHidden(true);
    EXPECT_EQ(Velmora::SaveController::WritesStarted(), writes + 1) << "the save is written on hiding";
    // Hiding starts the write but need not finish it, so the change count is read after the wait.
    Velmora::SaveController::WaitForWrites();
    EXPECT_GT(changes, 0) << "and the page hears of the change, to copy it to storage";
    EXPECT_FALSE(loop.Step(1.0f / 60.0f));
    EXPECT_EQ(Time::frameCount(), frames) << "a hidden tab does not tick";
    EXPECT_FALSE(touch.pressed());
    EXPECT_FALSE(touch.TouchStart(2, 100, 100)) << "nothing goes down while hidden";
    loop.SetHidden(true);  // said twice: heard once

    loop.SetHidden(false);
    EXPECT_TRUE(loop.Step(1.0f / 60.0f));
    EXPECT_FALSE(Input::pointerHeld()) << "the finger held into the pause does not steer on";
    EXPECT_EQ(probe.heard, (std::vector<bool>{true, false}));
    // The listener holds a reference to this case's local counter and must be gone before the
    // counter is.
    Files::SetChangeListener(nullptr);
}

}  // namespace
