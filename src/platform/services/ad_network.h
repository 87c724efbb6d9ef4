#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/services/service_thread.h"

namespace platform {

/// The ad formats a network serves.
enum class AdFormat {
    Banner = 0,
    Interstitial = 1,
    RewardedVideo = 2,
    RewardedInterstitial = 3,
    AppOpen = 4
};
inline constexpr std::size_t AD_FORMAT_COUNT = 5;

/// "Banner", "Interstitial", "RewardedVideo", "RewardedInterstitial", "AppOpen".
std::string_view AdFormatName(AdFormat format);
/// The format named `name` (as `AdFormatName` writes it), if any.
std::optional<AdFormat> AdFormatFromName(std::string_view name);
/// Whether the format pays its viewer a reward.
constexpr bool IsRewardedFormat(AdFormat format) {
    return format == AdFormat::RewardedVideo || format == AdFormat::RewardedInterstitial;
}

/// How a full-screen ad ends once it is displayed.
enum class AdEnding {
    Rewarded,       // plays its whole duration, pays the reward (rewarded formats), closes by itself
    ClosedEarly,    // the viewer closes it half-way through: no reward
    WaitForPlayer,  // a person is watching: the reward comes when the countdown ends, the close when they
                    // press it
};

/// What one format of a substitute network does when asked.
struct AdFormatBehaviour {
    bool fill = true;                      // loads succeed (false: "no fill")
    double loadDelay = 0.5;                // seconds from a load request to its answer
    double showDelay = 0.2;                // seconds from a show request to the ad on screen
    double duration = 5.0;                 // seconds the ad plays
    AdEnding ending = AdEnding::Rewarded;  // how a displayed ad ends
    bool showFails = false;                // a loaded ad fails to display
    double revenue = 0.001;                // revenue of one impression, in `currencyCode`
};

/// Behaviour of a substitute network: set by tests, by the developer overlay, or by players in the data
/// folder's service file.
struct AdNetworkSettings {
    std::string sourceName;  // the network that serves impressions; empty: the network itself
    std::string currencyCode = "USD";
    double initDelay = 0.2;  // seconds from Initialize to its answer
    bool initFails = false;  // initialisation reports failure
    std::array<AdFormatBehaviour, AD_FORMAT_COUNT> formats{};

    AdFormatBehaviour& Format(AdFormat format) { return formats[static_cast<std::size_t>(format)]; }
    const AdFormatBehaviour& Format(AdFormat format) const {
        return formats[static_cast<std::size_t>(format)];
    }

    /// Overrides the members present in `json` (`{"formats": {"Interstitial": {"fill": false}}}` and so on).
    /// On a wrong member returns false with `error` naming its JSON path, and leaves `out` unchanged.
    static bool ApplyJson(const nlohmann::json& json, AdNetworkSettings& out, std::string& error);
};

/// Banner sizes and screen positions a banner can be asked for.
enum class BannerSize { Standard = 0, Large = 1, MediumRectangle = 2 };
enum class BannerPosition { Top = 0, TopCenter = 1, Bottom = 2, BottomCenter = 3 };

/// The banner as last requested, for the front end to draw.
struct BannerRequest {
    std::string placement;
    std::string adUnit;
    BannerSize size = BannerSize::Standard;
    BannerPosition position = BannerPosition::Bottom;
    bool adaptive = false;
    bool collapsible = false;
};

/// One paid impression as the network reports it.
struct AdImpression {
    AdFormat format = AdFormat::Banner;
    std::string placement;
    std::string adUnit;
    std::string networkName;         // the reporting network
    std::string sourceName;          // the network that served the ad
    std::string networkFormatName;   // the network's own name of the format ("INTER", "REWARDED" …)
    double revenue = 0.0;            // in `currencyCode`
    std::int64_t revenueMicros = 0;  // the same in millionths
    std::string currencyCode;
};

/// The full-screen ad on screen, for the front end's card and for tests.
struct PlayingAd {
    AdFormat format = AdFormat::Interstitial;
    std::string placement;
    std::string adUnit;
    bool displayed = false;     // false while the ad is still coming up
    double duration = 0.0;      // seconds it plays
    double remaining = 0.0;     // seconds until its countdown ends
    bool rewardEarned = false;  // the reward notification was sent
};

/// Receives a network's notifications, on the network's thread. A listener removed with `RemoveListener`
/// is never called afterwards (removal waits for a notification in progress).
class AdNetworkListener {
public:
    virtual ~AdNetworkListener() = default;
    /// Answer to `Initialize`.
    virtual void OnInitialized(bool /*success*/, const std::string& /*error*/) {}
    virtual void OnAdLoaded(AdFormat, const std::string& /*adUnit*/) {}
    virtual void OnAdLoadFailed(AdFormat, const std::string& /*adUnit*/, const std::string& /*error*/) {}
    virtual void OnAdDisplayed(AdFormat, const std::string& /*placement*/) {}
    virtual void OnAdDisplayFailed(AdFormat, const std::string& /*placement*/, const std::string& /*error*/) {
    }
    virtual void OnAdClicked(AdFormat, const std::string& /*placement*/) {}
    virtual void OnAdPaid(const AdImpression&) {}
    /// The viewer earned the reward of a rewarded format; always before that ad's close.
    virtual void OnAdRewarded(AdFormat, const std::string& /*placement*/) {}
    virtual void OnAdClosed(AdFormat, const std::string& /*placement*/) {}
};

/// A substitute ad network: it loads, shows and closes ads as its settings say and sends every notification
/// from its own thread. One full-screen ad plays at a time; the banner is independent of it.
class AdNetwork {
public:
    /// `name` is the network's own name, reported with its impressions and in log lines.
    explicit AdNetwork(std::string name, AdNetworkSettings settings = {});
    ~AdNetwork();

    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    const std::string& Name() const { return name_; }

    /// Replaces the behaviour; requests already under way keep the behaviour they started with.
    void Configure(const AdNetworkSettings& settings);
    /// Replaces the behaviour of one format.
    void SetFormat(AdFormat format, const AdFormatBehaviour& behaviour);
    AdNetworkSettings Settings() const;

    void AddListener(AdNetworkListener* listener);
    void RemoveListener(AdNetworkListener* listener);

    /// Starts the network with its app key; answers with OnInitialized. An empty key fails.
    void Initialize(const std::string& appKey, bool testMode);
    bool IsInitialized() const;
    bool IsTestMode() const;

    /// Asks for an ad of `format`; answers with OnAdLoaded or OnAdLoadFailed after the format's load delay.
    /// Fails when the network is not initialised, the device is offline, the unit is empty or there is no
    /// fill.
    void Load(AdFormat format, const std::string& adUnit);
    /// A loaded ad of `format` is waiting to be shown.
    bool IsReady(AdFormat format) const;

    /// Shows the loaded full-screen ad of `format`; answers with OnAdDisplayed and OnAdPaid, then
    /// (rewarded formats) OnAdRewarded and OnAdClosed as the format's ending says, or OnAdDisplayFailed.
    void Show(AdFormat format, const std::string& placement);

    /// Shows the loaded banner (OnAdDisplayed, OnAdPaid) or answers OnAdDisplayFailed.
    void ShowBanner(const BannerRequest& request);
    /// Hides the banner at once; the loaded banner stays for the next ShowBanner.
    void HideBanner();
    bool IsBannerShowing() const;
    /// The banner as last shown.
    BannerRequest Banner() const;

    /// The full-screen ad on screen, if any.
    std::optional<PlayingAd> Playing() const;
    /// The viewer pressed the card's close button: the ad closes, with no reward unless already earned.
    void ClosePlayingAd();
    /// The viewer watched to the end: the reward (rewarded formats) and then the close.
    void RewardPlayingAd();
    /// The viewer tapped the full-screen ad.
    void ClickPlayingAd();
    /// The viewer tapped the banner.
    void ClickBanner();

    /// Number of load requests of `format` so far (tests read it).
    int LoadRequests(AdFormat format) const;
    /// Number of show requests of `format` so far, banner included.
    int ShowRequests(AdFormat format) const;

    /// Moves the network's clock (see ServiceThread::Advance).
    void Advance(double seconds) { thread_.Advance(seconds); }
    ServiceThread& Thread() { return thread_; }

    /// The network's own name of a format, as its impressions carry it.
    static std::string_view NetworkFormatName(AdFormat format);

private:
    struct FormatState {
        bool loading = false;
        bool loaded = false;
        std::string adUnit;
        int loadRequests = 0;
        int showRequests = 0;
    };
    struct PlayingState {
        std::uint64_t id = 0;
        AdFormat format = AdFormat::Interstitial;
        std::string placement;
        std::string adUnit;
        AdFormatBehaviour behaviour;
        double displayedAt = -1.0;
        bool rewardEarned = false;
    };

    template <typename Call>
    void Notify(Call call);
    void Displayed(std::uint64_t id);
    void EarnReward(std::uint64_t id);
    void Close(std::uint64_t id);
    AdImpression MakeImpression(AdFormat format, const std::string& placement, const std::string& adUnit,
                                const AdFormatBehaviour& behaviour) const;  // caller holds mutex_
    FormatState& StateOf(AdFormat format) { return formats_[static_cast<std::size_t>(format)]; }
    const FormatState& StateOf(AdFormat format) const { return formats_[static_cast<std::size_t>(format)]; }

    std::string name_;
    mutable std::mutex mutex_;
    AdNetworkSettings settings_;
    bool initialized_ = false;
    bool testMode_ = false;
    std::array<FormatState, AD_FORMAT_COUNT> formats_{};
    std::optional<PlayingState> playing_;
    std::uint64_t nextAdId_ = 1;
    bool bannerShowing_ = false;
    BannerRequest banner_;

    std::recursive_mutex listenersMutex_;
    std::vector<AdNetworkListener*> listeners_;

    // Last, so it stops first: no task can run into the fields above while they are destroyed.
    ServiceThread thread_;
};

}  // namespace platform
