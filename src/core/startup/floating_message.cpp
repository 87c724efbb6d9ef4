/*
 * Shows a one-line notice by fading a canvas group in, holding it, then fading it out. The
 * start-up module builds a copy of the template under the initialiser object and calls Init on it,
 * which makes that copy the one the static ShowMessage forwards to. A message runs as two chained
 * tweens that share one handle, so killing the handle stops the message at whichever stage it has
 * reached.
 */
#include "core/startup/floating_message.h"

#include <algorithm>

#include "core/startup/initialiser.h"
#include "core/tween/tween.h"
#include "core/tween/ui_tweens.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/statics.h"
#include "platform/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"

namespace Velmora {

FloatingMessage* FloatingMessage::instance = nullptr;

TOYSHOP_STATIC_RESET({ FloatingMessage::instance = nullptr; });

void FloatingMessage::Init() {
    instance = this;
    showing_ = false;
    if (canvasGroup) {
        canvasGroup->alpha = 0.0f;
        canvasGroup->blocksRaycasts = false;
        canvasGroup->gameObject().SetActive(false);
    }
}

void FloatingMessage::ShowMessage(const std::string& text, float duration) {
    if (!instance || text.empty()) return;
    instance->Show(text, duration);
}

void FloatingMessage::Show(const std::string& text, float duration) {
    if (!canvasGroup || !messageText) return;
    // Without this, the fade-out of the message being replaced could still run to its end and hide
    // the new text.
    Tween::KillActive(fadeCase_);
    messageText->text = text;
    canvasGroup->gameObject().SetActive(true);
    showing_ = true;
    // Real time: a notice shown while the game is paused must still go.
    fadeCase_ = DOFade(*canvasGroup, 1.0f, FADE_TIME, 0.0f, true)->OnComplete([this, duration] {
        // The stay time is passed as the delay of the fade-out, with negative values raised to 0.
        // With the default of 2 s a message takes 0.25 + 2 + 0.25 = 2.5 s from start to end.
        fadeCase_ = DOFade(*canvasGroup, 0.0f, FADE_TIME, std::max(duration, 0.0f), true)->OnComplete([this] {
            showing_ = false;
            canvasGroup->gameObject().SetActive(false);
        });
    });
}

void FloatingMessage::OnDestroy() {
    // The completion callbacks capture this component, so the tween must be gone before the
    // component is.
    Tween::KillActive(fadeCase_);
    // Only the current instance clears the pointer; destroying another copy leaves the current one
    // reachable.
    if (instance == this) instance = nullptr;
}

platform::Prefab FloatingMessage::Template() {
    return platform::Prefab("Floating Message", [](platform::GameObject& root) {
        auto& rect = root.AddComponent<platform::RectTransform>();
        rect.Stretch();
        auto& canvas = root.AddComponent<platform::Canvas>();
        canvas.renderMode = platform::RenderMode::ScreenSpaceOverlay;
        canvas.sortingOrder = 120;
        platform::Image& panel = platform::UIFactory::CreateImage("Panel", root.transform(), "panel_bg",
                                                                  platform::Color(0.12f, 0.1f, 0.2f, 0.85f));
        // Neither the panel nor its text takes raycasts, so touches reach the page underneath.
        panel.raycastTarget = false;
        panel.rectTransform()->SetAnchors({0.5f, 0.78f});
        panel.rectTransform()->sizeDelta = {640.0f, 110.0f};
        auto& group = panel.gameObject().AddComponent<platform::CanvasGroup>();
        platform::Text& text = platform::UIFactory::CreateText("Message", panel.transform(), "", 40);
        text.rectTransform()->Stretch();
        text.color = platform::Color::white();
        text.alignment = platform::TextAnchor::MiddleCenter;
        text.raycastTarget = false;
        auto& message = root.AddComponent<FloatingMessage>();
        // Both pointers lead to parts made in this same run of the builder, so the component
        // drives its own panel.
        message.canvasGroup = &group;
        message.messageText = &text;
    });
}

void FloatingMessageInitModule::CreateComponent(Initialiser& /*initialiser*/) {
    // Initialiser::Awake sets this object before it runs the modules, so it is there when the
    // module is called from the list.
    platform::GameObject* parent = Initialiser::InitialiserGameObject();
    if (!canvas.valid() || !parent) {
        platform::Log::Error("[Initialiser]: the floating message has no canvas to show on");
        return;
    }
    platform::GameObject& copy = platform::Engine::Current().Instantiate(canvas, &parent->transform());
    copy.transform().SetLocalScale(platform::Vector3(1.0f));
    copy.transform().SetLocalPosition(platform::Vector3(0.0f));
    copy.transform().SetLocalEulerAngles(platform::Vector3(0.0f));
    if (auto* message = copy.GetComponent<FloatingMessage>())
        message->Init();
    else
        platform::Log::Error("[Initialiser]: the floating message template has no FloatingMessage");
}

}  // namespace Velmora
