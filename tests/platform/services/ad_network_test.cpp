/*
 * Checks how a simulated ad network turns load, show, close and banner requests into listener
 * callbacks. The fixture sets short delays, registers a recording listener and initialises the
 * network; tests then make a request, pass time with Advance and compare the recorded lines. Since
 * the record is read straight after Advance, that call must not return before the callbacks now
 * due have been delivered. Advance(0.0) delivers what is already due without moving time. The last
 * test needs no fixture and covers reading settings from JSON.
 */
#include "platform/services/ad_network.h"

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/services/application.h"
#include "platform/services/recording_ad_listener.h"
#include "platform/statics.h"

namespace {

using platform::AdEnding;
using platform::AdFormat;
using platform::AdNetwork;
using Lines = std::vector<std::string>;

// A network with short, round delays: initialisation 0.1 s, loads 0.5 s, show 0.2 s, ads 4 s long.
class AdNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Statics::ResetAll();
        platform::Log::SetEcho(false);
        platform::AdNetworkSettings settings;
        settings.initDelay = 0.1;
        settings.sourceName = "Served By";
        for (auto& format : settings.formats) {
            format.loadDelay = 0.5;
            format.showDelay = 0.2;
            format.duration = 4.0;
            format.revenue = 0.0125;
        }
        // Configuring comes before Initialize so that the 0.1 s delay applies, and the Advance
        // below covers exactly that delay. The record is then cleared, so that tests do not see
        // the lines from initialisation.
        network.Configure(settings);
        network.AddListener(&listener);
        network.Initialize("app-key", true);
        network.Advance(0.1);
        listener.Clear();
    }
    void TearDown() override {
        // The network holds a plain pointer, and the listener, declared after it, is destroyed
        // first. Removing it here keeps the network from being left with a dangling pointer.
        network.RemoveListener(&listener);
        platform::Statics::ResetAll();
    }

    // Changes one field on a copy of the stored behaviour and writes it back, so the delays,
    // duration and revenue chosen in SetUp stay in force.
    void SetEnding(AdFormat format, AdEnding ending) {
        platform::AdFormatBehaviour b = network.Settings().Format(format);
        b.ending = ending;
        network.SetFormat(format, b);
    }
    // Passes exactly the load delay and then the show delay, so on return the ad has just been
    // displayed and its full 4 s still lie ahead. The record then holds the loaded, displayed and
    // paid lines.
    void LoadAndShow(AdFormat format) {
        network.Load(format, "unit-1");
        network.Advance(0.5);
        network.Show(format, "Place");
        network.Advance(0.2);
    }

    AdNetwork network{"Test Network"};
    test::RecordingAdListener listener;
};

TEST_F(AdNetworkTest, LoadAnswersAfterItsDelayFromTheNetworkThread) {
    network.Load(AdFormat::Interstitial, "unit-1");
    // At 0.4 s the load is still 0.1 s short of its delay, so neither a callback nor readiness may
    // show yet.
    network.Advance(0.4);
    EXPECT_TRUE(listener.Lines().empty());
    EXPECT_FALSE(network.IsReady(AdFormat::Interstitial));
    network.Advance(0.1);
    EXPECT_EQ(listener.Lines(), Lines{"loaded Interstitial"});
    EXPECT_TRUE(network.IsReady(AdFormat::Interstitial));
    EXPECT_TRUE(listener.AllOffThread(std::this_thread::get_id()));
}

TEST_F(AdNetworkTest, LoadFailures) {
    struct Case {
        const char* what;
        bool fill;
        bool online;
        std::string unit;
        const char* expected;
    };
    // Each case breaks one condition and leaves the other two good, so the message can be traced
    // to a single cause.
    const Case cases[] = {
        {"no fill", false, true, "unit-1", "load failed RewardedVideo: no fill"},
        {"offline", true, false, "unit-1", "load failed RewardedVideo: no connection"},
        {"no unit", true, true, "", "load failed RewardedVideo: no ad unit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        listener.Clear();
        platform::AdFormatBehaviour b = network.Settings().Format(AdFormat::RewardedVideo);
        // Set in each case, because the behaviour persists in the network: without this the
        // refusal from the first case would carry over to the next two.
        b.fill = c.fill;
        network.SetFormat(AdFormat::RewardedVideo, b);
        platform::Application::SetInternetReachability(
            c.online ? platform::NetworkReachability::ReachableViaLocalAreaNetwork
                     : platform::NetworkReachability::NotReachable);
        network.Load(AdFormat::RewardedVideo, c.unit);
        network.Advance(0.5);
        EXPECT_EQ(listener.Lines(), Lines{c.expected});
        EXPECT_FALSE(network.IsReady(AdFormat::RewardedVideo));
    }
}

TEST_F(AdNetworkTest, InitialisationNeedsAKeyAndLoadsNeedInitialisation) {
    AdNetwork fresh("Fresh");
    test::RecordingAdListener freshListener;
    fresh.AddListener(&freshListener);
    // Loading before Initialize still gets an answer, a failure through the listener, and that
    // line must come before the failed initialisation.
    fresh.Load(AdFormat::Banner, "unit");
    fresh.Advance(1.0);
    fresh.Initialize("", false);
    fresh.Advance(1.0);
    EXPECT_EQ(freshListener.Lines(),
              (Lines{"load failed Banner: not initialised", "init failed: no app key"}));
    EXPECT_FALSE(fresh.IsInitialized());
    fresh.RemoveListener(&freshListener);
}

TEST_F(AdNetworkTest, EndingsOfARewardedVideo) {
    struct Case {
        AdEnding ending;
        double watch;  // seconds after display before looking
        Lines expected;
    };
    // Watching for 4 s reaches the end of the ad, where Rewarded gives the reward and closes,
    // while ClosedEarly closes without one. WaitForPlayer gives the reward once the countdown has
    // run out but stays open even after 10 s, so that case has no closed line and Playing still
    // holds a value.
    const Case cases[] = {
        {AdEnding::Rewarded,
         4.0,
         {"displayed RewardedVideo", "paid RewardedVideo", "rewarded RewardedVideo", "closed RewardedVideo"}},
        {AdEnding::ClosedEarly,
         4.0,
         {"displayed RewardedVideo", "paid RewardedVideo", "closed RewardedVideo"}},
        {AdEnding::WaitForPlayer,
         10.0,
         {"displayed RewardedVideo", "paid RewardedVideo", "rewarded RewardedVideo"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ending));
        network.ClosePlayingAd();  // whatever the previous case left on screen
        // Lets any closed line from the previous ad arrive before the record is cleared; otherwise
        // it could turn up among the lines of this case.
        network.Advance(0.0);
        listener.Clear();
        SetEnding(AdFormat::RewardedVideo, c.ending);
        LoadAndShow(AdFormat::RewardedVideo);
        network.Advance(c.watch);
        Lines lines = listener.Lines();
        lines.erase(lines.begin());  // "loaded"
        EXPECT_EQ(lines, c.expected);
        EXPECT_EQ(network.Playing().has_value(), c.ending == AdEnding::WaitForPlayer);
    }
}

TEST_F(AdNetworkTest, APersonClosingBeforeTheCountdownEndsGetsNoReward) {
    SetEnding(AdFormat::RewardedInterstitial, AdEnding::WaitForPlayer);
    LoadAndShow(AdFormat::RewardedInterstitial);
    network.Advance(1.5);
    std::optional<platform::PlayingAd> ad = network.Playing();
    ASSERT_TRUE(ad);
    EXPECT_EQ(ad->format, AdFormat::RewardedInterstitial);
    EXPECT_EQ(ad->placement, "Place");
    EXPECT_TRUE(ad->displayed);
    // The 4 s ad has been on screen for 1.5 s, since LoadAndShow stops at the moment of display.
    EXPECT_DOUBLE_EQ(ad->remaining, 2.5);
    network.ClosePlayingAd();
    network.Advance(0.0);
    EXPECT_EQ(listener.Lines().back(), "closed RewardedInterstitial");
    for (const std::string& line : listener.Lines()) EXPECT_NE(line, "rewarded RewardedInterstitial");
    EXPECT_FALSE(network.Playing());
}

TEST_F(AdNetworkTest, RewardActionRewardsThenCloses) {
    SetEnding(AdFormat::RewardedVideo, AdEnding::WaitForPlayer);
    LoadAndShow(AdFormat::RewardedVideo);
    // No time has passed since display, so the reward comes from this call and not from the
    // countdown; the same call also closes the ad.
    network.RewardPlayingAd();
    network.Advance(0.0);
    Lines lines = listener.Lines();
    // Guards the index below, since size() - 2 on an unsigned size would wrap round with fewer
    // than two lines.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "rewarded RewardedVideo");
    EXPECT_EQ(lines.back(), "closed RewardedVideo");
}

TEST_F(AdNetworkTest, ShowFailures) {
    network.Show(AdFormat::Interstitial, "Place");
    network.Advance(0.0);
    EXPECT_EQ(listener.Lines(), Lines{"display failed Interstitial: no ad loaded"});

    listener.Clear();
    LoadAndShow(AdFormat::Interstitial);
    network.Load(AdFormat::AppOpen, "unit-2");
    network.Advance(0.5);
    // The interstitial has used 0.5 s of its 4 s while the second ad loaded, so it still holds the
    // screen and the request is refused.
    network.Show(AdFormat::AppOpen, "Place");
    network.Advance(0.0);
    EXPECT_EQ(listener.Lines().back(), "display failed AppOpen: another ad is showing");
    EXPECT_TRUE(network.IsReady(AdFormat::AppOpen)) << "a refused show must keep the loaded ad";

    network.Advance(4.0);  // the interstitial ends
    platform::AdFormatBehaviour b = network.Settings().Format(AdFormat::AppOpen);
    // The ad kept through the refusal is used here without another load. Unlike a refusal, a
    // failed display uses the ad up, so IsReady turns false.
    b.showFails = true;
    network.SetFormat(AdFormat::AppOpen, b);
    network.Show(AdFormat::AppOpen, "Place");
    network.Advance(0.0);
    EXPECT_EQ(listener.Lines().back(), "display failed AppOpen: the ad failed to display");
    EXPECT_FALSE(network.IsReady(AdFormat::AppOpen));
}

TEST_F(AdNetworkTest, ImpressionCarriesTheRevenueAndNames) {
    LoadAndShow(AdFormat::Interstitial);
    ASSERT_EQ(listener.Impressions().size(), 1u);
    const platform::AdImpression impression = listener.Impressions()[0];
    EXPECT_EQ(impression.placement, "Place");
    EXPECT_EQ(impression.adUnit, "unit-1");
    // The network name comes from the constructor argument, while the source name below is the one
    // set in SetUp.
    EXPECT_EQ(impression.networkName, "Test Network");
    EXPECT_EQ(impression.sourceName, "Served By");
    EXPECT_EQ(impression.networkFormatName, "INTER");
    EXPECT_DOUBLE_EQ(impression.revenue, 0.0125);
    // Micros are millionths of the currency unit: 0.0125 * 1,000,000 = 12,500.
    EXPECT_EQ(impression.revenueMicros, 12500);
    EXPECT_EQ(impression.currencyCode, "USD");
}

TEST_F(AdNetworkTest, BannerShowsHidesAndCountsClicks) {
    network.ShowBanner(
        {"Game Banner", "", platform::BannerSize::Standard, platform::BannerPosition::Bottom, true, false});
    network.Advance(0.0);
    EXPECT_EQ(listener.Lines(), Lines{"display failed Banner: no banner loaded"});
    listener.Clear();

    network.Load(AdFormat::Banner, "banner-unit");
    network.Advance(0.5);
    // Asks for a different position from the refused request above, so the check below shows that
    // this request's value is the one in use.
    network.ShowBanner({"Game Banner", "", platform::BannerSize::Standard,
                        platform::BannerPosition::BottomCenter, true, false});
    network.Advance(0.2);
    EXPECT_TRUE(network.IsBannerShowing());
    EXPECT_EQ(network.Banner().adUnit, "banner-unit");
    EXPECT_EQ(network.Banner().position, platform::BannerPosition::BottomCenter);
    network.ClickBanner();
    network.Advance(0.0);
    EXPECT_EQ(listener.Lines(),
              (Lines{"loaded Banner", "displayed Banner", "paid Banner", "clicked Banner"}));

    network.HideBanner();
    // Hiding takes effect at once, with no Advance in between.
    EXPECT_FALSE(network.IsBannerShowing());
    network.ClickBanner();
    network.Advance(0.0);
    EXPECT_EQ(listener.Lines().size(), 4u) << "a hidden banner cannot be clicked";
}

TEST_F(AdNetworkTest, RemovedListenerHearsNothingMore) {
    network.Load(AdFormat::Interstitial, "unit-1");
    // Removed while the load is still pending, so its answer must not reach the listener. TearDown
    // removes it a second time, so removing a listener that is no longer registered has to be
    // harmless.
    network.RemoveListener(&listener);
    network.Advance(0.5);
    EXPECT_TRUE(listener.Lines().empty());
}

TEST(AdNetworkSettings, JsonOverridesOnlyWhatItNamesAndRefusesWrongMembers) {
    platform::AdNetworkSettings settings;
    std::string error;
    auto json = nlohmann::json::parse(
        R"({"initDelay": 1.5, "formats": {"RewardedVideo": {"fill": false, "ending": "ClosedEarly"}}})");
    ASSERT_TRUE(platform::AdNetworkSettings::ApplyJson(json, settings, error)) << error;
    EXPECT_DOUBLE_EQ(settings.initDelay, 1.5);
    EXPECT_FALSE(settings.Format(AdFormat::RewardedVideo).fill);
    EXPECT_EQ(settings.Format(AdFormat::RewardedVideo).ending, AdEnding::ClosedEarly);
    // The JSON does not mention Interstitial, so its fill must keep the default of true.
    EXPECT_TRUE(settings.Format(AdFormat::Interstitial).fill);

    // Each message starts with the path of the offending member. The text is searched for rather
    // than compared whole, so a longer message passes too.
    const std::pair<const char*, const char*> bad[] = {
        {R"({"formats": {"Popup": {}}})", ".formats.Popup: not an ad format"},
        {R"({"formats": {"Banner": {"loadDelay": -1}}})",
         ".formats.Banner.loadDelay: expected a number of at least 0"},
        {R"({"formats": {"Banner": {"ending": "Later"}}})", ".formats.Banner.ending"},
        {R"({"initFails": "yes"})", ".initFails: expected true or false"},
    };
    for (const auto& [text, expected] : bad) {
        SCOPED_TRACE(text);
        platform::AdNetworkSettings before = settings;
        EXPECT_FALSE(platform::AdNetworkSettings::ApplyJson(nlohmann::json::parse(text), settings, error));
        EXPECT_NE(error.find(expected), std::string::npos) << error;
        // A refused document must leave the earlier 1.5 in place.
        EXPECT_DOUBLE_EQ(settings.initDelay, before.initDelay);
    }
}

}  // namespace
