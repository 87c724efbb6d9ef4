/*
 * Runs a rating prompt from the event that makes it due to the end of its way out. The event leads
 * to a request for a turn; when the turn comes, the page object is woken and shown through the
 * controller, the panel slides up and the stars grow. A button press asks the controller to hide
 * the page, and the end of the slide out reports the closing, brings the stick back and gives up
 * the turn. Both animations share one list of running tweens and empty it before adding their own.
 */
#include "ui/ui_rate_us.h"

#include <string>

#include "core/tween/ease.h"
#include "core/tween/transform_tweens.h"
#include "core/tween/tween.h"
#include "core/tween/ui_tweens.h"
#include "level/zone_links.h"
#include "platform/audio/audio_controller.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/services/application.h"
#include "platform/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "player/floating_joystick.h"
#include "ui/ui_game.h"

using platform::Vector2;
using platform::Vector3;

namespace {
constexpr float FADE_ALPHA = 0.6f;
constexpr float SHOW_TIME = 0.4f;
constexpr float HIDE_TIME = 0.5f;
constexpr float STAR_TIME = 0.2f;
constexpr float STAR_GAP = 0.1f;
}  // namespace

void UIRateUs::Initialise() {
    // A second call finds the subscription active and adds none, so one event makes one request.
    if (!rateUsListener.Active())
        rateUsListener = ZoneLinks::OnRateUsDue.Subscribe([this] { RequestShow(); });
}

void UIRateUs::LateUpdate() {
    UIGame* hud = UIController::GamePage();
    if (IsPageDisplayed() && hud && hud->Joystick() && hud->Joystick()->gameObject().activeSelf())
        hud->Joystick()->DisableJoystick();
}

void UIRateUs::OnDestroy() {
    // The tween callbacks and the event handler capture this page by pointer, so both are dropped
    // before it goes.
    KillTweens();
    rateUsListener.Reset();
    UIPage::OnDestroy();
}

void UIRateUs::RequestShow() {
    // Only the presence of the key counts, not its value. A request made while the page is up is
    // dropped, not kept for later.
    if (platform::Prefs::HasKey(RATED_ALREADY_ID) || IsPageDisplayed()) return;
    modal.Open();
}

void UIRateUs::TakeTurn() {
    gameObject().SetActive(true);
    UIController::ShowPage<UIRateUs>();
}

void UIRateUs::KillTweens() {
    for (const Velmora::TweenCasePtr& tween : tweens) Velmora::Tween::KillActive(tween);
    tweens.clear();
}

void UIRateUs::ShowJoystick(bool shown) {
    UIGame* hud = UIController::GamePage();
    FloatingJoystick* stick = hud ? hud->Joystick() : nullptr;
    if (!stick) return;
    if (shown)
        stick->EnableJoystick();
    else
        stick->DisableJoystick();
}

void UIRateUs::PlayShowAnimation() {
    KillTweens();
    // A way out that was cut short has not reached its callback, so the flag is cleared here; left
    // set, it would make the next PlayHideAnimation return at once.
    hiding = false;
    ShowJoystick(false);
    if (fadeImage) {
        fadeImage->color.a = 0.0f;
        tweens.push_back(Velmora::DOFade(*fadeImage, FADE_ALPHA, SHOW_TIME));
    }
    // An earlier show leaves the stars at full size, so each show starts them from nothing.
    for (platform::RectTransform* star : starTransforms)
        if (star) star->transform().SetLocalScale(Vector3(0.0f));
    // Without a panel there is no slide to wait for, but the controller is still owed the call
    // that ends a show.
    if (!panel) {
        UIController::OnPageOpened(this);
        return;
    }
    panel->anchoredPosition = {0.0f, SHOW_FROM};
    Velmora::TweenCasePtr move = Velmora::DOAnchoredPosition(*panel, Vector2(0.0f, 0.0f), SHOW_TIME);
    move->SetEasing(Velmora::Ease::Type::SineOut);
    move->OnComplete([this] {
        // The stars grow one after another; the page is open once the last has.
        for (std::size_t i = 0; i < starTransforms.size(); ++i) {
            if (!starTransforms[i]) continue;
            // Star i waits 0.1 * i seconds and grows for 0.2: the fifth starts 0.4 and ends 0.6
            // seconds after the slide, so the page counts as open about 1.0 second after the show
            // began.
            Velmora::TweenCasePtr grow = Velmora::DOScale(starTransforms[i]->transform(), 1.0f, STAR_TIME,
                                                          STAR_GAP * static_cast<float>(i));
            grow->SetEasing(Velmora::Ease::Type::BackOut);
            if (i + 1 == starTransforms.size())
                grow->OnComplete([this] { UIController::OnPageOpened(this); });
            tweens.push_back(grow);
        }
        // With an empty list the loop attaches no callback, so the end of the slide itself reports
        // the opening.
        if (starTransforms.empty()) UIController::OnPageOpened(this);
    });
    tweens.push_back(move);
}

void UIRateUs::PlayHideAnimation() {
    if (hiding) return;
    hiding = true;
    KillTweens();
    if (fadeImage) tweens.push_back(Velmora::DOFade(*fadeImage, 0.0f, HIDE_TIME));
    // The turn is given up last, once the closing is reported and the object is asleep, so that
    // the next panel in the queue does not overlap this one.
    auto closed = [this] {
        hiding = false;
        UIController::OnPageClosed(this);
        ShowJoystick(true);
        gameObject().SetActive(false);
        modal.Close();
    };
    if (!panel) {
        closed();
        return;
    }
    // Closing may come while the panel is still sliding in; the way out then starts from the
    // resting place, not from where the panel was caught.
    panel->anchoredPosition = {0.0f, 0.0f};
    Velmora::TweenCasePtr move = Velmora::DOAnchoredPosition(*panel, Vector2(0.0f, HIDE_TO), HIDE_TIME);
    move->SetEasing(Velmora::Ease::Type::SineIn);
    move->OnComplete(closed);
    tweens.push_back(move);
}

// The five stars and the rate button all lead here, so which star was pressed makes no difference.
void UIRateUs::RateButton() {
    platform::AudioController::PlaySound("buttonSound");
    if (storePageUrl.empty())
        platform::Log::Warning("[Rate Us]: no store page address is set; nothing is opened");
    else
        platform::Application::OpenURL(storePageUrl);
    platform::Prefs::SetInt(RATED_ALREADY_ID, 1);
    HidePage();
}

void UIRateUs::CloseButton() {
    platform::AudioController::PlaySound("buttonSound");
    HidePage();
}

void UIRateUs::BigCloseButton() {
    platform::AudioController::PlaySound("buttonSound");
    HidePage();
}

UIRateUs& UIRateUs::Build(platform::Transform& canvas) {
    using namespace platform;
    Engine::BuildScope scope(Engine::Current());
    RectTransform& root = UIFactory::CreateStretched("UIRateUs", canvas);
    root.gameObject().AddComponent<platform::Canvas>();
    root.gameObject().AddComponent<platform::GraphicRaycaster>();
    UIRateUs& page = root.gameObject().AddComponent<UIRateUs>();

    // A press on the dimmed screen around the card closes the page too.
    Button& dim = UIFactory::CreateButton("Fade", root.transform(), "", "");
    dim.GetComponent<RectTransform>()->Stretch();
    auto* fade = dim.GetComponent<Image>();
    fade->color = Color(0.0f, 0.0f, 0.0f, 0.0f);
    dim.onClick.Add([&page] { page.BigCloseButton(); });
    page.fadeImage = fade;

    Image& card = UIFactory::CreateImage("Panel", root.transform(), "panel_popup_white");
    card.rectTransform()->sizeDelta = {820.0f, 760.0f};
    page.panel = card.rectTransform();
    Text& title = UIFactory::CreateText("Title", card.transform(), "Enjoying Toy Shop?", 66);
    title.rectTransform()->anchoredPosition = {0.0f, 270.0f};
    title.rectTransform()->sizeDelta = {740.0f, 100.0f};
    title.fontStyle = Text::FontStyle::Bold;
    title.color = Color::FromHex(0x5A3A1A);
    Text& ask = UIFactory::CreateText("Text", card.transform(), "Tap a star to rate us in the store!", 44);
    ask.rectTransform()->anchoredPosition = {0.0f, 150.0f};
    ask.rectTransform()->sizeDelta = {740.0f, 110.0f};
    ask.color = Color::FromHex(0x6B5844);
    constexpr float STAR_SIZE = 120.0f, STAR_STEP = 140.0f;
    for (int i = 0; i < 5; ++i) {
        Button& star =
            UIFactory::CreateButton("Star" + std::to_string(i + 1), card.transform(), "icon_star", "");
        RectTransform& rect = *star.GetComponent<RectTransform>();
        // Centres the five stars on the card: i = 0 gives -280, i = 2 gives 0 and i = 4 gives 280.
        // A step of 140 with a width of 120 leaves 20 between neighbours.
        rect.anchoredPosition = {(static_cast<float>(i) - 2.0f) * STAR_STEP, 0.0f};
        rect.sizeDelta = {STAR_SIZE, STAR_SIZE};
        star.onClick.Add([&page] { page.RateButton(); });
        // The list runs from left to right, which is also the order in which the stars grow.
        page.starTransforms.push_back(&rect);
    }
    Button& rate = UIFactory::CreateButton("RateButton", card.transform(), "button_green", "Rate Us");
    rate.GetComponent<RectTransform>()->anchoredPosition = {0.0f, -170.0f};
    rate.GetComponent<RectTransform>()->sizeDelta = {420.0f, 130.0f};
    rate.onClick.Add([&page] { page.RateButton(); });
    Button& later = UIFactory::CreateButton("CloseButton", card.transform(), "", "Not now");
    later.GetComponent<RectTransform>()->anchoredPosition = {0.0f, -300.0f};
    later.GetComponent<RectTransform>()->sizeDelta = {340.0f, 80.0f};
    later.GetComponent<Image>()->color = Color(1.0f, 1.0f, 1.0f, 0.0f);
    if (Text* label = later.GetComponentInChildren<Text>()) label->color = Color::FromHex(0x8A7A6A);
    later.onClick.Add([&page] { page.CloseButton(); });
    root.gameObject().SetActive(false);
    return page;
}
