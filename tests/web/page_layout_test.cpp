/*
 * Checks how a browser page's size, pixel ratio and insets become the screen the game lays itself
 * out on. A table covers the conversion alone, including insets that cannot be used. The fixture
 * then starts the whole game on a page and looks at what the HUD made of that screen, namely its
 * safe panels' anchors and the choice between phone and tablet layout.
 */
#include "web/page_layout.h"

#include <gtest/gtest.h>

#include "content/game_session.h"
#include "level/level_controller.h"
#include "platform/log.h"
#include "platform/ui/rect_transform.h"
#include "support/temp_dir.h"
#include "ui/ui_controller.h"

namespace {

using namespace platform;
using platform::web::PageGeometry;
using platform::web::PageScreen;
using platform::web::SafeInsets;

TEST(PageScreen, IsTheCanvasInDevicePixelsWithTheSafeAreaFromTheBottomLeft) {
    struct Case {
        const char* what;
        // Page sizes and insets are in CSS pixels, the expected values in device pixels. The first
        // inset is the top and the third the bottom; the dpi is 160 times the ratio, so 3 gives
        // 480.
        PageGeometry page;
        SafeInsets insets;
        int width, height;
        float dpi;
        Rect safe;
    };
    // With the notch, the bottom inset of 34 puts the safe area at y = 34 * 3 = 102, and its
    // height is 2532 - 102 - 47 * 3 = 2289. Each axis is judged alone: 60 + 60 is more than a
    // width of 100, so that pair is dropped, while 10 + 10 still trims the height to 80.
    const Case cases[] = {
        {"a phone without a notch", {390, 844, 3}, {}, 1170, 2532, 480, {0, 0, 1170, 2532}},
        {"a notch and a home bar", {390, 844, 3}, {47, 0, 34, 0}, 1170, 2532, 480, {0, 102, 1170, 2289}},
        {"held sideways", {844, 390, 3}, {0, 47, 21, 47}, 2532, 1170, 480, {141, 63, 2250, 1107}},
        {"a fractional ratio rounds", {411.43f, 914.29f, 2.625f}, {}, 1080, 2400, 420, {0, 0, 1080, 2400}},
        {"insets that leave no room", {100, 100, 1}, {80, 60, 80, 60}, 100, 100, 160, {0, 0, 100, 100}},
        {"one side's inset that leaves no room",
         {100, 100, 1},
         {10, 60, 10, 60},
         100,
         100,
         160,
         {0, 10, 100, 80}},
        {"nonsense insets count as none",
         {100, 100, 1},
         {-5, 1.0f / 0.0f, 0.0f / 0.0f, -1},
         100,
         100,
         160,
         {0, 0, 100, 100}},
    };
    for (const Case& c : cases) {
        const PageScreen s = PageScreen::From(c.page, c.insets);
        EXPECT_EQ(s.width, c.width) << c.what;
        EXPECT_EQ(s.height, c.height) << c.what;
        EXPECT_FLOAT_EQ(s.dpi, c.dpi) << c.what;
        EXPECT_EQ(s.safeArea, c.safe) << c.what << ": " << s.safeArea.x << " " << s.safeArea.y << " "
                                      << s.safeArea.width << " " << s.safeArea.height;
    }
}

/// The shipped game started on a page of the given size, as the browser front end starts it: the page's
/// screen goes on between the start and the first frame, which lays the HUD out.
class PageHud : public testing::Test {
protected:
    void Boot(const PageGeometry& page, const SafeInsets& insets) {
        Log::SetEcho(false);
        SessionOptions options;
        options.dataDir = dir.path();
        options.newGame = true;
        options.headless = false;
        std::string error;
        session = GameSession::Start(options, error);
        ASSERT_TRUE(session) << error;
        PageScreen::From(page, insets).Apply();
        // Gives the level at most 600 frames, ten seconds of game time, and stops as soon as there
        // is one.
        for (int i = 0; i < 600 && !LevelController::CurrentLevel(); ++i)
            session->engine().Tick(1.0f / 60.0f);
        ASSERT_NE(UIController::Instance(), nullptr);
    }
    // Declared before the session so that it is destroyed after it: the session's data directory
    // outlives the session.
    testing_support::TempDir dir;
    std::unique_ptr<GameSession> session;
};

TEST_F(PageHud, APhoneWithANotchKeepsTheHudInsideItsSafeArea) {
    Boot({390, 844, 3}, {47, 0, 34, 0});
    EXPECT_FALSE(UIController::IsTablet()) << "a 5.8-inch phone";
    const auto& panels = UIController::Instance()->notchSaveArea.safePanels;
    ASSERT_FALSE(panels.empty());
    // The upper-right anchor follows the safe area's top: (102 + 2289) / 2532 of the height.
    EXPECT_NEAR(panels.front()->anchorMax.y, (102.0f + 2289.0f) / 2532.0f, 1e-5f);
    EXPECT_NEAR(panels.front()->anchorMax.x, 1.0f, 1e-5f);
}

TEST_F(PageHud, ATabletSizedPageGetsTheTabletLayout) {
    // At ratio 2 this is 1640 by 2360 device pixels at 320 dpi, a diagonal of about 2874 pixels or
    // 9 inches.
    Boot({820, 1180, 2}, {});
    EXPECT_TRUE(UIController::IsTablet()) << "820 × 1180 CSS pixels: a 9-inch screen at 1.44 to 1";
}

}  // namespace
