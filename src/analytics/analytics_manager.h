#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/services/ad_network.h"
#include "platform/services/analytics.h"

/// What happened to an ad, sent as the event name of ad events.
enum class AdStatus { AdRequest = 0, AdClick = 1, AdPaid = 2 };
/// The ad format of an ad event.
enum class AdFormats {
    Banner = 0,
    MedRect = 1,
    OpenAd = 2,
    Interestitial = 3,
    RewardedVideo = 4,
    RewardedInterestitial = 5
};

/// "AdRequest", "AdClick", "AdPaid".
std::string_view AdStatusName(AdStatus status);
/// "Banner", "MedRect", "OpenAd", "Interestitial", "RewardedVideo", "RewardedInterestitial".
std::string_view AdFormatsName(AdFormats format);
/// The analytics format of a network format.
AdFormats ToAdFormats(platform::AdFormat format);

/// The analytics wrapper the monetisation component sends its events through: it drops events while the
/// switch is off or before the analytics service has reported its dependencies available, and builds the
/// ad events of both ad networks. One instance, created on first use; events go to the current outside
/// services (none installed: dropped).
class AnalyticsManager {
public:
    /// The one instance.
    static AnalyticsManager& Instance();
    /// The game's own events (zones, upgrades, purchases) go straight to the analytics service: neither the
    /// monetisation switch nor the service's readiness holds them back.
    static void SendGameEvent(const std::string& eventName);

    /// The analytics service reported its dependencies available: events may be sent from now on.
    void SetReady(bool ready) { isReady = ready; }
    bool IsReady() const { return isReady; }
    /// The monetisation component's analytics switch.
    void SetEnabled(bool enabled) { isEnabled = enabled; }
    bool IsEnabled() const { return isEnabled; }

    /// Sends `eventName` without parameters when the switch is on and the service ready.
    void logEvent(const std::string& eventName);
    /// Sends the event with one text parameter; an empty name or value sends it without parameters.
    void logEventWithStringValueParameter(const std::string& eventName, const std::string& parameterName,
                                          const std::string& parameterValue);
    /// Sends the event with one whole-number parameter.
    void logEventWithIntValueParameter(const std::string& eventName, const std::string& parameterName,
                                       int parameterValue);

    /// Ad event of the primary network. `impression` is the network's impression data (null for a load
    /// request); events other than requests without impression data are not sent.
    void logPrimaryAdData(AdStatus status, AdFormats format, const std::string& placement,
                          const platform::AdImpression* impression);
    /// Ad event of the secondary network; `paid` carries the paid value for AdPaid (null otherwise).
    void logSecondaryAdData(AdStatus status, AdFormats format, const std::string& placement,
                            const platform::AdImpression* paid);

    /// "ad_impression" of a paid primary-network impression (sent whenever the service is ready).
    void logAdImpression(const platform::AdImpression& impression);

    int currentLevelNumber = 0;      // level number attached to ad events (0: no level progression)
    std::string currentLevelType;    // level type attached to ad events
    bool logAdRequests = false;      // remote key "LogAdRequests"
    bool logBannerAdData = false;    // remote key "LogBannerAdData"
    std::string primaryNetworkName;  // "AdPlatform" of primary-network events (a setting)
    std::string secondaryNetworkName;

private:
    /// True when an event may go out; otherwise logs why it does not.
    bool MaySend(std::string_view eventName) const;
    void Send(const std::string& eventName, std::vector<platform::AnalyticsParameter> parameters) const;

    bool isReady = false;
    bool isEnabled = true;
};
