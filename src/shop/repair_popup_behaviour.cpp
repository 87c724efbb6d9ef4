#include "shop/repair_popup_behaviour.h"

#include "ads/ads_manager.h"
#include "customers/lobby_machine.h"
#include "economy/currencies_controller.h"
#include "platform/camera/camera.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/services/outside_services.h"
#include "platform/statics.h"
#include "platform/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "player/joystick.h"

platform::Event<> RepairPopupBehaviour::OnRefill;

TOYSHOP_STATIC_RESET({ RepairPopupBehaviour::OnRefill.Clear(); });

void RepairPopupBehaviour::Awake() {
    if (!lobbyMachine) lobbyMachine = GetComponentInParent<LobbyMachine>();
}

void RepairPopupBehaviour::Initialise(platform::Transform* target, const platform::Vector2& screenOffset) {
    worldTransform = target;
    offset = screenOffset;
}

void RepairPopupBehaviour::LateUpdate() {
    if (worldTransform)
        worldPos = worldTransform->position();
    else if (lobbyMachine)
        worldPos = lobbyMachine->transform().position();
    if (platform::Camera* camera = platform::Camera::main()) {
        const platform::Vector3 screen = camera->WorldToScreenPoint(worldPos);
        screenPosition = platform::Vector2(screen.x, screen.y) + offset;
        if (auto* rect = GetComponent<platform::RectTransform>()) rect->anchoredPosition = screenPosition;
    }
    const bool empty = lobbyMachine && lobbyMachine->IsEmptyCheck();
    if (refillPanel) refillPanel->SetActive(empty);
    if (!empty) return;
    const bool hasSkipIt = CurrenciesController::Get(Currency::Type::SkipIt) >= 1;
    if (refillSkipItBtn) refillSkipItBtn->gameObject().SetActive(hasSkipIt);
    if (refillRewardedAdBtn) refillRewardedAdBtn->gameObject().SetActive(!hasSkipIt);
}

void RepairPopupBehaviour::Refill(const char* how) {
    if (!lobbyMachine) return;
    lobbyMachine->Refill();
    if (platform::OutsideServices* services = platform::OutsideServices::Current())
        services->GetAnalytics().LogEvent("Refilled_" + lobbyMachine->name() + "_With_" + how);
    OnRefill.Invoke();
}

void RepairPopupBehaviour::RefillWithSkipIt() {
    if (!lobbyMachine || CurrenciesController::Get(Currency::Type::SkipIt) < 1) return;
    CurrenciesController::Substract(Currency::Type::SkipIt, 1);
    Refill("SkipIt");
}

void RepairPopupBehaviour::RefillWithVideo() {
    if (!lobbyMachine) return;
    Velmora::AdsManager::ShowRewardBasedVideo([this](bool hasReward) {
        if (hasReward) Refill("Video");
    });
}

void RepairPopupBehaviour::Disable() {
    if (fadeCase) fadeCase->Kill();
    fadeCase.reset();
    if (canvasGroup) canvasGroup->alpha = 0.0f;
    if (joystick) joystick->EnableJoystick();
    gameObject().SetActive(false);
}
