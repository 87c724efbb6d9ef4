#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/dravix.h"
#include "ads/rewarded_video_ad_manager.h"
#include "economy/currencies_controller.h"
#include "platform/services/ad_network.h"
#include "platform/services/outside_services.h"
#include "platform/services/outside_services_module.h"
#include "platform/ui/button.h"
#include "player/speed_powerup_area_behaviour.h"
#include "support/shipped_level_fixture.h"
#include "ui/power_up_offers.h"
#include "ui/ui_controller.h"
#include "ui/ui_game.h"

namespace power_ups_test {

/// The shipped game on a new save, with helpers to stand on the floor offers, press the HUD's buttons
/// and script how the rewarded videos end.
class PowerUpsFixture : public testing_support::ShippedLevelFixture {
protected:
    PowerUpOffers* Hud() const { return PowerUpOffers::Hud(); }

    /// Steps until `done` holds, at most `limit` seconds; says whether it did.
    bool StepUntil(const std::function<bool()>& done, float limit) {
        for (float t = 0.0f; t < limit; t += 1.0f / 60.0f) {
            if (done()) return true;
            Step(1.0f / 60.0f);
        }
        return done();
    }
    /// The board (0) or briefcase (1) area the HUD placed, waiting for it up to 15 s (the search is started
    /// as the tutorial's end would, in case the game is still in its tutorial).
    SpeedPowerupAreaBehaviour* WaitForArea(int kind) {
        if (UIGame* game = UIController::GamePage()) game->SearchPowerUpFunc();
        StepUntil([&] { return Hud() && Hud()->ActiveArea(kind); }, 15.0f);
        return Hud() ? Hud()->ActiveArea(kind) : nullptr;
    }
    void StandOn(const platform::Component& area) {
        MoveTo(area.transform().position());
        Step(0.4f);
    }
    void StepOff() {
        MoveTo(PlayerBehavior::Position() + platform::Vector3(0.0f, 0.0f, -8.0f));
        Step(0.4f);
    }
    static bool Shown(const platform::GameObject* object) { return object && object->activeInHierarchy(); }
    static bool Shown(const platform::Button* button) {
        return button && button->gameObject().activeInHierarchy();
    }

    /// How every rewarded video ends from now on (both networks); `showFails`: a video never gets on
    /// screen. Waits for the monetisation component's start and a loaded video.
    void RewardedVideos(platform::AdEnding ending, bool showFails = false) {
        for (platform::AdNetwork* network : {&platform::OutsideServicesModule::Get().Primary(),
                                             &platform::OutsideServicesModule::Get().Secondary()}) {
            platform::AdFormatBehaviour behaviour =
                network->Settings().Format(platform::AdFormat::RewardedVideo);
            behaviour.ending = ending;
            behaviour.showFails = showFails;
            network->SetFormat(platform::AdFormat::RewardedVideo, behaviour);
        }
        ASSERT_TRUE(StepUntil(
            [] {
                return Dravix::instance && Dravix::instance->AdsSDKInitialized &&
                       Dravix::instance->RewardedVideo().IsLoaded() &&
                       !Dravix::instance->AdShowingAtTheMoment;
            },
            30.0f));
    }
    /// Time for a video to load again, show and play out.
    void WatchVideo() { Step(8.0f); }

    static int Money() { return CurrenciesController::Get(Currency::Type::Money); }
    static int SkipIts() { return CurrenciesController::Get(Currency::Type::SkipIt); }
    static std::vector<std::string> Events() {
        platform::OutsideServices* services = platform::OutsideServices::Current();
        return services ? services->GetAnalytics().EventNames() : std::vector<std::string>{};
    }
    static bool Logged(const std::string& name) {
        for (const std::string& event : Events())
            if (event == name) return true;
        return false;
    }
};

}  // namespace power_ups_test
