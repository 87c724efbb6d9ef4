/*
 * Checks what a caller of the ad facade gets back: which values reach its callback, in which frame
 * and on which thread, and how many shows the simulated networks were asked for. A test arranges
 * the remote configuration and the networks' behaviour, makes a request and steps the engine until
 * the answer has had time to arrive. The ad-break tests add a small component whose cycle goes on
 * only when the facade calls it back.
 */
#include "ads/ads_manager.h"

#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "ads/ads_fixture.h"
#include "ads/dravix.h"
#include "platform/services/application.h"

namespace {

using platform::AdEnding;
using platform::AdFormat;
using Velmora::AdsManager;

// Records the results a caller of the facade receives, and on which thread.
struct Results {
    // Empty means the callback never ran, which the tests tell apart from a delivered false.
    std::vector<bool> values;
    std::vector<long long> frames;
    bool allOnMainThread = true;
    std::thread::id mainThread = std::this_thread::get_id();
    std::function<void(bool)> Callback() {
        // The lambda points to this object, so a Results must be neither moved nor destroyed
        // before the last frame that could deliver to it.
        return [this](bool value) {
            values.push_back(value);
            frames.push_back(platform::Time::frameCount());
            if (std::this_thread::get_id() != mainThread) allOnMainThread = false;
        };
    }
};

using AdsManagerTest = test::AdsFixture;

TEST_F(AdsManagerTest, RewardedVideoOutcomes) {
    struct Case {
        const char* what;
        bool fill;
        AdEnding ending;
        std::vector<bool> expected;
    };
    const Case cases[] = {
        {"watched to the end", true, AdEnding::Rewarded, {true}},
        {"closed before the reward", true, AdEnding::ClosedEarly, {}},
        {"no ad loaded", false, AdEnding::Rewarded, {false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new engine. SetUp also rewrites the remote configuration and the
        // networks' settings, so a case's own changes must come after it, and before Boot, which
        // runs the first loads.
        TearDown();
        SetUp();
        SetFill(AdFormat::RewardedVideo, c.fill);
        SetEnding(AdFormat::RewardedVideo, c.ending);
        Boot();
        Results results;
        AdsManager::ShowRewardBasedVideo(results.Callback(), true);
        Run(8.0f);
        EXPECT_EQ(results.values, c.expected);
        EXPECT_TRUE(results.allOnMainThread);
        EXPECT_FALSE(AdsManager::waitingForRewardVideoCallback && !c.expected.empty());
    }
}

// A video closed early calls nothing back and leaves the waiting flag up. That flag must not block
// the next request, whose reward goes to the second caller alone.
TEST_F(AdsManagerTest, AnAdClosedEarlyLeavesTheOfferAvailableForTheNextVideo) {
    SetEnding(AdFormat::RewardedVideo, AdEnding::ClosedEarly);
    Boot();
    Results first;
    AdsManager::ShowRewardBasedVideo(first.Callback());
    Run(8.0f);
    EXPECT_TRUE(first.values.empty());
    EXPECT_TRUE(AdsManager::waitingForRewardVideoCallback) << "still owed, never paid";
    SetEnding(AdFormat::RewardedVideo, AdEnding::Rewarded);
    Results second;
    AdsManager::ShowRewardBasedVideo(second.Callback());
    Run(8.0f);
    EXPECT_EQ(second.values, std::vector<bool>{true});
    EXPECT_TRUE(first.values.empty());
}

// One show request reaches the network, yet the first caller hears nothing, while the second is
// answered with false.
TEST_F(AdsManagerTest, TwoRewardedRequestsInARowOnlyTheSecondGetsAResult) {
    Boot();
    Results first, second;
    AdsManager::ShowRewardBasedVideo(first.Callback());
    AdsManager::ShowRewardBasedVideo(second.Callback());  // the only ad is already on its way to the screen
    Run(8.0f);
    EXPECT_TRUE(first.values.empty());
    EXPECT_EQ(second.values, std::vector<bool>{false});
    EXPECT_EQ(services->Primary().ShowRequests(AdFormat::RewardedVideo), 1);
}

TEST_F(AdsManagerTest, OfflineRewardedRequestGivesNoResultAndShowsTheDialog) {
    Boot();
    // Taken offline only after Boot, so start-up and the first loads ran online.
    platform::Application::SetInternetReachability(platform::NetworkReachability::NotReachable);
    Results results;
    AdsManager::ShowRewardBasedVideo(results.Callback());
    Run(8.0f);
    EXPECT_TRUE(results.values.empty());
    EXPECT_TRUE(dravix->noInternetDialogActive);
    EXPECT_EQ(services->GetAnalytics().Count("NoInternetConnection"), 1u);
}

TEST_F(AdsManagerTest, ResultsArriveOnTheMainThreadInTheFrameAfterTheAdEvent) {
    Boot();
    Results results;
    AdsManager::ShowRewardBasedVideo(results.Callback());
    // Step until the close has reached the monetisation component (its frame update queued the result).
    RunUntil([&] { return !services->Primary().Playing().has_value(); }, 10.0f);
    ASSERT_TRUE(results.values.empty()) << "delivered in the frame of the network notification";
    // The result must carry a higher frame number than this one, which shows it was not delivered
    // straight from the network's notification.
    const long long closeFrame = platform::Time::frameCount();
    Run(0.1f);
    ASSERT_EQ(results.values, std::vector<bool>{true});
    EXPECT_GT(results.frames[0], closeFrame);
    EXPECT_TRUE(results.allOnMainThread);
}

// Runs without Boot: the engine's frame empties the queue even when no monetisation component
// exists.
TEST_F(AdsManagerTest, CallbacksQueuedFromAnotherThreadRunOnTheMainThreadNextFrame) {
    std::vector<std::thread::id> ranOn;
    std::thread other([&] {
        for (int i = 0; i < 3; ++i)
            AdsManager::CallEventInMainThread([&, i] {
                ranOn.push_back(std::this_thread::get_id());
                EXPECT_EQ(static_cast<int>(ranOn.size()) - 1, i) << "out of order";
            });
    });
    // Joining first makes sure that all three are queued and that the other thread is done before
    // ranOn is read here without a lock.
    other.join();
    EXPECT_TRUE(ranOn.empty());
    EXPECT_EQ(AdsManager::MainThreadEventsCount(), 3u);
    Frame();
    ASSERT_EQ(ranOn.size(), 3u);
    for (std::thread::id id : ranOn) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_EQ(AdsManager::MainThreadEventsCount(), 0u);
}

// Boot is not called, so there is no component to ask. The refusal still goes through the queue:
// nothing at once, false after one frame.
TEST_F(AdsManagerTest, InterstitialWithoutTheComponentReportsFalse) {
    Results results;
    AdsManager::ShowInterstitial(nullptr, results.Callback());
    EXPECT_TRUE(results.values.empty());
    Frame();
    EXPECT_EQ(results.values, std::vector<bool>{false});
}

TEST_F(AdsManagerTest, InterstitialAfterARewardedVideoIsHeldBackByAdTimerInter) {
    for (int adTimerInter : {5, 15}) {
        SCOPED_TRACE(adTimerInter);
        TearDown();
        SetUp();
        RemoteConfig(R"({"SDKEnableOpenAds": false, "SDK_adTimerInter": )" + std::to_string(adTimerInter) +
                     "}");
        Boot();
        Run(static_cast<float>(adTimerInter) + 1.0f);  // the start time counts as the last ad, too
        Results video;
        AdsManager::ShowRewardBasedVideo(video.Callback());
        RunUntil([&] { return !video.values.empty(); }, 10.0f);
        // Ten seconds lie between the two settings: with 5 the interstitial is requested, with 15
        // it is held back and the count stays 0.
        Run(10.0f);
        Results inter;
        AdsManager::ShowInterstitial(nullptr, inter.Callback());
        Run(0.5f);
        EXPECT_EQ(inter.values, std::vector<bool>{true}) << "the caller hears it was asked either way";
        EXPECT_EQ(services->Primary().ShowRequests(AdFormat::Interstitial), adTimerInter < 10 ? 1 : 0);
    }
}

// The wait runs from the call that sets it. The reset starts another with the default delay, the
// one the fixture passed to Init. The extra 0.1 s keeps frame rounding from deciding the result.
TEST_F(AdsManagerTest, InterstitialDelayTime) {
    AdsManager::SetInterstitialDelayTime(5.0f);
    EXPECT_FALSE(AdsManager::CheckInterstitialTime());
    EXPECT_FALSE(AdsManager::CheckExtraInterstitialConditions());
    Run(5.1f);
    EXPECT_TRUE(AdsManager::CheckInterstitialTime());
    EXPECT_TRUE(AdsManager::CheckExtraInterstitialConditions());
    AdsManager::ResetInterstitialDelayTime();
    EXPECT_FALSE(AdsManager::CheckInterstitialTime());
    Run(Velmora::AdsSettings{}.interstitialShowingDelay + 0.1f);
    EXPECT_TRUE(AdsManager::CheckInterstitialTime());
}

// The level controller's side of the ad-break cycle, as small as it can be: wait, run the break, grant the
// reward from the callback, wait again.
struct AdBreakCycle : platform::Component {
    int money = 0;
    std::vector<float> breakStarts;
    void Start() override {
        // Must be set before the routine starts, since Cycle reads adTimer for its first wait.
        AdsManager::adTimer = Dravix::instance->maxWaitToShowFirstAd;
        StartRoutine(Cycle());
    }
    platform::Routine Cycle() {
        co_await platform::WaitForSeconds{static_cast<float>(AdsManager::adTimer)};
        breakStarts.push_back(platform::Time::time());
        // The cycle lives on through this callback, which sets the next wait before starting a new
        // routine. If the facade never calls it, no further break comes. The value passed is
        // ignored, so false would pay as well.
        AdsManager::StartAdBreak(*this, [this](bool) {
            AdsManager::adTimer = Dravix::instance->maxWaitToShowAdBreak;
            money += 20;
            StartRoutine(Cycle());
        });
    }
};

TEST_F(AdsManagerTest, AdBreakCountsDownRequestsAnInterstitialAndComesBack45SecondsLater) {
    Boot();
    AdBreakCycle& cycle = engine->CreateGameObject("Level").AddComponent<AdBreakCycle>();
    const float start = platform::Time::time();
    Frame();  // Start
    Velmora::AdBreakPanelState& panel = AdsManager::AdBreakPanel();
    std::vector<std::pair<int, std::string>> shown;  // whole second since the level started, text
    std::string last;
    while (platform::Time::time() - start < 96.0f) {
        Frame();
        // A closed panel counts as empty text, so its closing is recorded as a change too: the
        // last entry, at second 94.
        const std::string now = panel.active ? panel.counterText : "";
        if (now != last) shown.emplace_back(static_cast<int>(platform::Time::time() - start), now);
        last = now;
    }
    const std::vector<std::pair<int, std::string>> expected = {
        {90, "4"}, {91, "3"}, {92, "2"}, {93, "1"}, {94, ""}};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(services->Primary().ShowRequests(AdFormat::Interstitial), 1);
    EXPECT_EQ(cycle.money, 20);

    while (platform::Time::time() - start < 94.5f + 45.0f + 1.0f) Frame();
    ASSERT_EQ(cycle.breakStarts.size(), 2u);
    // The sum is 4 s of countdown and the 45 s wait. The 5 s ad is not in it, so the callback
    // comes when the countdown ends, without waiting for the ad to close.
    EXPECT_NEAR(cycle.breakStarts[1] - cycle.breakStarts[0], 4.0f + 45.0f, 0.1f);
}

// The 1000 s pause outlasts the run, so no interstitial is requested. The callback still comes
// after the countdown, at about 90 + 4 s, within the 96 s run.
TEST_F(AdsManagerTest, AdBreakGrantsItsRewardEvenWhenTheInterstitialIsHeldBack) {
    RemoteConfig(R"({"SDKEnableOpenAds": false, "SDK_adTimerInter": 1000})");
    Boot();
    AdBreakCycle& cycle = engine->CreateGameObject("Level").AddComponent<AdBreakCycle>();
    Run(96.0f);
    EXPECT_EQ(services->Primary().ShowRequests(AdFormat::Interstitial), 0);
    EXPECT_EQ(cycle.money, 20);
}

TEST_F(AdsManagerTest, NoRewardedInterstitialDuringAnAdBreakStopsTheCycle) {
    RemoteConfig(R"({"SDKEnableOpenAds": false, "Corvani_ShowAdBreakRV": true})");
    SetFill(AdFormat::RewardedInterstitial, false);
    Boot();
    AdBreakCycle& cycle = engine->CreateGameObject("Level").AddComponent<AdBreakCycle>();
    // Long enough for a second break, which on the interstitial's timing would start near 90 + 49
    // = 139 s.
    Run(200.0f);
    EXPECT_EQ(cycle.breakStarts.size(), 1u);
    EXPECT_EQ(cycle.money, 0);
    EXPECT_FALSE(AdsManager::AdBreakPanel().active);
}

TEST_F(AdsManagerTest, RewardedInterstitialAdBreakDeliversTrueEvenWhenClosedEarly) {
    RemoteConfig(R"({"SDKEnableOpenAds": false, "Corvani_ShowAdBreakRV": true})");
    SetEnding(AdFormat::RewardedInterstitial, AdEnding::ClosedEarly);
    Boot();
    AdBreakCycle& cycle = engine->CreateGameObject("Level").AddComponent<AdBreakCycle>();
    Run(100.0f);
    EXPECT_EQ(services->Primary().ShowRequests(AdFormat::RewardedInterstitial), 1);
    // The cycle ignores the value it is given, so 20 shows that the callback ran once, not what it
    // carried.
    EXPECT_EQ(cycle.money, 20);
}

}  // namespace
