/*
 * Checks how browser touches and mouse events become the single pointer the game reads. One group
 * tests the coordinate conversion alone, the other sends events and lets frames pass. The touch
 * object takes a press at once, but the game's pointer follows at the next frame's input step, so
 * a frame has to run before Input is read. One source holds the pointer at a time, and others are
 * refused until it lets go or is blocked.
 */
#include "web/touch_input.h"

#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "support/engine_fixture.h"

namespace {

using namespace platform;
using platform::web::PageGeometry;
using platform::web::TouchInput;

constexpr PageGeometry PHONE{390.0f, 844.0f, 3.0f};

TEST(TouchInputGeometry, CssPixelsFromTheTopLeftBecomeDevicePixelsFromTheBottomLeft) {
    struct Case {
        PageGeometry page;
        float x, y, sx, sy;
    };
    // The y axis is flipped in CSS pixels and then scaled: 44 from the top of an 844-pixel page
    // gives (844 - 44) * 3 = 2400, and x = 100.5 gives 301.5.
    const Case cases[] = {
        {PHONE, 0, 0, 0, 2532},           {PHONE, 390, 844, 1170, 0},       {PHONE, 100.5f, 44, 301.5f, 2400},
        {{390, 844, 1}, 10, 10, 10, 834}, {{390, 844, 0}, 10, 10, 10, 834},  // no ratio reported: 1
    };
    for (const Case& c : cases) {
        // Starts from -1, which no case expects, so an output left unwritten fails the check.
        float sx = -1, sy = -1;
        TouchInput::ToScreen(c.page, c.x, c.y, sx, sy);
        EXPECT_FLOAT_EQ(sx, c.sx) << c.x << "," << c.y << " at ratio " << c.page.pixelRatio;
        EXPECT_FLOAT_EQ(sy, c.sy) << c.x << "," << c.y << " at ratio " << c.page.pixelRatio;
    }
}

class TouchInputTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine().Module<Input>();
        touch.SetGeometrySource([] { return PHONE; });
    }
    /// The finger as the game sees it after the next frame's input step.
    Vector2 Finger() {
        Frames(1);
        return Input::pointerPosition();
    }
    TouchInput touch;
};

TEST_F(TouchInputTest, TheFirstTouchIsTheFingerAndASecondOneIsIgnored) {
    EXPECT_TRUE(touch.TouchStart(7, 100, 200));
    EXPECT_FALSE(touch.TouchStart(8, 300, 300)) << "a second finger does not take over";
    // 100 * 3 = 300 across and 644 * 3 = 1932 up; the same point is expected again after the
    // ignored touch has moved and lifted.
    EXPECT_EQ(Finger(), Vector2(300, (844 - 200) * 3));
    EXPECT_TRUE(Input::pointerHeld());

    touch.TouchMove(8, 10, 10);  // the ignored touch moves and lifts: nothing happens
    touch.TouchEnd(8, 10, 10, false);
    EXPECT_EQ(Finger(), Vector2(300, 1932));
    EXPECT_TRUE(Input::pointerHeld());

    touch.TouchMove(7, 120, 190);
    EXPECT_EQ(Finger(), Vector2(360, 1962));
    touch.TouchEnd(7, 120, 190, false);
    Frames(1);
    EXPECT_FALSE(Input::pointerHeld());
    EXPECT_FALSE(touch.pressed());

    // Touch 8 was refused earlier, and that refusal does not stick to its id.
    EXPECT_TRUE(touch.TouchStart(8, 50, 50)) << "once the finger is up, the next touch is the finger";
}

TEST_F(TouchInputTest, TheMouseIsTheFingerWhileNoTouchIsDown) {
    touch.MouseDown(2, 10, 10);  // not the left button
    EXPECT_FALSE(touch.pressed());
    touch.MouseDown(0, 10, 10);
    EXPECT_TRUE(touch.pressed());
    EXPECT_FALSE(touch.TouchStart(1, 200, 200)) << "a touch while the mouse holds the finger is ignored";
    touch.MouseMove(20, 30);
    EXPECT_EQ(Finger(), Vector2(60, (844 - 30) * 3));
    touch.MouseUp(0, 20, 30);
    Frames(1);
    EXPECT_FALSE(Input::pointerHeld());

    EXPECT_TRUE(touch.TouchStart(1, 200, 200));
    // Touch 1 holds the pointer, so this press and the move after it change nothing, and the
    // finger stays at 600, 1932.
    touch.MouseDown(0, 5, 5);
    touch.MouseMove(6, 6);
    EXPECT_EQ(Finger(), Vector2(600, (844 - 200) * 3)) << "the mouse does not steer over a touch";
}

TEST_F(TouchInputTest, ACancelledTouchOrABlockLetsGoAndBlockedPressesAreDropped) {
    touch.TouchStart(1, 100, 100);
    Frames(1);
    // The last argument marks the touch as cancelled by the browser, which lets go just as a
    // normal lift does.
    touch.TouchEnd(1, 100, 100, true);
    Frames(1);
    EXPECT_FALSE(Input::pointerHeld());

    touch.TouchStart(2, 100, 100);
    Frames(1);
    touch.SetBlocked(true);
    Frames(1);
    EXPECT_FALSE(Input::pointerHeld()) << "blocking lifts the finger";
    EXPECT_FALSE(touch.TouchStart(3, 100, 100));
    touch.MouseDown(0, 100, 100);
    Frames(1);
    EXPECT_FALSE(Input::pointerHeld()) << "nothing goes down while blocked";
    // Touch 2 never ended, yet touch 4 is taken: blocking has made the input forget the finger it
    // held, and unblocking does not bring it back.
    touch.SetBlocked(false);
    EXPECT_TRUE(touch.TouchStart(4, 100, 100));
}

TEST_F(TouchInputTest, AnyTouchOrClickCountsAsTheGestureThatAllowsSound) {
    EXPECT_FALSE(touch.TakeFirstGesture());
    touch.SetBlocked(true);
    touch.TouchStart(1, 10, 10);  // even one the game does not take
    // Reading the gesture also clears it, so the second read is false until another press, here
    // the mouse's, sets it again.
    EXPECT_TRUE(touch.TakeFirstGesture());
    EXPECT_FALSE(touch.TakeFirstGesture());
    touch.SetBlocked(false);
    touch.MouseDown(0, 10, 10);
    EXPECT_TRUE(touch.TakeFirstGesture());
}

}  // namespace
