/*
 * Checks the counter of launches per day and the events it sends at set times within a session.
 * Each launch builds a new engine on the test's one data folder, so the stored count and date pass
 * from launch to launch as they would on a device. The component's clock is replaced with a fixed
 * date, while the engine's own time runs on in steps of 1/60 s.
 */
#include "analytics/session_counter_per_day_v.h"

#include <memory>

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/services/outside_services_module.h"
#include "platform/time.h"
#include "support/temp_dir.h"

namespace {

using Velmora::DateTime;

// Noon, so the device's calendar date is the UTC date in any time zone up to ±11 h.
DateTime Noon(int day) {
    // Pads the day to two digits, so Noon(1) reads 2024-03-01T12:00:00Z. The result is
    // dereferenced unchecked, so the day must exist in March.
    return *Velmora::DateTimeFromText("2024-03-" + std::string(day < 10 ? "0" : "") + std::to_string(day) +
                                      "T12:00:00Z");
}

class SessionCounterTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Log::SetEcho(false); }

    /// One launch of the game at `now`: a fresh engine on the same data folder, the counter enabled.
    std::vector<std::string> Launch(DateTime now, float seconds = 3.0f) {
        platform::EngineConfig config;
        config.dataDir = dir.path();
        platform::Engine engine(config);
        // Set before the component is created, so that it starts with this date. The date is
        // captured by value and stands still for the whole launch.
        SessionCounterPerDayV::clock = [now] { return now; };
        platform::OutsideServices& services = platform::OutsideServicesModule::Get();
        engine.CreateGameObject("Counter").AddComponent<SessionCounterPerDayV>();
        engine.Run(seconds, 1.0f / 60.0f);
        // Read while this launch's engine still exists, since the engine is destroyed on return.
        counter = platform::Prefs::GetInt("SessionNum");
        return services.GetAnalytics().EventNames();
    }

    testing_support::TempDir dir;
    int counter = 0;
};

TEST_F(SessionCounterTest, ThirdLaunchOfADaySendsSessionNo3TwoSecondsAfterItStarts) {
    EXPECT_TRUE(Launch(Noon(1)).empty());
    EXPECT_EQ(counter, 1);
    EXPECT_TRUE(Launch(Noon(1) + std::chrono::hours(1)).empty());
    EXPECT_EQ(counter, 2);
    // Ending at 1.9 s leaves the count at 2, so the next launch is the one that becomes number 3.
    EXPECT_TRUE(Launch(Noon(1) + std::chrono::hours(2), 1.9f).empty()) << "counted before 2 s";
    EXPECT_EQ(counter, 2);
    EXPECT_EQ(Launch(Noon(1) + std::chrono::hours(3)), std::vector<std::string>{"SessionNo3"});
    EXPECT_EQ(counter, 3);
}

TEST_F(SessionCounterTest, ALaunchMoreThanADayLaterStartsTheCountAgain) {
    Launch(Noon(1));
    Launch(Noon(1) + std::chrono::hours(1));
    // This is 25 hours after the first launch and 24 after the second.
    EXPECT_TRUE(Launch(Noon(2) + std::chrono::hours(1)).empty());
    EXPECT_EQ(counter, 1);
}

TEST_F(SessionCounterTest, SessionTimeEventsAt10And15Seconds) {
    // Ends just short of the first mark at 10 s.
    EXPECT_EQ(Launch(Noon(1), 9.9f), std::vector<std::string>{});
    EXPECT_EQ(Launch(Noon(5), 20.0f), (std::vector<std::string>{"SessionTime10", "SessionTime15"}));
}

TEST_F(SessionCounterTest, AStoredDateThatIsNoDateCountsAsTheFirstLaunch) {
    {
        // This engine exists only to write the preferences. Its scope ends before Launch builds
        // another on the same folder.
        platform::EngineConfig config;
        config.dataDir = dir.path();
        platform::Engine engine(config);
        platform::Prefs::SetString("LastLaunchedDate", "yesterday-ish");
        platform::Prefs::SetInt("SessionNum", 6);
    }
    platform::Log::Clear();
    EXPECT_TRUE(Launch(Noon(1)).empty());
    // Carrying on from the stored 6 would have given 7.
    EXPECT_EQ(counter, 1);
    EXPECT_TRUE(platform::Log::Contains("\"yesterday-ish\", not a date and time"));
}

TEST_F(SessionCounterTest, ASecondCounterDestroysItself) {
    platform::EngineConfig config;
    config.dataDir = dir.path();
    platform::Engine engine(config);
    SessionCounterPerDayV& first = engine.CreateGameObject("A").AddComponent<SessionCounterPerDayV>();
    platform::GameObject& second = engine.CreateGameObject("B");
    second.AddComponent<SessionCounterPerDayV>();
    // The second counter's object is looked up only after a frame has run, which gives its
    // destruction time to happen.
    engine.Tick(1.0f / 60.0f);
    EXPECT_EQ(SessionCounterPerDayV::instance, &first);
    EXPECT_EQ(engine.Find("B"), nullptr);
}

}  // namespace
