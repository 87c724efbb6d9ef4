/*
 * Starts consent, remote configuration and the ad networks in that order on one persistent
 * component, then checks each ad request before passing it to the manager of its format. Service
 * answers may come on other threads, so they are posted to inbox_ and handled in Update. The
 * start-up wait runs alongside this chain and ends once, through the app-open ad's load or
 * failure, a refused consent, networks that did not start or the time limit. lastAdShownTime and
 * AdShowingAtTheMoment are shared with the app-open manager and keep full-screen ads apart.
 */
#include "ads/dravix.h"

#include <cmath>

#include "ads/ads_clock.h"
#include "ads/ads_manager.h"
#include "ads/app_open_ad_manager.h"
#include "ads/banner_ad_manager.h"
#include "ads/interstitial_ad_manager.h"
#include "ads/rewarded_interstitial_ad_manager.h"
#include "ads/rewarded_video_ad_manager.h"
#include "analytics/analytics_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/screen.h"
#include "platform/services/application.h"
#include "platform/services/outside_services_module.h"
#include "platform/statics.h"

Dravix* Dravix::instance = nullptr;

TOYSHOP_STATIC_RESET({ Dravix::instance = nullptr; });

namespace {

const std::string SESSION_NUMBER_KEY = "SDKsessionNumber";
// Seconds app-open ads stay paused after the player returns from a clicked banner.
constexpr float OPEN_ADS_PAUSE = 15.0f;
// Seconds that must have passed since lastAdShownTime before a return to the game may show an
// app-open ad.
constexpr double RESUME_AD_SPACING = 30.0;
// Seconds between the end of one app-open ad and the load of the next.
constexpr float NEXT_OPEN_AD_DELAY = 1.0f;

}  // namespace

/// Hears one network's answer to its start and leaves it for the frame update.
class Dravix::NetworkStartListener : public platform::AdNetworkListener {
public:
    NetworkStartListener(Dravix& owner, platform::AdNetwork& network)
        : owner_(owner), network_(network), inbox_(owner.Inbox()) {
        // Registered on construction, so the listener has to be created before the network's
        // Initialize is called for its answer to be heard.
        network_.AddListener(this);
    }
    ~NetworkStartListener() override { network_.RemoveListener(this); }
    void OnInitialized(bool success, const std::string&) override {
        // The posted call uses this listener, which therefore stays in primaryStart_ or
        // secondaryStart_ after the answer instead of being dropped at once.
        inbox_->Post([this, success] { owner_.OnNetworkStarted(network_, success); });
    }

private:
    Dravix& owner_;
    platform::AdNetwork& network_;
    std::shared_ptr<MainThreadInbox> inbox_;
};

Dravix::Dravix() = default;
// Defined here because NetworkStartListener, which the component owns, is a complete type only in
// this source file.
Dravix::~Dravix() = default;

// The first component to wake becomes the instance. A second one returns before it gets services,
// inbox or managers, which is why the other engine callbacks test instance or inbox_.
void Dravix::Awake() {
    if (instance && instance != this) {
        platform::Log::Warning("[Dravix]: a second monetisation component was destroyed");
        platform::Destroy(gameObject());
        return;
    }
    instance = this;
    platform::DontDestroyOnLoad(gameObject());
    services_ = &platform::OutsideServicesModule::Get();
    // Shared ownership, because service callbacks and managers hold the inbox too and may answer
    // after this component is gone.
    inbox_ = std::make_shared<MainThreadInbox>();
    interstitial_ = std::make_unique<InterstitialAdManager>(*this, inbox_);
    rewardedVideo_ = std::make_unique<RewardedVideoAdManager>(*this, inbox_);
    rewardedInterstitial_ = std::make_unique<RewardedInterstitialAdManager>(*this, inbox_);
    banner_ = std::make_unique<BannerAdManager>(*this, inbox_);
    appOpen_ = std::make_unique<AppOpenAdManager>(*this, inbox_);
    startTime = Velmora::AdsClock::UtcNow();
    // Counting from the start holds back the first interstitial as well, for adTimerInter seconds.
    lastAdShownTime = startTime;
}

void Dravix::Start() {
    if (instance != this) return;
    SDKsessionNumber = platform::Prefs::GetInt(SESSION_NUMBER_KEY) + 1;
    // Stored at once, so a session counts even if the game is closed during start-up.
    platform::Prefs::SetInt(SESSION_NUMBER_KEY, SDKsessionNumber);

    AnalyticsManager& analytics = AnalyticsManager::Instance();
    analytics.primaryNetworkName = settings.primaryNetworkName;
    analytics.secondaryNetworkName = settings.secondaryNetworkName;
    analytics.SetEnabled(isAnalyticsEnabled);
    // The callback captures the inbox, not this component, and readiness is set from Update.
    services_->GetAnalytics().CheckDependencies([inbox = inbox_](bool available) {
        inbox->Post([available] { AnalyticsManager::Instance().SetReady(available); });
    });

    // Started before consent is requested, so the time limit holds even if a service of the
    // start-up chain does not answer.
    StartRoutine(StartupWait());
    RequestConsent();
}

// Drives the start-up chain: each answer posted by a service callback takes effect here, on the
// component's own frame update.
void Dravix::Update() {
    if (inbox_) inbox_->RunPosted();
}

void Dravix::OnDestroy() {
    // A refused duplicate must not clear the pointer to the live instance.
    if (instance != this) return;
    instance = nullptr;
    if (inbox_) inbox_->Close();
    primaryStart_.reset();
    secondaryStart_.reset();
    for (AdFormatManager* manager :
         {static_cast<AdFormatManager*>(interstitial_.get()),
          static_cast<AdFormatManager*>(rewardedVideo_.get()),
          static_cast<AdFormatManager*>(rewardedInterstitial_.get()),
          static_cast<AdFormatManager*>(banner_.get()), static_cast<AdFormatManager*>(appOpen_.get())})
        if (manager) manager->Detach();
}

void Dravix::Init(platform::BannerPosition position, bool adaptiveBanner) {
    bannerPosition = position;
    isBannerAdaptive = adaptiveBanner;
}

// ---------------------------------------------------------------------------------------------
// Start-up: consent, remote configuration, ad networks

void Dravix::RequestConsent() {
    // The inbox is captured by copy so that the callbacks need not read this component's fields on
    // a foreign thread; they use the component only inside posted calls.
    platform::Consent& consent = services_->GetConsent();
    consent.RequestInfoUpdate([this, inbox = inbox_, &consent](const std::string& error) {
        // On the consent service's thread: only what is thread-safe happens here.
        if (!error.empty()) {
            inbox->Post([this, error] {
                platform::Log::Warning("[Dravix]: consent information unavailable (" + error + ")");
                InitialiseRemoteConfig();
            });
            return;
        }
        consent.LoadAndShowFormIfRequired([this, inbox, &consent](const std::string& formError) {
            // Read on the service's thread and passed on by value. A form error is only logged;
            // this answer alone decides whether the chain goes on.
            const bool mayRequest = consent.CanRequestAds();
            inbox->Post([this, formError, mayRequest] {
                if (!formError.empty()) platform::Log::Warning("[Dravix]: consent form: " + formError);
                if (!mayRequest) {
                    platform::Log::Warning("[Dravix]: ads may not be requested without consent");
                    // The chain stops here: no network starts, AdsSDKInitialized stays false, and
                    // the rest of the game must not go on waiting for a start-up ad.
                    EndStartupWait();
                    return;
                }
                InitialiseRemoteConfig();
            });
        });
    });
}

void Dravix::InitialiseRemoteConfig() {
    platform::RemoteConfig& config = services_->GetRemoteConfig();
    // Set before the fetch, and built from this component's own values.
    config.SetDefaults(remoteConfig_.Defaults(*this));
    config.FetchAndActivateAsync(DravixRemoteConfig::CACHE_SECONDS, [this, inbox = inbox_](bool success) {
        inbox->Post([this, success] { OnRemoteConfigDone(success); });
    });
}

void Dravix::OnRemoteConfigDone(bool success) {
    if (success)
        remoteConfig_.Apply(services_->GetRemoteConfig(), *this);
    else
        platform::Log::Warning("[Dravix]: remote configuration unavailable; the start values stay");
    // Runs after a failed fetch too, but after Apply on success, because the network start and
    // what follows read the configured values.
    StartAdNetworks();
}

// Starts only the networks that some format uses. Both listeners are registered and counted before
// either network is initialised, so an early answer cannot bring networksStarting_ to zero while
// the other is still uncounted.
void Dravix::StartAdNetworks() {
    bool usesPrimary = false;
    bool usesSecondary = false;
    // The conditional picks which flag to set: entries false, false, true set both, while all
    // false sets only usesPrimary.
    for (bool secondary : useSecondaryNetwork) (secondary ? usesSecondary : usesPrimary) = true;
    networksStarting_ = 0;
    if (usesPrimary) {
        primaryStart_ = std::make_unique<NetworkStartListener>(*this, services_->Primary());
        ++networksStarting_;
    }
    if (usesSecondary) {
        secondaryStart_ = std::make_unique<NetworkStartListener>(*this, services_->Secondary());
        ++networksStarting_;
    }
    if (usesPrimary) services_->Primary().Initialize(settings.primary.appKey, isTestModeEnabled);
    if (usesSecondary) services_->Secondary().Initialize(settings.secondary.appKey, isTestModeEnabled);
}

// Attaches the managers whose format belongs to this network. With two networks the count goes
// from 2 to 1 to 0, and the last answer, good or bad, goes on to AfterNetworksStarted.
void Dravix::OnNetworkStarted(platform::AdNetwork& network, bool success) {
    if (!success)
        platform::Log::Warning("[Dravix]: " + network.Name() + " did not start; its formats stay empty");
    for (std::size_t i = 0; i < platform::AD_FORMAT_COUNT; ++i) {
        const auto format = static_cast<platform::AdFormat>(i);
        // Networks are compared by address; a failed one attaches nothing.
        if (!success || &NetworkFor(format) != &network) continue;
        const DravixNetworkSettings& units = UsesSecondary(format) ? settings.secondary : settings.primary;
        ManagerFor(format).Attach(network, UsesSecondary(format), units.AdUnit(format, isTestModeEnabled));
    }
    // One successful network is enough, and a later failure of the other does not take it back.
    if (success) AdsSDKInitialized = true;
    if (--networksStarting_ == 0) AfterNetworksStarted();
}

void Dravix::AfterNetworksStarted() {
    if (!AdsSDKInitialized) {
        EndStartupWait();
        return;
    }
    logEventWithStringValueParameter("SDKInfo", "Version", settings.version);
    if (Velmora::AdsManager::LoadAdOnStart()) {
        interstitial_->Load();
        rewardedVideo_->Load();
        rewardedInterstitial_->Load();
    }
    // ShowBanner may have been called before a network was attached; the banner manager kept that
    // request, and it is repeated here.
    banner_->Refresh();
    const bool fromThisStart = SDKsessionNumber >= remoteConfig_.sessionNumberToShowOpenAdFrom;
    // Once the time limit has ended the wait, a start-up ad would break into the running game, so
    // none is planned.
    startupAdPending_ = EnableOpenAds && fromThisStart && !startupWaitOver_;
    if (startupAdPending_ || (ShowMultipleOpenAds && fromThisStart)) appOpen_->Load();
    // With an ad pending the wait stays open until it loads, fails or runs out of time.
    if (!startupAdPending_) EndStartupWait();
}

// Checks the clock each frame against startTime, taken in Awake, so time spent before the routine
// began counts too. It also ends by itself when another step has ended the wait.
platform::Routine Dravix::StartupWait() {
    while (!startupWaitOver_) {
        const double waited = std::chrono::duration<double>(Velmora::AdsClock::UtcNow() - startTime).count();
        if (waited >= maxWaitToShowOpenAd) {
            EndStartupWait();
            break;
        }
        co_await platform::NextFrame{};
    }
}

void Dravix::EndStartupWait() {
    // Several paths lead here, some of them one after another; the flag lets only the first log
    // the time and raise the event.
    if (startupWaitOver_) return;
    startupWaitOver_ = true;
    startupAdPending_ = false;
    // The start time minus now: minus the seconds the start took, truncated toward zero.
    const double seconds = std::chrono::duration<double>(startTime - Velmora::AdsClock::UtcNow()).count();
    // A start that took 3.7 s gives -3.7 and is logged as -3.
    logEventWithIntValueParameter("SDKStartTime", "Seconds", static_cast<int>(std::trunc(seconds)));
    OnStartupWaitOver.Invoke();
}

void Dravix::OnAppOpenLoaded() {
    // Runs after every app-open load. Only the pending start-up ad is shown from here; other
    // loaded ads wait for OnApplicationFocus.
    if (!startupAdPending_ || startupWaitOver_ || startupAdShown_) return;
    startupAdShown_ = true;
    // Ends the wait before showing, which also clears startupAdPending_, so a later load failure
    // finds nothing pending.
    EndStartupWait();
    appOpen_->Show("OnStart", true);
}

void Dravix::OnAppOpenLoadFailed() {
    if (startupAdPending_) EndStartupWait();
}

// Reached after a failed display as well as a close, so either way another ad is fetched when
// several are allowed.
void Dravix::OnAppOpenClosed(bool) {
    if (!ShowMultipleOpenAds) return;
    // The component is passed as a parameter, not captured: parameters live in the coroutine
    // frame, while the lambda object is gone after this statement.
    StartRoutine([](Dravix& self) -> platform::Routine {
        co_await platform::WaitForSecondsRealtime{NEXT_OPEN_AD_DELAY};
        self.appOpen_->Load();
    }(*this));
}

// ---------------------------------------------------------------------------------------------
// Requests of the facade

bool Dravix::ShowInterestitial(const std::string& placement, platform::SimpleCallback closed) {
    // The order matters, since isInternetAvailable can raise the offline dialog: with ads switched
    // off it is not reached.
    if (!isAdsShow || !isInternetAvailable() || !AdsSDKInitialized) return false;
    // With adTimerInter at 40, an ad recorded 40 s ago still blocks and one from 40.1 s ago does
    // not.
    if (SecondsSinceLastAdShown() <= adTimerInter) {
        platform::Log::Info("[Dravix]: interstitial held back: the last full-screen ad closed " +
                            std::to_string(static_cast<int>(SecondsSinceLastAdShown())) + " s ago");
        return false;
    }
    return interstitial_->Show(placement, std::move(closed));
}

void Dravix::showRewardedVideoAds(const std::string& placement, platform::SimpleCallback completed,
                                  platform::SimpleCallback failed) {
    // When this stops the request neither callback runs; the offline dialog is up instead.
    if (!isInternetAvailable()) return;
    // No network has started, so the failure is reported at once, inside this call.
    if (!AdsSDKInitialized) {
        if (failed) failed();
        return;
    }
    rewardedVideo_->Show(placement, std::move(completed), std::move(failed));
}

void Dravix::showRVInter(const std::string& placement, platform::SimpleCallback completed,
                         platform::SimpleCallback failed) {
    if (!isInternetAvailable()) return;
    if (!AdsSDKInitialized) {
        if (failed) failed();
        return;
    }
    rewardedInterstitial_->Show(placement, std::move(completed), std::move(failed));
}

bool Dravix::isRewardedInterestitialAvailble() const {
    // The flag is tested first, so before any network has started the manager is not asked.
    return AdsSDKInitialized && rewardedInterstitial_->IsLoaded();
}

void Dravix::ShowBanner(const std::string& placement, platform::BannerSize size, platform::BannerPosition,
                        platform::BannerPosition anchor, bool collapsible, bool adaptive) {
    // Asks the platform directly, not through isInternetAvailable, because a banner request should
    // not raise the offline dialog. AdsSDKInitialized is not required, as the banner manager keeps
    // the request until the networks are up.
    if (!isAdsShow || !platform::Application::IsOnline()) return;
    platform::BannerRequest request;
    request.placement = placement;
    request.size = size;
    // Only the anchor reaches the request; the position argument before it is ignored.
    request.position = anchor;
    request.adaptive = adaptive;
    request.collapsible = collapsible;
    banner_->Show(request);
}

void Dravix::HideBanner() {
    banner_->Hide();
}

// ---------------------------------------------------------------------------------------------
// Connection check

bool Dravix::isInternetAvailable() {
    if (platform::Application::IsOnline()) return true;
    logEvent("NoInternetConnection");
    if (!EnableNoInternetCheck) return true;
    noInternetDialogActive = true;
    // Taken when the dialog is raised, so it can be laid out for the way the device is held.
    const platform::ScreenOrientation orientation = platform::Screen::orientation();
    noInternetDialogLandscape = orientation == platform::ScreenOrientation::LandscapeLeft ||
                                orientation == platform::ScreenOrientation::LandscapeRight;
    return false;
}

void Dravix::OnRetryInternetCheck() {
    if (platform::Application::IsOnline())
        noInternetDialogActive = false;
    else
        logEvent("RetryInternetCheck");
}

void Dravix::OnQuitNoInternet() {
    logEvent("AppQuitNoInternet");
    platform::Application::Quit();
}

// ---------------------------------------------------------------------------------------------
// App-open ads on return, pausing

void Dravix::OnApplicationPause(bool paused) {
    // Resuming from a pause counts as gaining focus, so both notifications share one set of rules.
    OnApplicationFocus(!paused);
}

void Dravix::OnApplicationFocus(bool focus) {
    if (!focus || instance != this) return;
    if (bannerClickedAway_) {
        // Back from the banner's page: app-open ads wait another 15 s.
        bannerClickedAway_ = false;
        RestartOpenAdsTimer();
        // If a second notification of the same return follows, bannerClickedAway_ is already false
        // but pauseOpenAds stops it.
        return;
    }
    if (!AdsSDKInitialized || pauseOpenAds || !ShowMultipleOpenAds || AdShowingAtTheMoment) return;
    // A full-screen ad recorded 30 s ago still blocks; one from 31 s ago does not.
    if (SecondsSinceLastAdShown() <= RESUME_AD_SPACING) return;
    // With the number set to 3, sessions 1 and 2 show no app-open ad on return.
    if (SDKsessionNumber < remoteConfig_.sessionNumberToShowOpenAdFrom) return;
    appOpen_->Show("OnResume", false);
}

void Dravix::RestartOpenAdsTimer() {
    pauseOpenAds = true;
    // The old timer has to go first: after returns at 0 s and 10 s it would end the pause at 15 s
    // instead of 25 s.
    StopRoutine(openAdsTimer_);
    openAdsTimer_ = StartRoutine(OpenAdsTimer());
}

platform::Routine Dravix::OpenAdsTimer() {
    co_await platform::WaitForSecondsRealtime{OPEN_ADS_PAUSE};
    pauseOpenAds = false;
    openAdsTimer_ = {};
}

void Dravix::OnBannerClicked() {
    // The 15 s begin only on the way back, in OnApplicationFocus, so time spent on the banner's
    // page does not use them up.
    pauseOpenAds = true;
    bannerClickedAway_ = true;
}

double Dravix::SecondsSinceLastAdShown() const {
    // Not always the true age of the last ad: it starts from Awake's time, and a start-up ad is
    // dated back on purpose.
    return std::chrono::duration<double>(Velmora::AdsClock::UtcNow() - lastAdShownTime).count();
}

// ---------------------------------------------------------------------------------------------
// Analytics and the front end

void Dravix::logEvent(const std::string& eventName) {
    AnalyticsManager::Instance().logEvent(eventName);
}

void Dravix::logEventWithStringValueParameter(const std::string& eventName, const std::string& parameterName,
                                              const std::string& parameterValue) {
    AnalyticsManager::Instance().logEventWithStringValueParameter(eventName, parameterName, parameterValue);
}

void Dravix::logEventWithIntValueParameter(const std::string& eventName, const std::string& parameterName,
                                           int parameterValue) {
    AnalyticsManager::Instance().logEventWithIntValueParameter(eventName, parameterName, parameterValue);
}

std::optional<platform::PlayingAd> Dravix::PlayingAd() const {
    // The services are set in Awake, so a question before that finds no ad.
    if (!services_) return std::nullopt;
    // The primary network goes first; the secondary is asked only when the primary has nothing
    // playing.
    if (auto ad = services_->Primary().Playing()) return ad;
    return services_->Secondary().Playing();
}

void Dravix::ClosePlayingAd() {
    if (!services_) return;
    // Sent to both networks without first asking which one is playing; the reward and click calls
    // below do the same.
    services_->Primary().ClosePlayingAd();
    services_->Secondary().ClosePlayingAd();
}

void Dravix::RewardPlayingAd() {
    if (!services_) return;
    services_->Primary().RewardPlayingAd();
    services_->Secondary().RewardPlayingAd();
}

void Dravix::ClickPlayingAd() {
    if (!services_) return;
    services_->Primary().ClickPlayingAd();
    services_->Secondary().ClickPlayingAd();
}

platform::AdNetwork& Dravix::NetworkFor(platform::AdFormat format) {
    // OnNetworkStarted compares the address of this result, so it must be the service's own object
    // and not a copy.
    return UsesSecondary(format) ? services_->Secondary() : services_->Primary();
}

// Valid only after Awake has created the managers, since the pointers are followed without a test.
AdFormatManager& Dravix::ManagerFor(platform::AdFormat format) {
    switch (format) {
        case platform::AdFormat::Banner:
            return *banner_;
        case platform::AdFormat::Interstitial:
            return *interstitial_;
        case platform::AdFormat::RewardedVideo:
            return *rewardedVideo_;
        case platform::AdFormat::RewardedInterstitial:
            return *rewardedInterstitial_;
        case platform::AdFormat::AppOpen:
            return *appOpen_;
    }
    // Reached only by a value outside the listed formats; the function must still return a
    // manager.
    return *interstitial_;
}
