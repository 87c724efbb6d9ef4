/*
 * Offers a refill over an empty lobby machine and carries it out. LateUpdate decides on each pass
 * whether the panel shows, where it stands and which of the two buttons is active. Both buttons
 * end in Refill, one after paying a skip-it and the other after a rewarded video. The machine
 * holds a pointer back to its pop-up, which OnDestroy clears.
 */
#include "shop/repair_popup_behaviour.h"

#include "ads/ads_manager.h"
#include "core/tween/tween_object_guard.h"
#include "customers/lobby_machine.h"
#include "economy/currencies_controller.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/services/outside_services.h"
#include "platform/statics.h"
#include "platform/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "player/joystick.h"
#include "player/player_behavior.h"
#include "ui/ui_controller.h"

platform::Event<RepairPopupBehaviour> RepairPopupBehaviour::OnRefill;

TOYSHOP_STATIC_RESET({ RepairPopupBehaviour::OnRefill.Clear(); });

void RepairPopupBehaviour::Awake() {
    if (!lobbyMachine) lobbyMachine = GetComponentInParent<LobbyMachine>();
}

RepairPopupBehaviour& RepairPopupBehaviour::Create(platform::Transform& page, LobbyMachine& machine) {
    using namespace platform;
    RectTransform& rect = UIFactory::CreateRect("RefillPopup " + machine.name(), page);
    // Hung by the middle of its lower edge over the machine.
    rect.SetAnchors({0.0f, 0.0f});
    rect.pivot = {0.5f, 0.0f};
    rect.sizeDelta = {380.0f, 240.0f};
    auto& group = rect.gameObject().AddComponent<CanvasGroup>();
    Image& panel = UIFactory::CreateImage("RefillPanel", rect.transform(), "panel_bill_white");
    panel.rectTransform()->Stretch();
    Text& title = UIFactory::CreateText("Title", panel.transform(), "Refill", 54);
    title.rectTransform()->anchoredPosition = {0.0f, 60.0f};
    title.rectTransform()->sizeDelta = {340.0f, 80.0f};
    title.fontStyle = Text::FontStyle::Bold;
    title.color = Color::FromHex(0x5A3A1A);
    // Both buttons share one position and size, because LateUpdate activates just one of them at a
    // time.
    Button& skipIt = UIFactory::CreateIconButton("RefillSkipItButton", panel.transform(), "button_blue",
                                                 "icon_skipit", "Refill");
    skipIt.GetComponent<RectTransform>()->anchoredPosition = {0.0f, -50.0f};
    skipIt.GetComponent<RectTransform>()->sizeDelta = {300.0f, 110.0f};
    Button& video = UIFactory::CreateIconButton("RefillVideoButton", panel.transform(), "button_orange",
                                                "icon_video_white", "Refill");
    video.GetComponent<RectTransform>()->anchoredPosition = {0.0f, -50.0f};
    video.GetComponent<RectTransform>()->sizeDelta = {300.0f, 110.0f};
    auto& popup = rect.gameObject().AddComponent<RepairPopupBehaviour>();
    popup.lobbyMachine = &machine;
    popup.canvasGroup = &group;
    popup.refillPanel = &panel.gameObject();
    popup.refillSkipItBtn = &skipIt;
    popup.refillRewardedAdBtn = &video;
    // The handlers hold a reference to the pop-up; the buttons sit beneath its own object.
    skipIt.onClick.Add([&popup] { popup.RefillWithSkipIt(); });
    video.onClick.Add([&popup] { popup.RefillWithVideo(); });
    // The panel is hidden rather than the root object, which carries this component and its
    // LateUpdate.
    panel.gameObject().SetActive(false);
    return popup;
}

// `position` is a starting value: LateUpdate overwrites it whenever there is a node or a machine
// to follow.
void RepairPopupBehaviour::Initialise(int cost, const platform::Vector3& position, platform::Transform* node,
                                      const platform::Vector2& screenOffset) {
    repairCost = cost;
    worldPos = position;
    worldTransform = node;
    offset = screenOffset;
}

void RepairPopupBehaviour::OnDestroy() {
    if (fadeCase) fadeCase->Kill();
    fadeCase.reset();
    // The machine and its pop-up may go in either order (the HUD and the level are separate scenes).
    if (lobbyMachine && lobbyMachine->refillBehavior == this) lobbyMachine->refillBehavior = nullptr;
    lobbyMachine = nullptr;
}

void RepairPopupBehaviour::LateUpdate() {
    // The position is refreshed before anything else because both PlayerIsNear and the placement
    // below read `worldPos`. An explicit node takes precedence over the machine.
    if (worldTransform)
        worldPos = worldTransform->position();
    else if (lobbyMachine)
        worldPos = lobbyMachine->transform().position();
    // A machine that is not standing in the shop (not bought yet, or its level is closing) offers nothing.
    const bool empty =
        lobbyMachine && lobbyMachine->gameObject().activeInHierarchy() && lobbyMachine->IsEmptyCheck();
    // Placing it over the machine is most of the cost of this pass: only a pop-up that may show is placed.
    const bool mayOffer = empty && PlayerIsNear();
    auto* rect = mayOffer ? GetComponent<platform::RectTransform>() : nullptr;
    // When the placement reports failure the offer is hidden, and `screenPosition` keeps its last
    // good value.
    const bool placed = rect && UIController::PlaceOverWorld(*rect, worldPos + worldOffset, offset);
    if (placed) screenPosition = rect->GetScreenPosition();
    const bool offered = mayOffer && placed;
    if (refillPanel) refillPanel->SetActive(offered);
    if (!offered) return;
    // Owning at least one skip-it shows that button; with a balance of 0 the video button takes
    // its place.
    const bool hasSkipIt = CurrenciesController::Get(Currency::Type::SkipIt) >= 1;
    if (refillSkipItBtn) refillSkipItBtn->gameObject().SetActive(hasSkipIt);
    if (refillRewardedAdBtn) refillRewardedAdBtn->gameObject().SetActive(!hasSkipIt);
}

// Looks for the player's behaviour first and falls back to the object tagged "Player"; with
// neither, nobody is near.
bool RepairPopupBehaviour::PlayerIsNear() const {
    const platform::Transform* player = nullptr;
    if (const PlayerBehavior* behaviour = PlayerBehavior::GetBehavior())
        player = &behaviour->transform();
    else if (platform::Engine::HasCurrent())
        if (const platform::GameObject* tagged = platform::Engine::Current().FindWithTag("Player"))
            player = &tagged->transform();
    if (!player) return false;
    const platform::Vector3 delta = player->position() - worldPos;
    // Height is ignored, and comparing squares avoids a root. With a distance of 10, offsets of 6
    // and 8 give 36 + 64 = 100, which still counts as near.
    return delta.x * delta.x + delta.z * delta.z <= showDistance * showDistance;
}

void RepairPopupBehaviour::Refill(const char* how) {
    if (!lobbyMachine) return;
    // The machine is refilled before the event goes out, so listeners find it already served.
    // Analytics is optional and its absence does not stop the refill.
    lobbyMachine->Refill();
    if (platform::OutsideServices* services = platform::OutsideServices::Current())
        services->GetAnalytics().LogEvent("Refilled_" + lobbyMachine->name() + "_With_" + how);
    OnRefill.Invoke();
}

void RepairPopupBehaviour::RefillWithSkipIt() {
    // The balance is checked again at the click, since the button's visibility reflects the last
    // LateUpdate.
    if (!lobbyMachine || CurrenciesController::Get(Currency::Type::SkipIt) < 1) return;
    CurrenciesController::Substract(Currency::Type::SkipIt, 1);
    Refill("SkipIt");
}

void RepairPopupBehaviour::RefillWithVideo() {
    if (!lobbyMachine) return;
    // The answer may come after the pop-up is gone with its level.
    Velmora::TweenTarget self(*this);
    Velmora::AdsManager::ShowRewardBasedVideo([this, self](bool hasReward) {
        // `self` is captured by value and tested before Refill touches `this`, which may be gone
        // by then. No reward means no refill.
        if (hasReward && self.Exists()) Refill("Video");
    });
}

// Kills the fade before zeroing alpha so a running tween cannot raise it again, then switches off
// the whole object, not just the panel.
void RepairPopupBehaviour::Disable() {
    if (fadeCase) fadeCase->Kill();
    fadeCase.reset();
    if (canvasGroup) canvasGroup->alpha = 0.0f;
    if (joystick) joystick->EnableJoystick();
    gameObject().SetActive(false);
}
