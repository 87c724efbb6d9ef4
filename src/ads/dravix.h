#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "ads/dravix_remote_config.h"
#include "ads/dravix_settings.h"
#include "ads/main_thread_inbox.h"
#include "core/save/date_time.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/services/ad_network.h"

class AdFormatManager;
class InterstitialAdManager;
class RewardedVideoAdManager;
class RewardedInterstitialAdManager;
class BannerAdManager;
class AppOpenAdManager;

namespace platform {
class OutsideServices;
}

/// The monetisation component: a single object that lives across scenes. On its first frame it asks for
/// consent, applies the remote configuration and starts the ad networks; afterwards it decides, with its
/// settings, whether each ad request of the facade is shown, and reports back. Notifications of the outside
/// services are only queued where they arrive and acted on in its frame update.
class Dravix : public platform::Component {
public:
    /// The live component, or null.
    static Dravix* instance;

    Dravix();
    ~Dravix() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    /// The loading screen's call: where the banner goes and whether it adapts its size.
    void Init(platform::BannerPosition bannerPosition, bool adaptiveBanner);

    /// Shows a loaded interstitial when ads are on, the device online, the networks started and more than
    /// `adTimerInter` seconds passed since the last full-screen ad; returns whether it did.
    bool ShowInterestitial(const std::string& placement, platform::SimpleCallback closed);
    /// Shows a rewarded video: `completed` after a close with the reward, `failed` at once when none is
    /// loaded (a load starts) or the networks have not started; nothing when closed early or offline.
    void showRewardedVideoAds(const std::string& placement, platform::SimpleCallback completed,
                              platform::SimpleCallback failed);
    /// Shows a rewarded interstitial: `completed` after a close with the reward, `failed` otherwise.
    void showRVInter(const std::string& placement, platform::SimpleCallback completed,
                     platform::SimpleCallback failed);
    /// A rewarded interstitial is loaded and the networks have started.
    bool isRewardedInterestitialAvailble() const;
    /// Shows the banner when ads are on and the device online (loading it first when needed).
    void ShowBanner(const std::string& placement, platform::BannerSize size,
                    platform::BannerPosition position, platform::BannerPosition anchor, bool collapsible,
                    bool adaptive);
    /// Hides the banner until the next ShowBanner.
    void HideBanner();

    /// The no-connection check: online → true. Offline: logs "NoInternetConnection"; with
    /// `EnableNoInternetCheck` shows the no-connection dialog and reports false, otherwise true.
    bool isInternetAvailable();
    /// The dialog's retry button: closes it when online, else logs "RetryInternetCheck".
    void OnRetryInternetCheck();
    /// The dialog's quit button: logs "AppQuitNoInternet" and ends the app.
    void OnQuitNoInternet();

    /// Events through the analytics wrapper (switch and readiness apply).
    void logEvent(const std::string& eventName);
    void logEventWithStringValueParameter(const std::string& eventName, const std::string& parameterName,
                                          const std::string& parameterValue);
    void logEventWithIntValueParameter(const std::string& eventName, const std::string& parameterName,
                                       int parameterValue);

    /// The app regained (true) or lost focus; regaining it may show an app-open ad.
    void OnApplicationFocus(bool focus);

    /// The start-up wait for an app-open ad is over (shown ad, time-out or no ad to wait for).
    bool IsStartupWaitOver() const { return startupWaitOver_; }
    /// Raised once, on the main thread, when the start-up wait ends.
    platform::Event<Dravix> OnStartupWaitOver;

    /// For the front end's ad card: the full-screen ad on screen, and the viewer's actions on it.
    std::optional<platform::PlayingAd> PlayingAd() const;
    void ClosePlayingAd();
    void RewardPlayingAd();
    void ClickPlayingAd();
    /// The cover shown under an app-open ad while it comes up.
    bool AppOpenCoverActive() const { return appOpenCoverActive; }

    /// Seconds since `lastAdShownTime`.
    double SecondsSinceLastAdShown() const;
    /// Starts (or restarts) the 15-second timer after which app-open ads are allowed again.
    void RestartOpenAdsTimer();
    /// The banner was tapped: app-open ads wait until 15 s after the player returns.
    void OnBannerClicked();
    /// The network serving `format` (primary or secondary by its remote switch).
    platform::AdNetwork& NetworkFor(platform::AdFormat format);
    bool UsesSecondary(platform::AdFormat format) const {
        return useSecondaryNetwork[static_cast<std::size_t>(format)];
    }
    platform::OutsideServices& Services() { return *services_; }
    const std::shared_ptr<MainThreadInbox>& Inbox() const { return inbox_; }

    InterstitialAdManager& Interstitial() { return *interstitial_; }
    RewardedVideoAdManager& RewardedVideo() { return *rewardedVideo_; }
    RewardedInterstitialAdManager& RewardedInterstitial() { return *rewardedInterstitial_; }
    BannerAdManager& Banner() { return *banner_; }
    AppOpenAdManager& AppOpen() { return *appOpen_; }
    DravixRemoteConfig& RemoteConfigWrapper() { return remoteConfig_; }

    // Called by the app-open manager.
    void OnAppOpenLoaded();
    void OnAppOpenLoadFailed();
    void OnAppOpenClosed(bool startupAd);

    DravixSettings settings;

    // Settings that decide showing (start values; most are replaced by the remote configuration).
    bool isAdsShow = true;
    int adTimerInter = 0;
    int maxWaitToShowFirstAd = 90;
    int maxWaitToShowAdBreak = 45;
    bool ShowAdBreakRV = false;
    bool EnableOpenAds = true;
    bool ShowMultipleOpenAds = false;
    int maxWaitToShowOpenAd = 10;
    bool EnableNoInternetCheck = true;
    bool isTestModeEnabled = true;
    bool isBannerAdaptive = true;
    int SDKsessionNumber = 0;

    // Read from the remote configuration without deciding anything the game relies on.
    bool enableLogs = false;
    bool areExtraInterstatialShow = true;
    bool doubleBannerAds = false;
    bool enableQualityControl = false;
    bool enableInAppReview = false;
    bool enableForceUpdate = false;
    int userReviewLevelNo = 5;
    bool isBannerCollapseable = false;
    bool logAdRequests = false;
    bool logBannerAdData = false;
    bool enableAdBreak = false;
    int adBreakTimer = 60;
    bool isAnalyticsEnabled = true;
    bool analyticsDebugLogs = false;
    std::array<bool, platform::AD_FORMAT_COUNT> useSecondaryNetwork{};

    // Run-time state.
    bool AdsSDKInitialized = false;
    Velmora::DateTime lastAdShownTime{};
    bool AdShowingAtTheMoment = false;
    bool pauseOpenAds = false;
    Velmora::DateTime startTime{};
    platform::BannerPosition bannerPosition = platform::BannerPosition::BottomCenter;
    bool appOpenCoverActive = false;
    bool noInternetDialogActive = false;
    bool noInternetDialogLandscape = false;

private:
    class NetworkStartListener;

    void RequestConsent();
    void InitialiseRemoteConfig();
    void OnRemoteConfigDone(bool success);
    void StartAdNetworks();
    void OnNetworkStarted(platform::AdNetwork& network, bool success);
    void AfterNetworksStarted();
    void EndStartupWait();
    platform::Routine StartupWait();
    platform::Routine OpenAdsTimer();
    AdFormatManager& ManagerFor(platform::AdFormat format);

    platform::OutsideServices* services_ = nullptr;
    std::shared_ptr<MainThreadInbox> inbox_;
    DravixRemoteConfig remoteConfig_;
    std::unique_ptr<InterstitialAdManager> interstitial_;
    std::unique_ptr<RewardedVideoAdManager> rewardedVideo_;
    std::unique_ptr<RewardedInterstitialAdManager> rewardedInterstitial_;
    std::unique_ptr<BannerAdManager> banner_;
    std::unique_ptr<AppOpenAdManager> appOpen_;
    std::unique_ptr<NetworkStartListener> primaryStart_;
    std::unique_ptr<NetworkStartListener> secondaryStart_;
    int networksStarting_ = 0;
    bool startupWaitOver_ = false;
    bool startupAdPending_ = false;
    bool startupAdShown_ = false;
    bool bannerClickedAway_ = false;
    platform::RoutineHandle openAdsTimer_;
};
