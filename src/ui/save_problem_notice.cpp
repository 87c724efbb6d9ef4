/*
 * Builds a hidden red strip under the given parent, then asks the save controller in each
 * LateUpdate whether the last write failed and switches the strip to match. The component sits on
 * the stretched root, not on the strip it toggles, so the polling object itself is not switched
 * off here.
 */
#include "ui/save_problem_notice.h"

#include "core/save/save_controller.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"

using namespace platform;

SaveProblemNotice& SaveProblemNotice::Build(Transform& parent) {
    Engine::BuildScope scope(Engine::Current());
    RectTransform& root = UIFactory::CreateStretched("SaveProblem", parent);
    auto& notice = root.gameObject().AddComponent<SaveProblemNotice>();

    // Top of the screen, below the currency bar, in the tutorial panel's dark strip.
    Image& strip = UIFactory::CreateImage("SaveProblemPanel", root.transform(), "panel_tutorial",
                                          Color(0.55f, 0.08f, 0.05f, 0.85f));
    RectTransform& rect = *strip.rectTransform();
    rect.SetAnchors({0.5f, 1.0f});
    rect.pivot = {0.5f, 1.0f};
    rect.anchoredPosition = {0.0f, -150.0f};
    rect.sizeDelta = {960.0f, 90.0f};
    // The strip only informs, so it must not catch presses meant for what lies under it.
    strip.raycastTarget = false;
    Text& text = UIFactory::CreateText("SaveProblemText", strip.transform(), TEXT, 36);
    text.rectTransform()->Stretch();

    notice.panel = &strip.gameObject();
    strip.gameObject().SetActive(false);
    return notice;
}

void SaveProblemNotice::LateUpdate() {
    const bool failing = Velmora::SaveController::LastWriteFailed();
    // SetActive is called only when the state differs, so a steady result costs one comparison; a
    // null panel is skipped.
    if (panel && panel->activeSelf() != failing) panel->SetActive(failing);
}
