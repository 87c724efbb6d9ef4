#pragma once

#include "platform/component.h"

namespace platform {
class Canvas;
class GraphicRaycaster;
}  // namespace platform

/// A full-screen page of the main canvas. It has its own canvas (switched off while the page is not
/// shown) and its own input receiver. Its show animation must end by calling
/// UIController::OnPageOpened(this), its hide animation by calling UIController::OnPageClosed(this).
class UIPage : public platform::Component {
public:
    bool IsPageDisplayed() const { return isPageDisplayed; }
    platform::Canvas* Canvas() const { return canvas; }
    platform::GraphicRaycaster* GraphicRaycaster() const { return graphicRaycaster; }

    /// Takes the page's canvas and input receiver from its object.
    void CacheComponents();
    /// Displayed, canvas on, input receiver on.
    void EnableCanvas();
    /// Not displayed, canvas off; the HUD's input receiver comes back on.
    void DisableCanvas();
    /// Asks the controller to hide this page.
    void HidePage();

    /// Sets the page up once, when the pages are initialised.
    virtual void Initialise() = 0;
    virtual void PlayShowAnimation() = 0;
    virtual void PlayHideAnimation() = 0;
    /// Not displayed, canvas off, without animation (the pages are being reset).
    virtual void Unload();

    void OnDestroy() override;

protected:
    bool isPageDisplayed = false;
    platform::Canvas* canvas = nullptr;
    platform::GraphicRaycaster* graphicRaycaster = nullptr;
};
