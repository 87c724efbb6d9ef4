/*
 * Drives the static UIController against a fresh engine in each test: page registration, showing
 * and hiding, HUD input, canvas fit, safe area and restart. Showing or hiding a page starts its
 * animation, and the page completes the change by reporting back through OnPageOpened or
 * OnPageClosed; SlowPage leaves that report to the test, so the state in between can be checked.
 * Pages have to be in the controller's list before start-up, which the Pages fixture sees to as
 * its members are built. Start() then runs Initialise() and InitialisePages() in that order.
 */
#include "ui/ui_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "player/floating_joystick.h"
#include "support/temp_dir.h"
#include "ui/game_canvas_builder.h"
#include "ui/ui_game.h"

using namespace platform;

namespace {

// A page whose animations finish only when the test says so, like a tweened pop-up.
class SlowPage : public UIPage {
public:
    // Counts what the controller asked for. The overrides do nothing else, so a show or hide stays
    // unfinished until FinishShow() or FinishHide() is called.
    int initialised = 0, showAnimations = 0, hideAnimations = 0;
    void Initialise() override { ++initialised; }
    void PlayShowAnimation() override { ++showAnimations; }
    void PlayHideAnimation() override { ++hideAnimations; }
    void FinishShow() { UIController::OnPageOpened(this); }
    void FinishHide() { UIController::OnPageClosed(this); }
};
// Pages are looked up by type, so a second page needs a type of its own.
class OtherSlowPage : public SlowPage {};

// Builds a page object under the controller with its own canvas and raycaster, the two parts that
// the tests see switched on and off, and puts it in the controller's list. Call it before Start(),
// or the page misses registration.
template <typename T>
T& AddPage(UIController& controller, const std::string& name) {
    RectTransform& rect = UIFactory::CreateStretched(name, controller.transform());
    rect.gameObject().AddComponent<Canvas>();
    rect.gameObject().AddComponent<GraphicRaycaster>();
    T& page = rect.gameObject().AddComponent<T>();
    controller.pages.push_back(&page);
    return page;
}

class Pages : public ::testing::Test {
protected:
    // The body runs after the members are built, so the event list exists before a handler can
    // write to it. The handlers capture this fixture but sit in static events, which are emptied
    // when the engine is destroyed.
    Pages() : engine(Config()) {
        Log::SetEcho(false);
        UIController::OnPageOpenedEvent.Add(
            [this](UIPage*, std::type_index t) { events.push_back("open " + Name(t)); });
        UIController::OnPageClosedEvent.Add(
            [this](UIPage*, std::type_index t) { events.push_back("close " + Name(t)); });
    }
    // Runs while the engine member is being built, so it may use only members declared before it,
    // which here means the directory.
    EngineConfig Config() {
        EngineConfig config;
        config.dataDir = dir.path();
        return config;
    }
    // Compares exact types, so OtherSlowPage gives "other" although it derives from SlowPage.
    static std::string Name(std::type_index t) {
        if (t == typeid(UIGame)) return "game";
        if (t == typeid(SlowPage)) return "slow";
        if (t == typeid(OtherSlowPage)) return "other";
        return "?";
    }
    // Kept out of the constructor so that a test can first set the screen, reset the pages or hand
    // the HUD an image.
    void Start() {
        controller.Initialise();
        controller.InitialisePages();
    }

    // The order of these members matters: the engine needs the directory's path, the canvas needs
    // the engine, and the pages need the controller. Destruction runs in reverse, so the engine
    // goes before its data directory.
    testing_support::TempDir dir;
    Engine engine;
    UIController& controller = GameCanvasBuilder::Build();
    SlowPage& slow = AddPage<SlowPage>(controller, "Slow");
    OtherSlowPage& other = AddPage<OtherSlowPage>(controller, "Other");
    std::vector<std::string> events;
};

}  // namespace

TEST_F(Pages, InitialisingRegistersEveryPageAndShowsOnlyTheHud) {
    Start();
    EXPECT_EQ(UIController::Instance(), &controller);
    EXPECT_EQ(UIController::GetPage<SlowPage>(), &slow);
    ASSERT_NE(UIController::GamePage(), nullptr);
    EXPECT_EQ(UIController::GetPage<UIGame>(), UIController::GamePage());
    EXPECT_EQ(UIController::MainCanvas(), controller.GetComponent<Canvas>());
    EXPECT_EQ(slow.initialised, 1);
    EXPECT_TRUE(UIController::GamePage()->IsPageDisplayed());
    EXPECT_TRUE(UIController::GamePage()->Canvas()->enabled());
    EXPECT_FALSE(slow.IsPageDisplayed());
    EXPECT_FALSE(slow.Canvas()->enabled());
    // The two slow pages start hidden without raising a close event.
    EXPECT_EQ(events, (std::vector<std::string>{"open game"}));
}

TEST_F(Pages, ShowAndHideFollowThePagesAnimations) {
    Start();
    // Drops the "open game" left by Start(), so the list holds only what this test causes.
    events.clear();
    UIController::ShowPage<SlowPage>();
    UIController::ShowPage<SlowPage>();
    EXPECT_EQ(slow.showAnimations, 1) << "a shown page is not shown again";
    EXPECT_TRUE(slow.IsPageDisplayed());
    EXPECT_TRUE(slow.Canvas()->enabled() && slow.GraphicRaycaster()->enabled());
    slow.FinishShow();

    UIController::SetGameUIInputState(false);  // a window over the HUD takes its input
    int closed = 0;
    UIController::HidePage<SlowPage>([&] { ++closed; });
    EXPECT_EQ(slow.hideAnimations, 1);
    EXPECT_FALSE(slow.GraphicRaycaster()->enabled()) << "no presses while it animates away";
    EXPECT_TRUE(slow.IsPageDisplayed());
    EXPECT_EQ(closed, 0) << "the callback waits for the end of the animation";

    slow.FinishHide();
    EXPECT_FALSE(slow.IsPageDisplayed());
    EXPECT_FALSE(slow.Canvas()->enabled());
    EXPECT_TRUE(UIController::GamePage()->GraphicRaycaster()->enabled()) << "the HUD takes input again";
    EXPECT_EQ(closed, 1);
    // A repeated report raises the close event again, hence the two "close slow" entries below,
    // but the callback was used up by the first.
    slow.FinishHide();
    EXPECT_EQ(closed, 1) << "one-shot";
    EXPECT_EQ(events, (std::vector<std::string>{"open slow", "close slow", "close slow"}));

    UIController::HidePage<SlowPage>([&] { ++closed; });
    EXPECT_EQ(closed, 2) << "hiding a page that is not shown calls back at once";
    EXPECT_EQ(slow.hideAnimations, 1);
}

TEST_F(Pages, OverlappingHidesEachGetTheirOwnCallback) {
    Start();
    UIController::ShowPage<SlowPage>();
    UIController::ShowPage<OtherSlowPage>();
    std::vector<std::string> calls;
    UIController::HidePage<SlowPage>([&] { calls.push_back("slow"); });
    UIController::HidePage<OtherSlowPage>([&] { calls.push_back("other"); });
    // Finished in the opposite order to the requests: a callback must follow its own page, not the
    // latest or the oldest hide.
    other.FinishHide();
    EXPECT_EQ(calls, (std::vector<std::string>{"other"}));
    slow.FinishHide();
    EXPECT_EQ(calls, (std::vector<std::string>{"other", "slow"}));
}

TEST_F(Pages, ResetUnloadsShownPagesWithoutEvents) {
    UIController::ResetPages();  // before start-up: nothing to do
    Start();
    UIController::ShowPage<SlowPage>();
    events.clear();
    // No FinishHide() follows, since a reset takes pages down directly without starting their hide
    // animation.
    UIController::ResetPages();
    EXPECT_FALSE(slow.IsPageDisplayed());
    EXPECT_FALSE(UIController::GamePage()->IsPageDisplayed());
    EXPECT_FALSE(slow.Canvas()->enabled());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(slow.hideAnimations, 0);
}

TEST_F(Pages, HudInputSwitchDecidesWhetherTheStickCanBeTouched) {
    Start();
    FloatingJoystick* stick = UIController::GamePage()->Joystick();
    UIController::SetGameUIInputState(false);
    Input::PointerDown(300, 500);
    engine.Tick(0.016f);
    EXPECT_FALSE(stick->IsJoysticActive());
    // Ends the refused press, so the next PointerDown at the same point is a new touch and only
    // the input switch differs between the two tries.
    Input::PointerUp(300, 500);
    UIController::SetGameUIInputState(true);
    Input::PointerDown(300, 500);
    engine.Tick(0.016f);
    EXPECT_TRUE(stick->IsJoysticActive());
}

TEST(UIControllerTablet, DiagonalAboveSixAndAHalfInchesAndSquarerThanOneSevenIsATablet) {
    // Rows fail on one rule at a time: 1080 x 2160 is large enough but has a ratio of 2.0, and the
    // 6-inch screen has the right shape but is too small. The landscape row, 2560 / 1600 = 1.6,
    // shows that the ratio is long side to short side.
    struct Case {
        const char* label;
        float width, height, diagonalInches;
        bool tablet;
    };
    const Case cases[] = {
        {"7-inch 4:3", 1536, 2048, 7.0f, true},       {"7-inch 2:1 phone", 1080, 2160, 7.0f, false},
        {"6-inch 4:3", 1536, 2048, 6.0f, false},      {"10-inch 16:10 landscape", 2560, 1600, 10.0f, true},
        {"no dpi reported", 1536, 2048, 0.0f, false},
    };
    for (const Case& c : cases) {
        // Works back from the wanted size: 1536 x 2048 has a diagonal of 2560 pixels, so 7 inches
        // needs about 366 dpi. Zero inches gives zero dpi instead of a division by zero, and such
        // a screen must not count as a tablet.
        const float dpi =
            c.diagonalInches > 0 ? std::sqrt(c.width * c.width + c.height * c.height) / c.diagonalInches : 0;
        EXPECT_EQ(UIController::IsTabletScreen(c.width, c.height, dpi), c.tablet) << c.label;
    }
}

TEST_F(Pages, TabletsScaleTheCanvasByHeight) {
    Screen::SetResolution(1536, 2048);
    // 2560 is the pixel diagonal of 1536 x 2048, so this is exactly 7 inches. Both values are set
    // before Start() because no tick follows it to refit the canvas.
    Screen::SetDpi(2560.0f / 7.0f);
    Start();
    EXPECT_TRUE(UIController::IsTablet());
    EXPECT_NEAR(UIController::GetDeviceDiagonalSizeInInches(), 7.0f, 1e-4f);
    EXPECT_FLOAT_EQ(UIController::CanvasScaler()->matchWidthOrHeight, 1.0f);
    EXPECT_NEAR(UIController::MainCanvas()->scaleFactor(), 2048.0f / 1920.0f, 1e-5f);
}

TEST_F(Pages, AWindowWiderThanThePhoneFitsTheHeightAndFollowsResizes) {
    // A desktop monitor: far from a tablet's shape, so only its width tells the fit.
    Screen::SetDpi(96.0f);
    Screen::SetResolution(540, 960);
    Start();
    EXPECT_FLOAT_EQ(UIController::CanvasScaler()->matchWidthOrHeight, 0.0f)
        << "a phone-shaped window fits its width";
    // The dividing shape is 540 / 960 = 0.5625. 1920 x 900 (2.13) and 700 x 960 (0.73) are wider
    // and fit the height; 540 x 1200 (0.45) is narrower and fits the width, as does the exact
    // shape. The expected match flips on every row, so a fit chosen once at start-up would fail.
    struct Case {
        int width, height;
        float match;
    } cases[] = {{1920, 900, 1.0f}, {540, 1200, 0.0f}, {700, 960, 1.0f}, {540, 960, 0.0f}};
    for (const Case& c : cases) {
        Screen::SetResolution(c.width, c.height);
        // The new size is picked up during a tick, not by SetResolution itself.
        engine.Tick(0.016f);
        EXPECT_FLOAT_EQ(UIController::CanvasScaler()->matchWidthOrHeight, c.match)
            << c.width << " x " << c.height;
        // Fitted by height, the reference height is the screen's: nothing of the HUD falls off its bottom.
        if (c.match == 1.0f) {
            EXPECT_NEAR(UIController::MainCanvas()->scaleFactor(), c.height / 1920.0f, 1e-5f);
        }
    }
}

TEST(UIControllerSafeArea, PanelsTopRightFollowsTheSafeArea) {
    testing_support::TempDir dir;
    EngineConfig config;
    config.dataDir = dir.path();
    Engine engine(config);
    GameObject& canvas = UIFactory::CreateCanvas("Canvas");
    RectTransform& panel = UIFactory::CreateStretched("Safe", canvas.transform());

    struct Case {
        const char* label;
        Rect safeArea;
        bool conformX, conformY;
        Vector2 expectedMax;
    };
    // The expected anchor is the safe area's top right corner divided by the 1080 x 1920 screen.
    // In the vertical-only row the right edge, 40 + 1000 = 1040, is ignored because ConformX is
    // off, so x stays 1. In the last row the right edge is -500 + 100 = -400, off the screen, and
    // the whole area is dropped: y stays 1 as well, not 1800 / 1920.
    const Case cases[] = {
        {"notch at the top", {0, 0, 1080, 1800}, true, true, {1, 1800.0f / 1920.0f}},
        {"vertical only", {40, 0, 1000, 1800}, false, true, {1, 1800.0f / 1920.0f}},
        {"horizontal only", {0, 0, 1000, 1800}, true, false, {1000.0f / 1080.0f, 1}},
        {"nonsense safe area", {-500, 0, 100, 1800}, true, true, {1, 1}},
    };
    for (const Case& c : cases) {
        // The row before left the anchor at 0.5, so the panel is stretched again first.
        panel.Stretch();
        // A new fitter for each row remembers no earlier area, so its first Refresh() has to apply
        // this one.
        UIController::NotchSaveArea fitter;
        fitter.safePanels = {&panel};
        fitter.ConformX = c.conformX;
        fitter.ConformY = c.conformY;
        Screen::SetSafeArea(c.safeArea);
        fitter.Refresh();
        EXPECT_EQ(panel.anchorMax, c.expectedMax) << c.label;
        EXPECT_EQ(panel.anchorMin, Vector2(0, 0)) << c.label << ": lower-left anchors stay";

        // A marker that none of the areas would produce: if the second Refresh() applied the
        // unchanged area again, it would be overwritten.
        panel.anchorMax = {0.5f, 0.5f};
        fitter.Refresh();
        EXPECT_EQ(panel.anchorMax, Vector2(0.5f, 0.5f)) << c.label << ": nothing changed, nothing applied";
    }
}

TEST_F(Pages, HudFirstStartAndTutorialText) {
    Image& fade = UIFactory::CreateImage("AfterCutFade", controller.transform());
    // Start() is split here because the fade must be set after Initialise(), when the HUD can be
    // reached, and before InitialisePages(), which makes the first-start choice.
    controller.Initialise();
    UIGame& game = *UIController::GamePage();
    game.AfterCutFadeImage = &fade;
    controller.InitialisePages();
    EXPECT_TRUE(fade.gameObject().activeSelf()) << "the very first start keeps the fade";
    EXPECT_EQ(Prefs::GetInt(UIGame::FIRST_START_ID), 1);
    // The stored flag is now 1, so initialising the same page again stands in for a later launch.
    game.Initialise();
    EXPECT_FALSE(fade.gameObject().activeSelf()) << "later starts hide it";

    game.SetTutorialText("Open Shop!");
    EXPECT_EQ(game.tutorialText->text, "Open Shop!");
    EXPECT_TRUE(game.tutorialText->gameObject().activeInHierarchy());
    game.DisableTutorialText();
    EXPECT_FALSE(game.tutorialText->gameObject().activeInHierarchy());

    EXPECT_FALSE(UIGame::SkipItIsPicked());
    UIGame::SetSkipItPicked();
    EXPECT_TRUE(UIGame::SkipItIsPicked());
}

TEST(UIControllerRestart, DestroyingTheEngineForgetsThePages) {
    testing_support::TempDir dir;
    EngineConfig config;
    config.dataDir = dir.path();
    {
        Engine engine(config);
        UIController& controller = GameCanvasBuilder::Build();
        controller.Initialise();
        controller.InitialisePages();
        // Gives the event a handler, so that finding it empty afterwards means it was cleared.
        UIController::OnPageClosedEvent.Add([](UIPage*, std::type_index) {});
        ASSERT_NE(UIController::GamePage(), nullptr);
    }
    // The first engine went at the end of the block above. No canvas is built on this one, so
    // whatever the checks find would be left over from the first.
    Engine engine(config);
    EXPECT_EQ(UIController::Instance(), nullptr);
    EXPECT_EQ(UIController::GamePage(), nullptr);
    EXPECT_EQ(UIController::GetPage<UIGame>(), nullptr);
    EXPECT_TRUE(UIController::OnPageClosedEvent.Empty());
    EXPECT_TRUE(Canvas::RootCanvasesInDrawOrder().empty());
    EXPECT_TRUE(FloatingJoystick::OnJoystickTouched.Empty());
}
