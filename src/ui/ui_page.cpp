/*
 * Gives pages their common switching of the displayed flag and the canvas, and passes hiding and
 * unregistering on to the UI controller.
 */
#include "ui/ui_page.h"

#include <typeindex>

#include "platform/game_object.h"
#include "platform/ui/canvas.h"
#include "ui/ui_controller.h"

using namespace platform;

void UIPage::CacheComponents() {
    canvas = GetComponent<platform::Canvas>();
    graphicRaycaster = GetComponent<platform::GraphicRaycaster>();
}

void UIPage::EnableCanvas() {
    isPageDisplayed = true;
    if (canvas) canvas->SetEnabled(true);
    if (graphicRaycaster) graphicRaycaster->SetEnabled(true);
}

void UIPage::DisableCanvas() {
    isPageDisplayed = false;
    if (canvas) canvas->SetEnabled(false);
    UIController::SetGameUIInputState(true);
}

void UIPage::HidePage() {
    // typeid on the dereferenced pointer yields the concrete class, not UIPage, so the controller
    // is given the derived page's own type.
    UIController::HidePage(std::type_index(typeid(*this)));
}

void UIPage::Unload() {
    isPageDisplayed = false;
    if (canvas) canvas->SetEnabled(false);
}

void UIPage::OnDestroy() {
    UIController::Unregister(this);
}
