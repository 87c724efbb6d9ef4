/*
 * Translates between the string keys of the remote configuration and the fields of the
 * monetisation component. Defaults builds the table of fallback values; Apply copies the active
 * values into the fields and then passes the logging and analytics switches on. The two key lists
 * are kept by hand, so a new key needs an entry in both, with the same type. Some key names come
 * from the settings, which therefore have to be final before either call.
 */
#include "ads/dravix_remote_config.h"

#include <cstdint>

#include "ads/dravix.h"
#include "analytics/analytics_manager.h"
#include "platform/services/outside_services.h"

namespace {

using Value = platform::RemoteValue;

Value Int(int value) {
    return Value(std::int64_t{value});
}

// Clamps instead of casting straight away, because a remote number may not fit an int: 3000000000
// becomes 2147483647, where a plain narrowing would typically give -1294967296.
int ToInt(std::int64_t value) {
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int>(value);
}

}  // namespace

// Entries that read `d` take the field's value at the time of the call, so after Apply they would
// return the applied values rather than the start values. Fixed entries can differ from the
// field's start value: the app-open wait is 7 here but 10 in the component.
std::map<std::string, platform::RemoteValue> DravixRemoteConfig::Defaults(const Dravix& d) const {
    std::map<std::string, Value> defaults = {
        {"SDKareAdsShow", true},
        {"SDK_adTimerInter", Int(d.adTimerInter)},
        {"Corvani_MaxWaitToShowFirstAd", Int(90)},
        {"Corvani_MaxWaitToShowAdBreak", Int(45)},
        {"Corvani_ShowAdBreakRV", false},
        {"SDKEnableOpenAds", d.EnableOpenAds},
        {"SDKMultipleOpenAds", d.ShowMultipleOpenAds},
        {"SDKmaxWaitToShowOpenAd", Int(7)},
        {"SDKSessionNumberToShowOpenAdFrom", Int(0)},
        {"SDKEnableNoInternetCheck", d.EnableNoInternetCheck},
        {"SDKTestMode", false},
        {"SDKisBannerAdaptive", d.isBannerAdaptive},
        {"SDKEnableLogs", false},
        {"SDKareExtraInterstatialShow", true},
        {"SDKDoubleBannerAds", false},
        {"SDKEnableQualityControl", false},
        {"SDKEnableInAppReview", false},
        {"SDKEnableForceUpdate", false},
        {"UserReviewLevelNo", Int(5)},
        {"isBannerCollapseable", false},
        {"LogAdRequests", false},
        {"LogBannerAdData", false},
        {"SDKEnableAdBreak", false},
        {"SDKAdBreakTimer", Int(60)},
    };
    // These names are data, so they are added after the fixed table; a name equal to a fixed key
    // would replace that key's default.
    defaults[d.settings.analyticsSwitchKey] = true;
    defaults[d.settings.analyticsDebugKey] = false;
    for (const std::string& key : d.settings.secondarySwitchKeys) defaults[key] = false;
    return defaults;
}

// Needs the component's services to be set already, since the last step dereferences them.
void DravixRemoteConfig::Apply(const platform::RemoteConfig& c, Dravix& d) {
    d.isAdsShow = c.GetBool("SDKareAdsShow");
    d.adTimerInter = ToInt(c.GetInt("SDK_adTimerInter"));
    d.maxWaitToShowFirstAd = ToInt(c.GetInt("Corvani_MaxWaitToShowFirstAd"));
    d.maxWaitToShowAdBreak = ToInt(c.GetInt("Corvani_MaxWaitToShowAdBreak"));
    d.ShowAdBreakRV = c.GetBool("Corvani_ShowAdBreakRV");
    d.EnableOpenAds = c.GetBool("SDKEnableOpenAds");
    d.ShowMultipleOpenAds = c.GetBool("SDKMultipleOpenAds");
    d.maxWaitToShowOpenAd = ToInt(c.GetInt("SDKmaxWaitToShowOpenAd"));
    sessionNumberToShowOpenAdFrom = ToInt(c.GetInt("SDKSessionNumberToShowOpenAdFrom"));
    d.EnableNoInternetCheck = c.GetBool("SDKEnableNoInternetCheck");
    d.isTestModeEnabled = c.GetBool("SDKTestMode");
    d.isBannerAdaptive = c.GetBool("SDKisBannerAdaptive");
    d.enableLogs = c.GetBool("SDKEnableLogs");
    d.areExtraInterstatialShow = c.GetBool("SDKareExtraInterstatialShow");
    d.doubleBannerAds = c.GetBool("SDKDoubleBannerAds");
    d.enableQualityControl = c.GetBool("SDKEnableQualityControl");
    d.enableInAppReview = c.GetBool("SDKEnableInAppReview");
    d.enableForceUpdate = c.GetBool("SDKEnableForceUpdate");
    d.userReviewLevelNo = ToInt(c.GetInt("UserReviewLevelNo"));
    d.isBannerCollapseable = c.GetBool("isBannerCollapseable");
    d.logAdRequests = c.GetBool("LogAdRequests");
    d.logBannerAdData = c.GetBool("LogBannerAdData");
    d.enableAdBreak = c.GetBool("SDKEnableAdBreak");
    d.adBreakTimer = ToInt(c.GetInt("SDKAdBreakTimer"));
    d.isAnalyticsEnabled = c.GetBool(d.settings.analyticsSwitchKey);
    d.analyticsDebugLogs = c.GetBool(d.settings.analyticsDebugKey);
    // The index is the numeric ad format, the same one UsesSecondary looks up, so the key array
    // must keep the order of the enum.
    for (std::size_t i = 0; i < platform::AD_FORMAT_COUNT; ++i)
        d.useSecondaryNetwork[i] = c.GetBool(d.settings.secondarySwitchKeys[i]);

    // The wrapper holds its own copies of these flags, so they have to be pushed again whenever
    // the fields change.
    AnalyticsManager& analytics = AnalyticsManager::Instance();
    analytics.logAdRequests = d.logAdRequests;
    analytics.logBannerAdData = d.logBannerAdData;
    analytics.SetEnabled(d.isAnalyticsEnabled);
    d.Services().GetAnalytics().SetDebugLogging(d.analyticsDebugLogs);
}
