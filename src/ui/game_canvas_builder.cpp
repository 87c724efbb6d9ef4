#include "ui/game_canvas_builder.h"

#include "ui/ad_break_panel.h"
#include "ui/collect_all_offers.h"
#include "ui/office_panel.h"
#include "ui/player_progress_controller.h"
#include "ui/save_problem_notice.h"
#include "ui/welcome_back_panel.h"

#include "platform/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "player/floating_joystick.h"
#include "ui/ui_controller.h"
#include "ui/ui_game.h"

using namespace platform;

namespace {

constexpr float RING_SIZE = 360.0f;
constexpr float KNOB_SIZE = 160.0f;
// The ring rests low in the middle, under the thumb of the hand holding the phone.
constexpr Vector2 RING_REST{0.0f, 420.0f};

// Makes the full-page press area, a ring inside it with the knob and the hint hand as its
// children, and then the stick that drives them. Because both hang under the ring, they move with
// it.
FloatingJoystick& BuildJoystick(Transform& page) {
    // The stick's own rectangle is the whole page: a finger anywhere the other HUD parts do not
    // cover steers. It is the first child, so everything built after it is on top of it.
    Image& area = UIFactory::CreateImage(GameCanvasBuilder::JOYSTICK, page, "", Color::clear());
    area.rectTransform()->Stretch();

    Image& ring = UIFactory::CreateImage("Background", area.transform(), "joystick_ring");
    RectTransform& ringRect = *ring.rectTransform();
    // Anchored to the middle of the bottom edge, so RING_REST counts 420 units up from there
    // whatever the page height.
    ringRect.SetAnchors({0.5f, 0.0f});
    ringRect.anchoredPosition = RING_REST;
    ringRect.sizeDelta = {RING_SIZE, RING_SIZE};

    Image& knob = UIFactory::CreateImage("Handle", ring.transform(), "joystick_knob");
    knob.rectTransform()->sizeDelta = {KNOB_SIZE, KNOB_SIZE};

    Image& hint = UIFactory::CreateImage("PointerHint", ring.transform(), "hint_hand");
    // The hand is only drawn; a press on it goes through to what lies below.
    hint.raycastTarget = false;
    hint.rectTransform()->sizeDelta = {200.0f, 200.0f};
    hint.rectTransform()->anchoredPosition = {90.0f, -90.0f};

    FloatingJoystick& stick = area.gameObject().AddComponent<FloatingJoystick>();
    stick.backgroundImage = &ring;
    stick.handleImage = &knob;
    stick.backgroundActiveColor = Color::white().WithAlpha(0.9f);
    stick.backgroundDisableColor = Color::white().WithAlpha(0.45f);
    stick.handleActiveColor = Color::white();
    stick.handleDisableColor = Color::white().WithAlpha(0.6f);
    stick.pointerGameObject = &hint.gameObject();
    return stick;
}

}  // namespace

UIController& GameCanvasBuilder::Build(Transform* parent) {
    Engine& engine = Engine::Current();
    Engine::BuildScope scope(engine);

    GameObject& canvas = UIFactory::CreateCanvas(CANVAS, 0, RenderMode::ScreenSpaceOverlay, parent);
    UIController& controller = canvas.AddComponent<UIController>();

    RectTransform& pageRect = UIFactory::CreateStretched(GAME_PAGE, canvas.transform());
    GameObject& pageObject = pageRect.gameObject();
    pageObject.AddComponent<Canvas>();
    pageObject.AddComponent<GraphicRaycaster>();
    UIGame& game = pageObject.AddComponent<UIGame>();
    game.joystick = &BuildJoystick(pageObject.transform());
    // Built before the safe area, so what hangs over the world draws under the HUD and its panels.
    game.worldLayer = &UIFactory::CreateStretched(WORLD_LAYER, pageObject.transform()).transform();

    RectTransform& safeArea = UIFactory::CreateStretched(SAFE_AREA, pageObject.transform());
    controller.notchSaveArea.safePanels.push_back(&safeArea);

    // Dark enough that the world's labels behind it never read through the lesson's words.
    Image& tutorialPanel = UIFactory::CreateImage("TutorialPanel", safeArea.transform(), "panel_tutorial",
                                                  Color(0.12f, 0.09f, 0.07f, 0.88f));
    RectTransform& panelRect = *tutorialPanel.rectTransform();
    panelRect.SetAnchors({0.5f, 1.0f});
    panelRect.pivot = {0.5f, 1.0f};
    // Below the HUD's two top rows (the currency bar, the level bar and the skins button; the staff
    // counter and the ride's timer under them), so a lesson never covers them.
    panelRect.anchoredPosition = {0.0f, -430.0f};
    panelRect.sizeDelta = {900.0f, 140.0f};
    tutorialPanel.raycastTarget = false;
    Text& tutorialText = UIFactory::CreateText("TutorialText", tutorialPanel.transform(), "", 54);
    tutorialText.GetComponent<RectTransform>()->Stretch();
    game.tutorialText = &tutorialText;
    tutorialPanel.gameObject().SetActive(false);

    // Bottom right, clear of the stick's resting place in the middle.
    Button& drop = UIFactory::CreateButton("DropButton", safeArea.transform(), "button_orange", "Drop");
    RectTransform& dropRect = *drop.GetComponent<RectTransform>();
    dropRect.SetAnchors({1.0f, 0.0f});
    dropRect.pivot = {1.0f, 0.0f};
    dropRect.anchoredPosition = {-40.0f, 300.0f};
    dropRect.sizeDelta = {240.0f, 110.0f};
    drop.onClick.Add([&game] { game.DropButton(); });
    game.dropButtonObject = &drop.gameObject();
    drop.gameObject().SetActive(false);

    CollectAllOffers::Build(safeArea.transform(), game);
    OfficePanel::Build(safeArea.transform(), game);
    PlayerProgressController::Build(pageObject.transform(), safeArea.transform(), game);
    AdBreakPanel::Build(pageObject.transform());
    SaveProblemNotice::Build(safeArea.transform());
    WelcomeBackPanel::Build(pageObject.transform());

    controller.pages.push_back(&game);
    return controller;
}
