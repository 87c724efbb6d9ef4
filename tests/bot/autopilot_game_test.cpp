// The autopilot on the real game: a new game on the shipped level, played headless for simulated minutes.

#include <gtest/gtest.h>

#include <string>

#include "bot/autopilot.h"
#include "platform/log.h"
#include "sim/sim_run.h"
#include "support/temp_dir.h"

namespace {

// Off until the shipped level lets the player man its till: its zone detector overlaps the cash desk's
// post and, coming in first, keeps the post unmanned, so no customer is ever served (the autopilot
// reaches the post and stands there).
TEST(AutopilotGame, DISABLED_FromANewGameOpensObjectsAndServesCustomersWithinTenMinutes) {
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
    run.RunSeconds(600.0);
    const nlohmann::ordered_json report = run.Report();
    EXPECT_TRUE(run.Finish(error)) << error;

    EXPECT_GE(report["unlocks"].size(), 2u) << report.dump(2);
    EXPECT_GT(report["customersServed"].get<long long>(), 0) << report.dump(2);
    EXPECT_TRUE(report["problems"].empty()) << report["problems"].dump(2);
    EXPECT_GT(autopilot.stats().arrivals, 0);
}

}  // namespace
