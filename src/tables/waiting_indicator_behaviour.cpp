/*
 * Runs a world-space ring that drains over FILL_TIME seconds and then calls back once. Build
 * assembles the object, Initialise arms the countdown and fades the ring in, Update drains it each
 * frame, and Disable fades it out and deactivates the object. Both fades share one tween slot, so
 * starting either kills the other.
 */
#include "tables/waiting_indicator_behaviour.h"

#include <algorithm>
#include <utility>

#include "core/tween/ui_tweens.h"
#include "platform/game_object.h"
#include "platform/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_factory.h"

void WaitingIndicatorBehaviour::Initialise(float /*duration*/, platform::SimpleCallback callback) {
    completeCallback = std::move(callback);
    state = 0.0f;
    // A fade-out left from Disable would deactivate the object in the middle of the new countdown.
    if (fadeTweenCase) fadeTweenCase->Kill();
    fadeTweenCase.reset();
    if (fillbarImage) fillbarImage->SetFillAmount(1.0f);
    if (canvasGroup) {
        canvasGroup->alpha = 0.0f;
        fadeTweenCase = Velmora::DOFade(*canvasGroup, 1.0f, FADE_TIME);
    }
    isActive = true;
}

void WaitingIndicatorBehaviour::Update() {
    if (!isActive) return;
    // The elapsed share of the fill: 0.25 shows a ring three quarters full, and a last frame
    // overshooting to 1.04 is clamped to an empty one.
    state += platform::Time::deltaTime() / FILL_TIME;
    if (fillbarImage) fillbarImage->SetFillAmount(1.0f - std::clamp(state, 0.0f, 1.0f));
    if (state < 1.0f) return;
    // The callback may start a new fill on this very sign; only a fill it did not restart is closed.
    platform::SimpleCallback callback = std::move(completeCallback);
    // Cleared before the call, since clearing afterwards would wipe a callback stored by a
    // restart.
    completeCallback = nullptr;
    isActive = false;
    if (callback) callback();
    if (!isActive) Disable();
}

// Stopping early drops the pending callback without running it.
void WaitingIndicatorBehaviour::Disable() {
    isActive = false;
    completeCallback = nullptr;
    if (fadeTweenCase) fadeTweenCase->Kill();
    fadeTweenCase.reset();
    // With nothing to fade, the object goes off at once.
    if (!canvasGroup) {
        gameObject().SetActive(false);
        return;
    }
    platform::GameObject* object = &gameObject();
    fadeTweenCase = Velmora::DOFade(*canvasGroup, 0.0f, FADE_TIME);
    fadeTweenCase->OnComplete([object] { object->SetActive(false); });
}

WaitingIndicatorBehaviour& WaitingIndicatorBehaviour::Build(platform::GameObject& root) {
    auto& rect = root.AddComponent<platform::RectTransform>();
    rect.sizeDelta = {100.0f, 100.0f};
    auto& canvas = root.AddComponent<platform::Canvas>();
    canvas.renderMode = platform::RenderMode::WorldSpace;
    auto& group = root.AddComponent<platform::CanvasGroup>();
    // Invisible until Initialise fades it in.
    group.alpha = 0.0f;
    group.blocksRaycasts = false;

    platform::Image& ring = platform::UIFactory::CreateImage("Ring", root.transform(), "ring",
                                                             platform::Color(0.1f, 0.1f, 0.1f, 0.6f));
    ring.rectTransform()->Stretch();
    ring.raycastTarget = false;
    platform::Image& fill =
        platform::UIFactory::CreateImage("Fillbar", root.transform(), "ring", platform::Color::white());
    fill.rectTransform()->Stretch();
    fill.type = platform::Image::Type::Filled;
    fill.fillMethod = platform::Image::FillMethod::Radial360;
    fill.fillOrigin = 2;
    fill.raycastTarget = false;

    auto& indicator = root.AddComponent<WaitingIndicatorBehaviour>();
    indicator.canvasGroup = &group;
    indicator.fillbarImage = &fill;
    return indicator;
}
