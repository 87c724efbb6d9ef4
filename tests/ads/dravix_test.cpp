/*
 * Follows the monetisation component from start-up to quitting on the simulated networks: app-open
 * ads, the banner, the choice of network, load retries and the no-connection dialog. Remote
 * configuration is written before Boot, because start-up reads it and then makes the first loads.
 * Where start-up itself is under test, Boot(false) returns at once and the test steps the frames
 * itself.
 */
#include "ads/dravix.h"

#include <gtest/gtest.h>

#include "ads/ads_fixture.h"
#include "ads/ads_manager.h"
#include "ads/app_open_ad_manager.h"
#include "ads/banner_ad_manager.h"
#include "ads/interstitial_ad_manager.h"
#include "platform/prefs.h"
#include "platform/screen.h"
#include "platform/services/application.h"

namespace {

using platform::AdFormat;
using Velmora::AdsManager;

using DravixTest = test::AdsFixture;

TEST_F(DravixTest, AppOpenOnReturnNeedsMoreThan30SecondsSinceTheLastFullScreenAd) {
    for (float away : {20.0f, 31.0f}) {
        SCOPED_TRACE(away);
        TearDown();
        SetUp();
        RemoteConfig(R"({"SDKEnableOpenAds": false, "SDKMultipleOpenAds": true})");
        Boot();
        // Without a loaded ad the 20 s case would pass for the wrong reason.
        ASSERT_TRUE(dravix->AppOpen().IsLoaded());
        AdsManager::ShowInterstitial(nullptr, nullptr);
        RunUntil([&] { return !services->Primary().Playing() && !dravix->AdShowingAtTheMoment; }, 10.0f);
        // The time away is spent before the pause; pausing and resuming then follow with no frame
        // between them. 20 s falls short of the limit and 31 s passes it.
        Run(away);
        engine->SetApplicationPaused(true);
        engine->SetApplicationPaused(false);
        Run(0.5f);
        EXPECT_EQ(services->Primary().ShowRequests(AdFormat::AppOpen), away > 30.0f ? 1 : 0);
    }
}

// 40 s is past the 30 s limit, so it is the option, not the time, that holds the ad back.
TEST_F(DravixTest, AppOpenOnReturnWaitsWhilePausedAndWhileTheOptionIsOff) {
    Boot();  // SDKMultipleOpenAds stays off
    Run(40.0f);
    dravix->OnApplicationFocus(true);
    Run(0.5f);
    EXPECT_EQ(services->Primary().ShowRequests(AdFormat::AppOpen), 0);
}

TEST_F(DravixTest, StartUpAppOpenAdEndsTheWaitAndHidesTheBannerUntilItCloses) {
    RemoteConfig(R"({"SDK_adTimerInter": 20})");  // app-open ads on, as they start
    Boot(false);
    // Asked for during start-up: the wish is kept (IsWanted) while the cover is up, and the banner
    // appears without a second call once the ad has closed.
    AdsManager::ShowSmartBanner();
    RunUntil([&] { return dravix->IsStartupWaitOver(); }, 20.0f);
    EXPECT_EQ(services->GetAnalytics().Count("SDKStartTime"), 1u);
    Run(0.1f);
    EXPECT_TRUE(dravix->AppOpenCoverActive());
    EXPECT_TRUE(dravix->Banner().IsWanted());
    EXPECT_FALSE(services->Primary().IsBannerShowing());
    RunUntil([&] { return services->Primary().Playing().has_value(); }, 2.0f);
    EXPECT_EQ(services->Primary().Playing()->format, AdFormat::AppOpen);
    RunUntil([&] { return !dravix->AppOpen().IsShowing(); }, 10.0f);
    EXPECT_FALSE(dravix->AppOpenCoverActive());
    EXPECT_TRUE(services->Primary().IsBannerShowing());
    // The start-up ad counts as adTimerInter seconds old: the first interstitial is not held back by it.
    Run(0.1f);
    AdsManager::ShowInterstitial(nullptr, nullptr);
    Run(0.5f);
    EXPECT_EQ(services->Primary().ShowRequests(AdFormat::Interstitial), 1);
}

TEST_F(DravixTest, StartUpWaitEndsAtOnceWithoutAnAppOpenAdAndReportsItsLength) {
    // Replaces the fixture's configuration, which switches app-open ads off. With no fill, the
    // wait ends on the failed load and not on a time limit.
    RemoteConfig("{}");
    SetFill(AdFormat::AppOpen, false);
    Boot(false);
    RunUntil([&] { return dravix->IsStartupWaitOver(); }, 20.0f);
    EXPECT_LT(platform::Time::realtimeSinceStartup(), 3.0f);
    const std::vector<platform::AnalyticsEvent> events = services->GetAnalytics().Events();
    auto it =
        std::find_if(events.begin(), events.end(), [](const auto& e) { return e.name == "SDKStartTime"; });
    // Must stop the test on failure, because the lines below dereference the iterator.
    ASSERT_NE(it, events.end());
    ASSERT_NE(it->Find("Seconds"), nullptr);
    // The length is reported in whole seconds with a minus sign: a wait of 2.4 s would give -2.
    EXPECT_EQ(std::get<std::int64_t>(*it->Find("Seconds")),
              -static_cast<int>(platform::Time::realtimeSinceStartup()));
}

TEST_F(DravixTest, StartUpWaitTimesOutWhenTheAppOpenAdIsSlow) {
    RemoteConfig(R"({"SDKmaxWaitToShowOpenAd": 3})");
    platform::AdNetworkSettings settings = services->Primary().Settings();
    settings.Format(AdFormat::AppOpen).loadDelay = 10.0;
    services->Primary().Configure(settings);
    Boot(false);
    RunUntil([&] { return dravix->IsStartupWaitOver(); }, 20.0f);
    EXPECT_NEAR(platform::Time::realtimeSinceStartup(), 3.0f, 0.1f);
    // Takes the clock to about 13 s, past the 10 s load, so the ad has had time to arrive and
    // still must not show.
    Run(10.0f);
    EXPECT_EQ(services->Primary().ShowRequests(AdFormat::AppOpen), 0) << "a late ad is not shown at start";
}

TEST_F(DravixTest, RemoteSwitchMovesAFormatToTheSecondaryNetwork) {
    RemoteConfig(R"({"SDKEnableOpenAds": false, "SDKSecondaryRewardedVideo": true})");
    Boot();
    bool rewarded = false;
    AdsManager::ShowRewardBasedVideo([&](bool value) { rewarded = value; });
    Run(8.0f);
    EXPECT_TRUE(rewarded);
    // Both networks are set up alike, so only the request counts tell which one played the video.
    EXPECT_EQ(services->Secondary().ShowRequests(AdFormat::RewardedVideo), 1);
    EXPECT_EQ(services->Primary().ShowRequests(AdFormat::RewardedVideo), 0);
}

TEST_F(DravixTest, FailedLoadsAreRetriedAfterGrowingDelays) {
    SetFill(AdFormat::Interstitial, false);
    Boot(false);
    RunUntil([&] { return dravix->AdsSDKInitialized; }, 5.0f);
    std::vector<float> requests;
    // Already includes the first load, so requests[0] is the first retry, about 2.5 s in. The next
    // ones follow at about 7, 15.5 and 32 s, all within the 40 s watched.
    int seen = services->Primary().LoadRequests(AdFormat::Interstitial);
    const float start = platform::Time::realtimeSinceStartup();
    while (platform::Time::realtimeSinceStartup() - start < 40.0f) {
        Frame();
        if (int now = services->Primary().LoadRequests(AdFormat::Interstitial); now != seen) {
            seen = now;
            requests.push_back(platform::Time::realtimeSinceStartup() - start);
        }
    }
    // Each load answers after 0.5 s; the retries wait 2, 4, 8, 16 s after each failure.
    ASSERT_GE(requests.size(), 4u);
    EXPECT_NEAR(requests[1] - requests[0], 0.5f + 4.0f, 0.1f);
    EXPECT_NEAR(requests[2] - requests[1], 0.5f + 8.0f, 0.1f);
    EXPECT_NEAR(requests[3] - requests[2], 0.5f + 16.0f, 0.1f);
}

TEST_F(DravixTest, BannerShowsOnlyWhenAdsAreOnAndTheDeviceOnline) {
    struct Case {
        const char* what;
        const char* remote;
        bool online;
        bool shown;
    };
    const Case cases[] = {
        {"on", R"({"SDKEnableOpenAds": false})", true, true},
        {"ads off", R"({"SDKEnableOpenAds": false, "SDKareAdsShow": false})", true, false},
        {"offline", R"({"SDKEnableOpenAds": false})", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        RemoteConfig(c.remote);
        Boot();
        // Changed after Boot, so that start-up and the first loads do not depend on the connection
        // under test.
        platform::Application::SetInternetReachability(
            c.online ? platform::NetworkReachability::ReachableViaLocalAreaNetwork
                     : platform::NetworkReachability::NotReachable);
        AdsManager::ShowSmartBanner();
        Run(2.0f);
        EXPECT_EQ(services->Primary().IsBannerShowing(), c.shown);
        if (c.shown) {
            EXPECT_EQ(services->Primary().Banner().placement, "Game Banner");
            EXPECT_EQ(services->Primary().Banner().position, platform::BannerPosition::BottomCenter);
        }
    }
}

TEST_F(DravixTest, NoConnectionDialogButtons) {
    Boot();
    platform::Application::SetInternetReachability(platform::NetworkReachability::NotReachable);
    platform::Screen::SetResolution(1920, 1080);
    // More than a query: when offline it also opens the dialog and marks it as landscape or not,
    // so the wide resolution has to be set first.
    EXPECT_FALSE(dravix->isInternetAvailable());
    EXPECT_TRUE(dravix->noInternetDialogActive);
    EXPECT_TRUE(dravix->noInternetDialogLandscape);
    dravix->OnRetryInternetCheck();
    EXPECT_TRUE(dravix->noInternetDialogActive);
    platform::Application::SetInternetReachability(
        platform::NetworkReachability::ReachableViaCarrierDataNetwork);
    dravix->OnRetryInternetCheck();
    EXPECT_FALSE(dravix->noInternetDialogActive);
    dravix->OnQuitNoInternet();
    EXPECT_TRUE(engine->quitRequested());
    const std::vector<std::string> names = Events();
    // Retry was pressed twice, yet each name is expected exactly once; the repeated offline check
    // adds no second NoInternetConnection.
    for (const char* name : {"NoInternetConnection", "RetryInternetCheck", "AppQuitNoInternet"})
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
}

// With the check switched off, isInternetAvailable answers true though the device is unreachable,
// and opens no dialog.
TEST_F(DravixTest, OfflineWithoutTheCheckTheRequestGoesOn) {
    RemoteConfig(R"({"SDKEnableOpenAds": false, "SDKEnableNoInternetCheck": false})");
    Boot();
    platform::Application::SetInternetReachability(platform::NetworkReachability::NotReachable);
    EXPECT_TRUE(dravix->isInternetAvailable());
    EXPECT_FALSE(dravix->noInternetDialogActive);
    bool rewarded = false;
    AdsManager::ShowRewardBasedVideo([&](bool value) { rewarded = value; });
    Run(8.0f);
    EXPECT_TRUE(rewarded) << "an ad loaded before going offline still plays";
}

TEST_F(DravixTest, AppStartNumberIsCountedInThePreferences) {
    // Stored before Boot, since the component adds one as it starts and writes the sum back: 4
    // becomes 5.
    platform::Prefs::SetInt("SDKsessionNumber", 4);
    Boot();
    EXPECT_EQ(dravix->SDKsessionNumber, 5);
    EXPECT_EQ(platform::Prefs::GetInt("SDKsessionNumber"), 5);
}

TEST_F(DravixTest, ARequestBeforeTheNetworksStartedReportsFalseAndDoesNotStopTheGame) {
    Boot(false);
    // Starts as true so that the false checked below can only come from the callback.
    bool result = true;
    int calls = 0;
    AdsManager::ShowRewardBasedVideo([&](bool value) {
        result = value;
        ++calls;
    });
    // About three frames, half of the networks' 0.1 s start delay, so neither can have started.
    Run(0.05f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(result);
}

TEST_F(DravixTest, FrontEndCanCloseAPlayingAdBeforeItsReward) {
    SetEnding(AdFormat::RewardedVideo, platform::AdEnding::WaitForPlayer);
    Boot();
    int calls = 0;
    AdsManager::ShowRewardBasedVideo([&](bool) { ++calls; });
    // Past the 0.2 s show delay and well inside the 5 s ad, so it is still on screen to be closed.
    Run(1.0f);
    std::optional<platform::PlayingAd> ad = dravix->PlayingAd();
    ASSERT_TRUE(ad);
    EXPECT_EQ(ad->placement, "Rewarded Ad");
    EXPECT_GT(ad->remaining, 0.0);
    dravix->ClosePlayingAd();
    Run(1.0f);
    EXPECT_FALSE(dravix->PlayingAd());
    // Closing before the reward gives no callback at all, not a false.
    EXPECT_EQ(calls, 0);
}

}  // namespace
