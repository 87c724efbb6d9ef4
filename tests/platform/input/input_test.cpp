/*
 * Drives pointer and key input through a real engine and checks what reaches the UI. The static
 * Input calls only queue events; engine.Tick delivers them, so each test queues a gesture, ticks,
 * then looks at click counts, a journal of callbacks or the key state. The fixture supplies an
 * engine with a temporary data directory, a canvas and one button at the screen centre, and tests
 * add their own widgets to the same canvas.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_factory.h"
#include "support/temp_dir.h"

using namespace platform;

namespace {

// Writes every pointer callback it gets into a shared journal.
class RecordingHandler : public Component,
                         public IPointerDownHandler,
                         public IDragHandler,
                         public IPointerUpHandler {
public:
    // The journal is held by reference, so the test reads the entries straight from its own
    // vector.
    explicit RecordingHandler(std::vector<std::string>& journal) : journal_(journal) {}
    void OnPointerDown(PointerEventData& e) override { Note("down", e); }
    void OnDrag(PointerEventData& e) override { Note("drag", e); }
    void OnPointerUp(PointerEventData& e) override { Note("up", e); }

private:
    // Builds entries such as "Pad down 540,960"; the casts cut off fractions so that positions
    // compare as plain text.
    void Note(const char* what, const PointerEventData& e) {
        journal_.push_back(name() + " " + what + " " + std::to_string(int(e.position.x)) + "," +
                           std::to_string(int(e.position.y)));
    }
    std::vector<std::string>& journal_;
};

class InputDispatch : public ::testing::Test {
protected:
    // The body runs after the default member initialisers, so button already exists when the click
    // counter is attached.
    InputDispatch() : engine(Config()) {
        Log::SetEcho(false);
        button.onClick.Add([this] { ++clicks; });
        engine.Module<Input>();
    }
    EngineConfig Config() {
        EngineConfig config;
        config.dataDir = dir.path();
        return config;
    }
    // Declared before engine because Config() reads its path while engine is being constructed;
    // members are initialised in declaration order.
    testing_support::TempDir dir;
    Engine engine;
    GameObject& canvas = UIFactory::CreateCanvas("Canvas");
    // A 300 × 120 button at the screen centre: x 390..690, y 900..1020.
    Button& button = UIFactory::CreateButton("Claim", canvas.transform(), "", "Claim");
    int clicks = 0;
    std::vector<std::string> journal;
};

}  // namespace

TEST_F(InputDispatch, EventsWaitForTheInputStepAndATapClicks) {
    Input::Tap(540, 960);
    EXPECT_EQ(clicks, 0) << "queued until the frame's input step";
    engine.Tick(0.016f);
    EXPECT_EQ(clicks, 1);
    // The tap's press and release were both handled in that one tick; the last position stays
    // readable afterwards.
    EXPECT_FALSE(Input::pointerHeld());
    EXPECT_EQ(Input::pointerPosition(), Vector2(540, 960));

    Input::Tap(100, 100);  // beside the button
    engine.Tick(0.016f);
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputDispatch, ClickNeedsDownAndUpOnTheSameInteractableButton) {
    struct Case {
        const char* label;
        std::vector<Vector2> path;  // down at the first point, moves, up at the last
        bool interactable;
        int expectedClicks;
    };
    // Of all these points only (540, 500) is off the button, its y being below 900. So the second
    // case loses the click at the release and the third never had a press on the button.
    const Case cases[] = {
        {"moved inside", {{540, 960}, {600, 980}, {650, 1000}}, true, 1},
        {"released beside it", {{540, 960}, {540, 500}}, true, 0},
        {"slid on from outside", {{540, 500}, {540, 960}}, true, 0},
        {"not interactable", {{540, 960}, {540, 960}}, false, 0},
    };
    for (const Case& c : cases) {
        clicks = 0;
        button.interactable = c.interactable;
        Input::PointerDown(c.path.front().x, c.path.front().y);
        // Sends only the points between the first and the last, so a two-point path has no moves
        // and the first case has one, to (600, 980). Comparing i + 1 also keeps the unsigned size
        // from being reduced below zero.
        for (std::size_t i = 1; i + 1 < c.path.size(); ++i) Input::PointerMove(c.path[i].x, c.path[i].y);
        Input::PointerUp(c.path.back().x, c.path.back().y);
        engine.Tick(0.016f);
        EXPECT_EQ(clicks, c.expectedClicks) << c.label;
    }
    // The last case left the button switched off; turning it on again means that only the group
    // can hold back the next click.
    button.interactable = true;
    button.gameObject().AddComponent<CanvasGroup>().interactable = false;
    Input::Tap(540, 960);
    engine.Tick(0.016f);
    EXPECT_EQ(clicks, 0) << "a group that is not interactable switches its buttons off";
}

TEST_F(InputDispatch, PressBelongsToTheHandlerAboveTheHitGraphic) {
    Image& pad = UIFactory::CreateImage("Pad", canvas.transform());
    // Centred on the button, the pad covers x 340..740 and y 760..1160, so it takes the press in
    // the button's place.
    pad.rectTransform()->sizeDelta = {400, 400};
    pad.gameObject().AddComponent<RecordingHandler>(journal);
    Image& knob = UIFactory::CreateImage("Knob", pad.transform());  // no handler: the press bubbles up
    // Covers x 515..565 and y 935..985, so the press at (540, 960) lands on the knob and not
    // directly on the pad.
    knob.rectTransform()->sizeDelta = {50, 50};

    Input::PointerDown(540, 960);
    Input::PointerMove(545, 960);  // within the drag threshold
    // 60 units from the press, which is far enough to start the drag; the 5 unit move before it
    // leaves no entry in the journal.
    Input::PointerMove(600, 960);
    Input::PointerMove(900, 100);  // off the pad: still its drag
    Input::PointerUp(900, 100);    // released elsewhere: still its up
    engine.Tick(0.016f);
    EXPECT_EQ(journal, (std::vector<std::string>{"Pad down 540,960", "Pad drag 600,960", "Pad drag 900,100",
                                                 "Pad up 900,100"}));
    EXPECT_EQ(clicks, 0) << "the button under the release is not clicked";
}

TEST_F(InputDispatch, AHandlerDestroyedDuringAPressIsForgotten) {
    Image& pad = UIFactory::CreateImage("Pad", canvas.transform());
    pad.gameObject().AddComponent<RecordingHandler>(journal);
    Input::PointerDown(540, 960);
    // Delivers the press first, so that the pad already holds the pointer when it is destroyed.
    engine.Tick(0.016f);
    engine.Destroy(pad.gameObject());
    engine.Tick(0.016f);  // released at the end of this frame
    // The press still belongs to an object that is gone; neither this move nor the release may
    // reach it, so the journal keeps its single entry.
    Input::PointerMove(700, 960);
    Input::PointerUp(700, 960);
    engine.Tick(0.016f);
    EXPECT_EQ(journal, (std::vector<std::string>{"Pad down 540,960"}));
}

TEST_F(InputDispatch, SliderFollowsThePointerAlongItsTrack) {
    Slider& slider = UIFactory::CreateSlider("Volume", canvas.transform());  // 600 wide: x 240..840
    slider.GetComponent<RectTransform>()->anchoredPosition = {0, -400};      // y 540..580
    // Starts at a value the expected 0.25 cannot be confused with, which shows that the callback
    // really ran.
    float reported = -1.0f;
    slider.onValueChanged.Add([&](float v) { reported = v; });
    Input::PointerDown(390, 560);
    engine.Tick(0.016f);
    // (390 - 240) / 600 = 0.25 of the way along the track.
    EXPECT_NEAR(slider.value(), 0.25f, 1e-4f);
    EXPECT_NEAR(reported, 0.25f, 1e-4f);
    // The fill is sized by its right anchor, which carries the same fraction as the value.
    EXPECT_NEAR(slider.fillRect->anchorMax.x, 0.25f, 1e-4f);
    // Without the clamp this would give (2000 - 240) / 600, about 2.93.
    Input::PointerMove(2000, 560);
    Input::PointerUp(2000, 560);
    engine.Tick(0.016f);
    EXPECT_FLOAT_EQ(slider.value(), 1.0f) << "clamped at the end of the track";
}

TEST_F(InputDispatch, KeysHaveFrameEdgesAndSteer) {
    Input::KeyDown(KeyCode::W);
    Input::KeyDown(KeyCode::D);
    engine.Tick(0.016f);
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    // W and D together would make (1, 1), about 1.41 long, so the axis is scaled back to length 1.
    EXPECT_NEAR(glm::length(Input::SteeringAxis()), 1.0f, 1e-5f) << "diagonals are not faster";
    EXPECT_GT(Input::SteeringAxis().x, 0.0f);

    // D is still held from the first frame, so the two sideways keys cancel and only W's (0, 1)
    // remains.
    Input::KeyDown(KeyCode::LeftArrow);  // left against right: no sideways steering
    engine.Tick(0.016f);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::W)) << "pressed last frame, not this one";
    EXPECT_EQ(Input::SteeringAxis(), Vector2(0, 1));

    Input::KeyUp(KeyCode::W);
    engine.Tick(0.016f);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_FALSE(Input::GetKey(KeyCode::W));

    Input::ReleaseAll();
    EXPECT_EQ(Input::SteeringAxis(), Vector2(0, 0));
}
