/*
 * Checks which analytics events the ads code and the event wrapper send, in what order and with
 * which parameters. Most tests first set the remote configuration or stored preferences, then
 * boot, show an ad and run simulated time so that its callbacks arrive. What the fixture's
 * analytics service recorded is then compared as names or as "name=value" texts. One test skips
 * the boot and calls the wrapper directly, to check its readiness and enabled gates and its
 * handling of empty parameters.
 */
#include "analytics/analytics_manager.h"

#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ads/ads_fixture.h"
#include "ads/ads_manager.h"
#include "ads/dravix.h"
#include "platform/prefs.h"

namespace {

using platform::AdFormat;
using platform::AnalyticsEvent;
using platform::AnalyticsValue;
using Velmora::AdsManager;
using Lines = std::vector<std::string>;

// Matches the whole name and keeps the sending order, so index 0 is the first such event. The
// result is empty when there was none, so callers that index it need at least one match.
std::vector<AnalyticsEvent> Named(const std::vector<AnalyticsEvent>& events, const std::string& name) {
    std::vector<AnalyticsEvent> out;
    for (const AnalyticsEvent& e : events)
        if (e.name == name) out.push_back(e);
    return out;
}

// The parameters of an event as "name=value" texts, in order.
Lines Parameters(const AnalyticsEvent& event) {
    // A list and not a map, because order matters and a name may come twice: AdPaid carries
    // LevelNo in two places.
    Lines out;
    for (const platform::AnalyticsParameter& p : event.parameters)
        out.push_back(p.name + "=" +
                      std::visit(
                          [](const auto& v) {
                              // Generic over the types a value can hold. The stream's default
                              // format gives the short forms the tests expect, such as 0.02 and
                              // -3, where std::to_string would give 0.020000.
                              std::ostringstream text;
                              text << v;
                              return text.str();
                          },
                          p.value));
    return out;
}

using AnalyticsManagerTest = test::AdsFixture;

TEST_F(AnalyticsManagerTest, PaidInterstitialOnTheFirstStartSendsImpressionPaidAndFirstDayInThatOrder) {
    Boot();
    // Starting up sends events of its own, so only those after this count belong to the ad.
    const std::size_t before = Events().size();
    AdsManager::ShowInterstitial(nullptr, nullptr);
    Run(1.0f);
    EXPECT_EQ(EventsSince(before), (Lines{"ad_impression", "AdPaid", "D0_Inter_Imp"}));

    const std::vector<AnalyticsEvent> events = services->GetAnalytics().Events();
    EXPECT_EQ(Parameters(Named(events, "ad_impression")[0]),
              (Lines{"ad_platform=Primary Network", "ad_source=Primary Network Source",
                     "ad_unit_name=unit-Interstitial", "ad_format=INTER", "value=0.02", "currency=USD"}));
    EXPECT_EQ(Parameters(Named(events, "AdPaid")[0]),
              (Lines{"Placeholder=Interstitial Ad", "LevelNo=0", "AdSource=Primary Network Source",
                     "AdPlatform=Primary Network", "AdUnitName=unit-Interstitial", "Currency=USD",
                     "Revenue=0.02", "LevelNo=0", "LevelType=", "AdFormat=Interestitial"}));
    // The same impression is also reported as revenue to both attribution services, beside the
    // analytics events.
    ASSERT_EQ(services->Attribution(0).Revenues().size(), 1u);
    EXPECT_EQ(services->Attribution(1).Revenues()[0].adUnit, "unit-Interstitial");
}

TEST_F(AnalyticsManagerTest, NoFirstDayEventAfterTheFirstStart) {
    // Must be stored before Boot, so that this start no longer passes for the first one. The D0
    // event then drops out and the other two stay.
    platform::Prefs::SetInt("SDKsessionNumber", 1);
    Boot();
    const std::size_t before = Events().size();
    AdsManager::ShowInterstitial(nullptr, nullptr);
    Run(1.0f);
    EXPECT_EQ(EventsSince(before), (Lines{"ad_impression", "AdPaid"}));
}

TEST_F(AnalyticsManagerTest, SecondaryNetworkPaidImpression) {
    RemoteConfig(R"({"SDKEnableOpenAds": false, "SDKSecondaryRewardedVideo": true})");
    // Changes one field of the current settings and hands them back before Boot. EUR in the
    // expected AdPaid shows that the currency comes from the network's settings.
    platform::AdNetworkSettings settings = services->Secondary().Settings();
    settings.currencyCode = "EUR";
    services->Secondary().Configure(settings);
    Boot();
    const std::size_t before = Events().size();
    AdsManager::ShowRewardBasedVideo(nullptr);
    Run(1.0f);
    // Differs from the primary network's interstitial in two ways: there is no ad_impression, and
    // the first-day event comes before AdPaid.
    EXPECT_EQ(EventsSince(before), (Lines{"D0_RV_Imp", "AdPaid"}));
    EXPECT_EQ(Parameters(Named(services->GetAnalytics().Events(), "AdPaid")[0]),
              (Lines{"Placeholder=Rewarded Ad", "LevelNo=0", "AdSource=N.A", "AdPlatform=Secondary Network",
                     "AdUnitName=N.A", "Currency=EUR", "Revenue=0.02", "LevelNo=0",
                     "LevelType=", "AdFormat=RewardedVideo"}));
}

TEST_F(AnalyticsManagerTest, RemoteGatesOnAdRequestsAndBannerData) {
    struct Case {
        bool logAdRequests;
        bool logBannerAdData;
    };
    // Each switch is on alone once, so a switch wired to the other's events would fail a case.
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
        // The flags print as digits: requests on and banner data off reads "10".
        SCOPED_TRACE(std::to_string(c.logAdRequests) + std::to_string(c.logBannerAdData));
        // Every case needs fresh services, or the event counts below would include those of the
        // case before.
        TearDown();
        SetUp();
        RemoteConfig(std::string(R"({"SDKEnableOpenAds": false, "LogAdRequests": )") +
                     (c.logAdRequests ? "true" : "false") + R"(, "LogBannerAdData": )" +
                     (c.logBannerAdData ? "true" : "false") + "}");
        platform::Prefs::DeleteKey("SDKsessionNumber");  // every case is a first start
        Boot();
        // The start-up loaded the interstitial (and the others) from the primary network.
        const std::vector<AnalyticsEvent> requests = Named(services->GetAnalytics().Events(), "AdRequest");
        EXPECT_EQ(requests.empty(), !c.logAdRequests);
        if (!requests.empty()) {
            EXPECT_EQ(Parameters(requests[0]),
                      (Lines{"Placeholder=N.A", "LevelNo=0", "AdSource=N.A", "AdPlatform=Primary Network",
                             "AdUnitName=N.A", "Currency=N.A", "Revenue=N.A", "LevelNo=0",
                             "LevelType=", "AdFormat=Interestitial"}));
        }
        AdsManager::ShowSmartBanner();
        Run(2.0f);
        // The click that follows only means something on a visible banner, so the test stops here
        // if none is showing.
        ASSERT_TRUE(services->Primary().IsBannerShowing());
        services->Primary().ClickBanner();
        Run(0.1f);
        EXPECT_EQ(services->GetAnalytics().Count("AdClick"), c.logBannerAdData ? 1u : 0u);
        EXPECT_EQ(services->GetAnalytics().Count("D0_Banner_Imp"), 1u)
            << "the first-day event is not banner data";
    }
}

TEST_F(AnalyticsManagerTest, StartUpEventsOfTheMonetisationComponent) {
    Boot();
    const std::vector<AnalyticsEvent> events = services->GetAnalytics().Events();
    // Asserts the count first, because the next check indexes the first match.
    ASSERT_EQ(Named(events, "SDKInfo").size(), 1u);
    EXPECT_EQ(Parameters(Named(events, "SDKInfo")[0]), Lines{"Version=9.8.7"});
    ASSERT_EQ(Named(events, "SDKStartTime").size(), 1u);
}

TEST_F(AnalyticsManagerTest, WrapperDropsEventsWhileNotReadyOrSwitchedOff) {
    AnalyticsManager& analytics = AnalyticsManager::Instance();
    // Nothing has booted, so the wrapper is not ready yet, and the event is dropped with a log
    // line instead of being held for later.
    analytics.logEvent("Early");
    EXPECT_TRUE(platform::Log::Contains("\"Early\" is dropped"));
    analytics.SetReady(true);
    // Now ready but switched off: either gate alone is enough to stop an event.
    analytics.SetEnabled(false);
    analytics.logEvent("Off");
    analytics.SetEnabled(true);
    // An empty name or an empty value costs the event its parameter, not its sending.
    analytics.logEventWithStringValueParameter("Text", "Version", "");
    analytics.logEventWithStringValueParameter("Text", "", "x");
    analytics.logEventWithStringValueParameter("Text", "Version", "1");
    analytics.logEventWithIntValueParameter("Number", "Seconds", -3);
    const std::vector<AnalyticsEvent> events = services->GetAnalytics().Events();
    // Three "Text" and one "Number". "Early" and "Off" are missing, so opening a gate later does
    // not bring back what was dropped.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_TRUE(events[0].parameters.empty());
    EXPECT_TRUE(events[1].parameters.empty());
    EXPECT_EQ(Parameters(events[2]), Lines{"Version=1"});
    EXPECT_EQ(Parameters(events[3]), Lines{"Seconds=-3"});
}

TEST_F(AnalyticsManagerTest, RemoteSwitchTurnsTheWrapperOff) {
    RemoteConfig(R"({"SDKEnableOpenAds": false, "SDKEnableAnalytics": false})");
    Boot();
    AdsManager::ShowInterstitial(nullptr, nullptr);
    Run(1.0f);
    // Compares the whole list, not just what followed the boot, so the start-up events are shown
    // to be held back as well.
    EXPECT_EQ(Events(), (Lines{"ad_impression"})) << "only the readiness gate applies to ad_impression";
}

TEST_F(AnalyticsManagerTest, AHeadlessRunLeavesItsEventsInTheDataFolder) {
    Boot();
    AdsManager::ShowInterstitial(nullptr, nullptr);
    Run(1.0f);
    std::ifstream in(dir.File("analytics.jsonl"));
    Lines fromFile;
    // Every line of the file is a JSON object of its own, so it is parsed line by line.
    for (std::string line; std::getline(in, line);) fromFile.push_back(nlohmann::json::parse(line)["event"]);
    EXPECT_EQ(fromFile, Events());
    // Two empty lists would also be equal, so the comparison above needs this to prove anything.
    EXPECT_FALSE(fromFile.empty());
}

}  // namespace
