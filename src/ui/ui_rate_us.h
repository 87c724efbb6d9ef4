#pragma once

#include <vector>

#include "core/tween/tween_case.h"
#include "platform/event.h"
#include "ui/modal_queue.h"
#include "ui/ui_controller.h"
#include "ui/ui_page.h"

namespace platform {
class Image;
class RectTransform;
class Transform;
}  // namespace platform

/// The small page that asks for a store rating a few seconds after the player buys a zone other than the
/// first, until the player has rated the game. It takes its turn among the HUD's panels.
class UIRateUs : public UIPage {
public:
    /// Preference written once the player has rated the game: the page is not offered again.
    static constexpr const char* RATED_ALREADY_ID = "rate_us_rated_already";
    /// How far below its place the panel starts and where it leaves to.
    static constexpr float SHOW_FROM = -1500.0f;
    static constexpr float HIDE_TO = -2000.0f;

    platform::Image* fadeImage = nullptr;
    platform::RectTransform* panel = nullptr;
    std::vector<platform::RectTransform*> starTransforms;
    /// The store page the rate button opens (a setting).
    std::string storePageUrl;

    /// Offers the page in its turn, unless the player has rated the game already.
    void RequestShow();
    /// Opens the store page, remembers the rating and hides the page.
    void RateButton();
    /// The small and the big close buttons: the page hides.
    void CloseButton();
    void BigCloseButton();

    void Initialise() override;
    void PlayShowAnimation() override;
    void PlayHideAnimation() override;
    /// Keeps the stick away while the page is up (a camera tour ending under it would bring it back).
    void LateUpdate() override;
    void OnDestroy() override;

    /// Builds the page, hidden, on the main canvas `canvas`; the controller still has to list it.
    static UIRateUs& Build(platform::Transform& canvas);

private:
    void KillTweens();
    void TakeTurn();
    void ShowJoystick(bool shown);

    // The page's object wakes only in its turn: waiting, none of its buttons can be reached.
    Modal modal{"RateUs", [this] { TakeTurn(); }};
    std::vector<Velmora::TweenCasePtr> tweens;
    // On its way out: a second press of a close button does not start the way out again.
    bool hiding = false;
    platform::Subscription rateUsListener;
};
