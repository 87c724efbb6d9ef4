/*
 * Turns ad and game happenings into analytics events and hands them to the current outside
 * services. The general log methods and the two ad-data methods pass through MaySend, which needs
 * both the switch and the service's readiness, and then Send. SendGameEvent goes around both
 * checks, and logAdImpression looks at readiness alone. The level, network names and remote
 * switches are public fields of the single instance, read when an event is built, so they must be
 * set before the events that should carry them.
 */
#include "analytics/analytics_manager.h"

#include <array>
#include <memory>

#include "platform/log.h"
#include "platform/services/outside_services.h"
#include "platform/statics.h"

namespace {

std::unique_ptr<AnalyticsManager> instance;

// Drops the instance with its readiness, switch and level data; the next Instance call starts from
// the defaults.
TOYSHOP_STATIC_RESET({ instance.reset(); });

// Both tables are indexed by enum value, so their order and length must follow AdStatus and
// AdFormats; a new enumerator without an entry would read past the end.
constexpr std::array<std::string_view, 3> STATUS_NAMES = {"AdRequest", "AdClick", "AdPaid"};
constexpr std::array<std::string_view, 6> FORMAT_NAMES = {
    "Banner", "MedRect", "OpenAd", "Interestitial", "RewardedVideo", "RewardedInterestitial"};

// Stands in for ad details an event does not have, so the parameter is still sent.
const std::string NOT_AVAILABLE = "N.A";

platform::AnalyticsParameter Text(const char* name, std::string value) {
    return {name, std::move(value)};
}
platform::AnalyticsParameter Int(const char* name, std::int64_t value) {
    return {name, value};
}
platform::AnalyticsParameter Number(const char* name, double value) {
    return {name, value};
}

}  // namespace

std::string_view AdStatusName(AdStatus status) {
    return STATUS_NAMES[static_cast<std::size_t>(status)];
}
std::string_view AdFormatsName(AdFormats format) {
    return FORMAT_NAMES[static_cast<std::size_t>(format)];
}

// Maps by name rather than by number, as the two enums are separate. No network format yields
// MedRect, and a value outside the listed cases falls through to Banner.
AdFormats ToAdFormats(platform::AdFormat format) {
    switch (format) {
        case platform::AdFormat::Banner:
            return AdFormats::Banner;
        case platform::AdFormat::Interstitial:
            return AdFormats::Interestitial;
        case platform::AdFormat::RewardedVideo:
            return AdFormats::RewardedVideo;
        case platform::AdFormat::RewardedInterstitial:
            return AdFormats::RewardedInterestitial;
        case platform::AdFormat::AppOpen:
            return AdFormats::OpenAd;
    }
    return AdFormats::Banner;
}

AnalyticsManager& AnalyticsManager::Instance() {
    if (!instance) instance = std::make_unique<AnalyticsManager>();
    return *instance;
}

// The switch is tested first, so when both conditions fail only the switched-off message is
// logged. A refused event is not queued for later.
bool AnalyticsManager::MaySend(std::string_view eventName) const {
    if (!isEnabled) {
        platform::Log::Info("[Analytics]: analytics is switched off; \"" + std::string(eventName) +
                            "\" is not sent");
        return false;
    }
    if (!isReady) {
        platform::Log::Info("[Analytics]: the service is not ready; \"" + std::string(eventName) +
                            "\" is dropped");
        return false;
    }
    return true;
}

void AnalyticsManager::Send(const std::string& eventName,
                            std::vector<platform::AnalyticsParameter> parameters) const {
    if (platform::OutsideServices* services = platform::OutsideServices::Current())
        services->GetAnalytics().LogEvent(eventName, std::move(parameters));
}

void AnalyticsManager::SendGameEvent(const std::string& eventName) {
    if (platform::OutsideServices* services = platform::OutsideServices::Current())
        services->GetAnalytics().LogEvent(eventName);
}

void AnalyticsManager::logEvent(const std::string& eventName) {
    if (MaySend(eventName)) Send(eventName, {});
}

void AnalyticsManager::logEventWithStringValueParameter(const std::string& eventName,
                                                        const std::string& parameterName,
                                                        const std::string& parameterValue) {
    if (!MaySend(eventName)) return;
    // Either half missing makes the pair useless, but the event itself still goes out.
    if (parameterName.empty() || parameterValue.empty())
        Send(eventName, {});
    else
        Send(eventName, {{parameterName, parameterValue}});
}

void AnalyticsManager::logEventWithIntValueParameter(const std::string& eventName,
                                                     const std::string& parameterName, int parameterValue) {
    if (!MaySend(eventName)) return;
    // Only the name can be missing here; a value of 0 is sent like any other number.
    if (parameterName.empty())
        Send(eventName, {});
    else
        Send(eventName, {{parameterName, std::int64_t{parameterValue}}});
}

void AnalyticsManager::logPrimaryAdData(AdStatus status, AdFormats format, const std::string& placement,
                                        const platform::AdImpression* impression) {
    const std::string name(AdStatusName(status));
    // The remote filters come before MaySend, so an event they hold back leaves no log line. The
    // banner filter covers requests, clicks and paid events alike.
    if (status == AdStatus::AdRequest && !logAdRequests) return;
    if (format == AdFormats::Banner && !logBannerAdData) return;
    // From here on `impression` may be null only for a request, and the conditionals below read it
    // only when the event is not one.
    if (status != AdStatus::AdRequest && !impression) return;
    if (!MaySend(name)) return;
    const bool request = status == AdStatus::AdRequest;
    std::vector<platform::AnalyticsParameter> parameters;
    // A request has no ad yet, so even a `placement` passed in is replaced by the placeholder
    // text.
    parameters.push_back(Text("Placeholder", request ? NOT_AVAILABLE : placement));
    parameters.push_back(Int("LevelNo", currentLevelNumber));
    parameters.push_back(Text("AdSource", request ? NOT_AVAILABLE : impression->sourceName));
    parameters.push_back(Text("AdPlatform", primaryNetworkName));
    parameters.push_back(Text("AdUnitName", request ? NOT_AVAILABLE : impression->adUnit));
    parameters.push_back(Text("Currency", request ? NOT_AVAILABLE : "USD"));
    // "Revenue" changes type with the status: text for a request, a number for a click or paid
    // event.
    if (request)
        parameters.push_back(Text("Revenue", NOT_AVAILABLE));
    else
        parameters.push_back(Number("Revenue", impression->revenue));
    parameters.push_back(Int("LevelNo", currentLevelNumber));
    parameters.push_back(Text("LevelType", currentLevelType));
    parameters.push_back(Text("AdFormat", std::string(AdFormatsName(format))));
    Send(name, std::move(parameters));
}

// The remote filters of the primary network do not apply here: requests and banner events go out
// whenever MaySend agrees.
void AnalyticsManager::logSecondaryAdData(AdStatus status, AdFormats format, const std::string& placement,
                                          const platform::AdImpression* paid) {
    const std::string name(AdStatusName(status));
    if (!MaySend(name)) return;
    // A paid status with a null `paid` is still sent, with currency and revenue as placeholder
    // text; a `paid` given with another status is ignored.
    const bool hasPaid = status == AdStatus::AdPaid && paid;
    std::vector<platform::AnalyticsParameter> parameters;
    parameters.push_back(Text("Placeholder", placement));
    parameters.push_back(Int("LevelNo", currentLevelNumber));
    parameters.push_back(Text("AdSource", NOT_AVAILABLE));
    parameters.push_back(Text("AdPlatform", secondaryNetworkName));
    parameters.push_back(Text("AdUnitName", NOT_AVAILABLE));
    parameters.push_back(Text("Currency", hasPaid ? paid->currencyCode : NOT_AVAILABLE));
    // The value arrives in millionths of a currency unit: 12500 micros become 0.0125. The division
    // is done in double, so fractions survive.
    if (hasPaid)
        parameters.push_back(Number("Revenue", static_cast<double>(paid->revenueMicros) / 1'000'000.0));
    else
        parameters.push_back(Text("Revenue", NOT_AVAILABLE));
    parameters.push_back(Int("LevelNo", currentLevelNumber));
    parameters.push_back(Text("LevelType", currentLevelType));
    parameters.push_back(Text("AdFormat", std::string(AdFormatsName(format))));
    Send(name, std::move(parameters));
}

// Tests readiness directly instead of calling MaySend, so the monetisation switch does not hold
// this event back.
void AnalyticsManager::logAdImpression(const platform::AdImpression& impression) {
    if (!isReady) {
        platform::Log::Info("[Analytics]: the service is not ready; \"ad_impression\" is dropped");
        return;
    }
    Send("ad_impression",
         {Text("ad_platform", primaryNetworkName), Text("ad_source", impression.sourceName),
          Text("ad_unit_name", impression.adUnit), Text("ad_format", impression.networkFormatName),
          Number("value", impression.revenue), Text("currency", "USD")});
}
