// The autopilot on the real game: a new game on the shipped level, played headless for an hour.

#include <gtest/gtest.h>

#include <string>

#include "bot/autopilot.h"
#include "platform/log.h"
#include "sim/sim_run.h"
#include "support/temp_dir.h"
#include "tutorial/tutorial_controller.h"

namespace {

using nlohmann::ordered_json;

const ordered_json* RowOfMinute(const ordered_json& timeline, long long minute) {
    for (const ordered_json& row : timeline)
        if (row["minute"].get<long long>() == minute) return &row;
    return nullptr;
}

bool ZoneOpened(const ordered_json& report, int zone) {
    for (const ordered_json& unlock : report["unlocks"])
        if (unlock["kind"] == "zone" && unlock["zone"].get<int>() == zone) return true;
    return false;
}

// One hour from a new game: a growing shop in the first twenty minutes, the play-land within the hour,
// and nobody left waiting by a fault of the game.
TEST(AutopilotGame, FromANewGameGrowsTheShopAndOpensThePlayLandWithinAnHour) {
    platform::Log::SetEcho(false);
    platform::Log::Clear();
    testing_support::TempDir dir;
    SimOptions options;
    options.session.dataDir = dir.path();
    options.session.newGame = true;
    options.session.seed = 3;
    SimRun run(options);
    std::string error;
    ASSERT_TRUE(run.Start(error)) << error;
    Autopilot& autopilot = Autopilot::Attach(run.engine());
    run.RunSeconds(3600.0);
    const ordered_json report = run.Report();
    EXPECT_TRUE(run.Finish(error)) << error;

    const ordered_json& timeline = report["timeline"];
    const ordered_json* minute20 = RowOfMinute(timeline, 20);
    ASSERT_NE(minute20, nullptr) << timeline.dump();
    EXPECT_GE((*minute20)["unlocks"].get<long long>(), 5) << report["unlocks"].dump(2);
    EXPECT_GE((*minute20)["customersServed"].get<long long>(), 60);
    long long earnedBefore = -1;
    for (long long minute = 1; minute <= 20; ++minute) {
        const ordered_json* row = RowOfMinute(timeline, minute);
        ASSERT_NE(row, nullptr) << "minute " << minute;
        const long long earned = (*row)["moneyEarned"].get<long long>();
        if (minute >= 2) {
            EXPECT_GT(earned, earnedBefore) << "nothing earned in minute " << minute;
        }
        earnedBefore = earned;
    }
    EXPECT_GT(report["vipsServed"].get<long long>(), 0) << "no VIP's bill was collected";
    EXPECT_TRUE(ZoneOpened(report, 1)) << report["unlocks"].dump(2);
    EXPECT_TRUE(report["problems"].empty()) << report["problems"].dump(2);
    EXPECT_GT(autopilot.stats().arrivals, 0);
}

// A newcomer is led to a sale: a new game played through the HUD's stick (the autopilot steers with it, as
// a thumb would) takes its first payment at the till within the first minute.
TEST(AutopilotGame, ANewGameThroughTheStickTakesItsFirstPaymentAtTheTillWithinAMinute) {
    platform::Log::SetEcho(false);
    platform::Log::Clear();
    testing_support::TempDir dir;
    SimOptions options;
    options.session.dataDir = dir.path();
    options.session.newGame = true;
    SimRun run(options);
    std::string error;
    ASSERT_TRUE(run.Start(error)) << error;
    Autopilot::Attach(run.engine());
    double firstSale = -1.0;
    platform::Subscription sale = TutorialController::OnOrderServedEvent.Subscribe([&] {
        if (firstSale < 0.0) firstSale = run.simSeconds();
    });
    while (firstSale < 0.0 && run.simSeconds() < 120.0) run.RunSeconds(0.5);
    sale.Reset();
    ASSERT_GE(firstSale, 0.0) << "no customer paid at the till in two minutes";
    EXPECT_LT(firstSale, 60.0);
    EXPECT_EQ(TutorialController::CurrentTutorialStage(), TutorialStage::HireCashier)
        << "the sale ends the serving lesson";
    EXPECT_TRUE(run.Finish(error)) << error;
}

}  // namespace
