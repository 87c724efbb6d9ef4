// The welcome-back card on the shipped level: the game is left with its staff at work, the save's last
// exit is moved to the moment the case asks for, and the game is started again.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

#include "ads/dravix.h"
#include "ads/rewarded_video_ad_manager.h"
#include "core/save/global_save.h"
#include "core/save/save_controller.h"
#include "core/save/save_file_format.h"
#include "economy/currencies_controller.h"
#include "economy/purchase_area_behaviour.h"
#include "level/next_location_behaviour.h"
#include "level/zone.h"
#include "platform/game_object.h"
#include "platform/services/ad_network.h"
#include "platform/services/outside_services_module.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "staff/offline_earnings.h"
#include "support/shipped_level_fixture.h"
#include "ui/modal_queue.h"
#include "ui/welcome_back_panel.h"

namespace {

using namespace std::chrono_literals;

class WelcomeBackTest : public testing_support::ShippedLevelFixture {
protected:
    /// Everything bought, the cashiers and `workers` workers a zone hired (none: nobody on the staff).
    void Staff(int workers) {
        if (workers == 0) return;
        BuyEverything();
        // The way on is not what this is about.
        if (level->nextLocation && level->nextLocation->Pad()) level->nextLocation->Pad()->Disable();
        for (Zone* zone : level->zones)
            for (int i = 0; i < workers; ++i) zone->UnlockNurse();
        Step(2.0f);
    }
    /// Quits with the save written, moves its last exit to `now + shift` and starts the game again.
    void LeaveAndComeBack(std::chrono::nanoseconds shift) {
        Velmora::SaveController::ForceSave();
        Velmora::SaveController::WaitForWrites();
        session.reset();
        std::ifstream in(dir.File("save"), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Velmora::GlobalSave save;
        std::string reason;
        ASSERT_TRUE(Velmora::SaveFileFormat::Decode(bytes, save, reason)) << reason;
        save.lastExitTime = Velmora::DateTimeNow() + shift;
        std::ofstream(dir.File("save"), std::ios::binary) << Velmora::SaveFileFormat::Encode(save);
        Boot(SessionOptions{});
        Step(0.5f);
    }
    /// Every rewarded video from now on plays to its reward; true once one is loaded.
    bool VideoReady() {
        for (platform::AdNetwork* network : {&platform::OutsideServicesModule::Get().Primary(),
                                             &platform::OutsideServicesModule::Get().Secondary()}) {
            platform::AdFormatBehaviour behaviour =
                network->Settings().Format(platform::AdFormat::RewardedVideo);
            behaviour.ending = platform::AdEnding::Rewarded;
            network->SetFormat(platform::AdFormat::RewardedVideo, behaviour);
        }
        for (int i = 0; i < 30 * 60; ++i) {
            if (Dravix::instance && Dravix::instance->AdsSDKInitialized &&
                Dravix::instance->RewardedVideo().IsLoaded() && !Dravix::instance->AdShowingAtTheMoment)
                return true;
            Step(1.0f / 60.0f);
        }
        return false;
    }
    WelcomeBackPanel& Panel() {
        auto* panel = session->engine().FindObjectOfType<WelcomeBackPanel>(true);
        EXPECT_NE(panel, nullptr);
        return *panel;
    }
};

TEST_F(WelcomeBackTest, StaffEarningsWaitOnReturnCappedByWhatThePilesShow) {
    Staff(2);
    LeaveAndComeBack(-3h);
    WelcomeBackPanel& panel = Panel();
    int room = 0;
    double rate = 0.0;
    for (const Zone* zone : level->zones) {
        rate += OfflineEarnings::ZoneRate(*zone);
        if (OfflineEarnings::ZoneRate(*zone) > 0.0) room += OfflineEarnings::ZoneRoom(*zone);
    }
    ASSERT_GT(rate, 0.0) << "a staffed zone earns";
    // Three hours away count as two, and two hours of sales are more than the piles show.
    EXPECT_GT(rate * 120.0, room);
    EXPECT_EQ(panel.Amount(), room);
    Modal& modal = panel.WelcomeBackModal();
    ASSERT_TRUE(modal.IsShown() || modal.IsQueued()) << "it takes its turn among the HUD's panels";
    // A panel before it in line (a level-up card from the purchases) goes first.
    while (ModalQueue::Current() && ModalQueue::Current() != &modal) ModalQueue::Current()->Close();
    ASSERT_TRUE(modal.IsShown());
    EXPECT_TRUE(panel.card->activeInHierarchy());
    EXPECT_EQ(panel.title->text, "Welcome back: +" + std::to_string(room));

    const int before = CurrenciesController::Get(Currency::Type::Money);
    panel.collectButton->Press();
    EXPECT_EQ(CurrenciesController::Get(Currency::Type::Money), before + room);
    EXPECT_FALSE(panel.card->activeInHierarchy());
    panel.Collect(2);  // a late second press pays nothing
    EXPECT_EQ(CurrenciesController::Get(Currency::Type::Money), before + room);
}

TEST_F(WelcomeBackTest, AWatchedVideoDoublesIt) {
    Staff(2);
    LeaveAndComeBack(-3h);
    ASSERT_TRUE(VideoReady());
    WelcomeBackPanel& panel = Panel();
    const int offered = panel.Amount();
    ASSERT_GT(offered, 0);
    while (ModalQueue::Current() && ModalQueue::Current() != &panel.WelcomeBackModal())
        ModalQueue::Current()->Close();
    const int before = CurrenciesController::Get(Currency::Type::Money);
    panel.doubleButton->Press();
    Step(8.0f);
    EXPECT_EQ(CurrenciesController::Get(Currency::Type::Money), before + 2 * offered);
    EXPECT_EQ(panel.Amount(), 0);
}

TEST_F(WelcomeBackTest, NothingIsOfferedForAShortAbsenceAClockSetBackOrAShopWithoutStaff) {
    struct Case {
        const char* what;
        int workers;
        std::chrono::nanoseconds shift;
    };
    // In this order: the staff, once hired, stays for the later cases.
    for (const Case& c : {Case{"nobody hired", 0, -3h}, Case{"an exit time from the future", 2, 2h},
                          Case{"a few minutes away", 2, -3min}}) {
        SCOPED_TRACE(c.what);
        if (c.workers > 0 && level->zones.at(0)->nurseZoneSettings.openedNurses == 0) Staff(c.workers);
        LeaveAndComeBack(c.shift);
        WelcomeBackPanel& panel = Panel();
        EXPECT_EQ(panel.Amount(), 0);
        EXPECT_FALSE(panel.card->activeInHierarchy());
        EXPECT_FALSE(panel.WelcomeBackModal().IsShown() || panel.WelcomeBackModal().IsQueued());
    }
    // The same shop a few hours later does offer it: the staff were there all along.
    LeaveAndComeBack(-3h);
    EXPECT_GT(Panel().Amount(), 0);
}

TEST(OfflineEarnings, AwayTimeCountsFromFiveMinutesToTwoHours) {
    const Velmora::DateTime now = Velmora::DateTimeNow();
    EXPECT_EQ(OfflineEarnings::AwaySeconds(Velmora::DateTime{}, now), 0.0) << "never left";
    EXPECT_EQ(OfflineEarnings::AwaySeconds(now - 4min, now), 0.0);
    EXPECT_DOUBLE_EQ(OfflineEarnings::AwaySeconds(now - 30min, now), 1800.0);
    EXPECT_DOUBLE_EQ(OfflineEarnings::AwaySeconds(now - 26h, now), OfflineEarnings::MAX_AWAY_SECONDS);
    EXPECT_EQ(OfflineEarnings::AwaySeconds(now + 1h, now), 0.0) << "a clock set back";
}

}  // namespace
