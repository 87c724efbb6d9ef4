/*
 * Passes the game's ad requests to Dravix::instance and brings the answers back through a queue
 * that is emptied once a frame. A request with a callback stores it in a static field; the answer
 * copies it into mainThreadEvents, and ProcessMainThreadEvents runs it on a later pass. Ad breaks
 * are routines that wait for their turn, count down on the panel and then make an ordinary
 * request. Init stores the settings and registers the time condition, so the interstitial delay
 * depends on it having run.
 */
#include "ads/ads_manager.h"

#include "ads/ads_clock.h"
#include "ads/dravix.h"
#include "core/tween/tween.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/services/outside_services_module.h"
#include "platform/statics.h"

namespace Velmora {

int AdsManager::adTimer = 0;
AdvertisingHandler::RewardedVideoCallback AdsManager::rewardedVideoCallback;
// True from a rewarded-video request until its first answer, so that a second answer is dropped.
bool AdsManager::waitingForRewardVideoCallback = false;
AdvertisingHandler::RewardedInterstitialCallback AdsManager::rewardedInterstitialCallback;
bool AdsManager::waitingForRewardInterstitialCallback = false;
AdvertisingHandler::InterstitialCallback AdsManager::interstitalCallback;
// Unix seconds up to which CheckInterstitialTime says no: a reset at 1000 with a 30 s delay stores
// 1030.
double AdsManager::lastInterstitialTime = 0.0;
// Filled by StartAdBreak and emptied by the break just before its ad request, so that a new break
// can stop one that still waits or counts.
platform::RoutineHandle AdsManager::adBreakCoroutine;
AdsSettings AdsManager::settings;
bool AdsManager::loadAdOnStart = true;
AdBreakPanelState AdsManager::adBreakPanel;
std::vector<std::function<bool()>> AdsManager::extraInterstitialConditions;
std::mutex AdsManager::mainThreadMutex;
std::vector<platform::SimpleCallback> AdsManager::mainThreadEvents;

TOYSHOP_STATIC_RESET({ AdsManager::ResetState(); });

namespace {

constexpr int AD_BREAK_COUNT = 4;

// Runs the facade's queue at the start of every frame, before any component's Update.
class AdsDelivery : public platform::EngineModule {
public:
    explicit AdsDelivery(platform::Engine&) {}
    void OnInputStep() override { AdsManager::ProcessMainThreadEvents(); }
};

// Polls every 0.3 s, with no time limit, because the banner may be asked for before a Dravix
// exists. The collapse and adaptive flags are read only after that wait.
platform::Routine SmartBanner() {
    co_await platform::WaitForSecondsRealtime{0.0f};
    while (!Dravix::instance) co_await platform::WaitForSecondsRealtime{0.3f};
    Dravix& dravix = *Dravix::instance;
    dravix.ShowBanner("Game Banner", platform::BannerSize::Standard, platform::BannerPosition::Bottom,
                      platform::BannerPosition::BottomCenter, dravix.isBannerCollapseable,
                      dravix.isBannerAdaptive);
}

}  // namespace

void AdsManager::ResetState() {
    adTimer = 0;
    rewardedVideoCallback = nullptr;
    waitingForRewardVideoCallback = false;
    rewardedInterstitialCallback = nullptr;
    waitingForRewardInterstitialCallback = false;
    interstitalCallback = nullptr;
    lastInterstitialTime = 0.0;
    adBreakCoroutine = {};
    settings = {};
    loadAdOnStart = true;
    adBreakPanel.active = false;
    adBreakPanel.counterText.clear();
    adBreakPanel.waiting = false;
    adBreakPanel.mayStart = nullptr;
    adBreakPanel.OnChanged.Clear();
    extraInterstitialConditions.clear();
    // The mutex guards the queue alone, the one member here that other threads may fill.
    std::lock_guard lock(mainThreadMutex);
    mainThreadEvents.clear();
}

// Called by Init and by the requests, so delivery is in place even when a request comes first.
// Without an engine nothing is installed, and queued callbacks stay until ProcessMainThreadEvents
// is called directly.
void AdsManager::EnsureDelivery() {
    if (!platform::Engine::HasCurrent()) return;
    // The services first, so their answers of a frame are queued before the queue runs.
    platform::OutsideServicesModule::Get();
    platform::Engine::Current().Module<AdsDelivery>();
}

void AdsManager::Init(const AdsSettings& adsSettings, bool loadOnStart) {
    settings = adsSettings;
    loadAdOnStart = loadOnStart;
    EnsureDelivery();
    // Must follow the assignment of settings, whose delay it reads: with 30 s, the time condition
    // first holds just over 30 s after start-up.
    ResetInterstitialDelayTime();
    AddExtraInterstitialCondition(&AdsManager::CheckInterstitialTime);
}

// ---------------------------------------------------------------------------------------------
// Requests

void AdsManager::ShowRewardBasedVideo(AdvertisingHandler::RewardedVideoCallback callback, bool) {
    EnsureDelivery();
    // Callback and flag are set before the component is asked, because showRewardedVideoAds can
    // call its failed handler inside the call, as it does while no network has started.
    rewardedVideoCallback = std::move(callback);
    waitingForRewardVideoCallback = true;
    if (!Dravix::instance) {
        // Nothing can show it: the offer stays, as after any failed load.
        ExecuteRewardVideoCallback(false);
        return;
    }
    Dravix::instance->showRewardedVideoAds(
        "Rewarded Ad", [] { ExecuteRewardVideoCallback(true); }, [] { ExecuteRewardVideoCallback(false); });
}

void AdsManager::ExecuteRewardVideoCallback(bool hasReward) {
    if (!waitingForRewardVideoCallback) return;
    waitingForRewardVideoCallback = false;
    // The callback is copied into the event, so a new request made before delivery cannot change
    // who receives this result.
    CallEventInMainThread([callback = rewardedVideoCallback, hasReward] {
        if (callback) callback(hasReward);
    });
}

// Needs no waiting flag: the result is known at once and one event is queued per call, even when
// Dravix holds the interstitial back.
void AdsManager::ShowInterstitial(const void*, AdvertisingHandler::InterstitialCallback callback) {
    EnsureDelivery();
    interstitalCallback = std::move(callback);
    const bool handedOn = Dravix::instance != nullptr;
    // Whether the component showed one is its own business: the caller hears that it was asked.
    if (handedOn) Dravix::instance->ShowInterestitial("Interstitial Ad", nullptr);
    CallEventInMainThread([callback = interstitalCallback, handedOn] {
        if (callback) callback(handedOn);
    });
}

void AdsManager::ShowRewardIntersVideo(const void*, AdvertisingHandler::RewardedInterstitialCallback callback,
                                       bool) {
    EnsureDelivery();
    rewardedInterstitialCallback = std::move(callback);
    waitingForRewardInterstitialCallback = true;
    if (!Dravix::instance || !Dravix::instance->isRewardedInterestitialAvailble()) return;
    Dravix::instance->showRVInter(
        "Rewarded Interstitial Ad", [] { ExecuteRewardInterstitialCallback(true); },
        [] { ExecuteRewardInterstitialCallback(true); });
}

// Same one-shot hand-over as for the rewarded video, with its own flag and callback so that the
// two kinds of request can wait side by side.
void AdsManager::ExecuteRewardInterstitialCallback(bool hasReward) {
    if (!waitingForRewardInterstitialCallback) return;
    waitingForRewardInterstitialCallback = false;
    CallEventInMainThread([callback = rewardedInterstitialCallback, hasReward] {
        if (callback) callback(hasReward);
    });
}

void AdsManager::ShowSmartBanner() {
    EnsureDelivery();
    // Handed to Tween because this static class has no component of its own to run a routine.
    Tween::InvokeCoroutine(SmartBanner());
}

// ---------------------------------------------------------------------------------------------
// Ad breaks

void AdsManager::ShowAdBreakCount(int count) {
    adBreakPanel.Show(std::to_string(count));
}

platform::Routine AdsManager::WaitForAdBreakTurn() {
    // Cleared however the wait ends: the break stopped while it waited no longer asks for the screen.
    struct Waiting {
        Waiting() { adBreakPanel.SetWaiting(true); }
        ~Waiting() { adBreakPanel.SetWaiting(false); }
    } waiting;
    // The unset case has to be tested first: calling an empty std::function throws
    // std::bad_function_call.
    co_await platform::WaitUntil{[] { return !adBreakPanel.mayStart || adBreakPanel.mayStart(); }};
}

// The callback is taken by value, so the coroutine frame keeps it through the wait and the four
// one-second steps.
platform::Routine AdsManager::AdBreakCoroutine(AdvertisingHandler::InterstitialCallback callback) {
    co_await WaitForAdBreakTurn();
    for (int count = AD_BREAK_COUNT; count > 0; --count) {
        ShowAdBreakCount(count);
        co_await platform::WaitForSeconds{1.0f};
    }
    adBreakPanel.Hide();
    // Emptied before the request, so a later StartAdBreak does not try to stop a routine that is
    // already finishing.
    adBreakCoroutine = {};
    ShowInterstitial(nullptr, std::move(callback));
}

// Differs from AdBreakCoroutine only in the last step, where ShowRewardIntersVideo makes no call
// when no ad is ready.
platform::Routine AdsManager::AdBreakCoroutineRvInter(
    AdvertisingHandler::RewardedInterstitialCallback callback) {
    co_await WaitForAdBreakTurn();
    for (int count = AD_BREAK_COUNT; count > 0; --count) {
        ShowAdBreakCount(count);
        co_await platform::WaitForSeconds{1.0f};
    }
    adBreakPanel.Hide();
    adBreakCoroutine = {};
    ShowRewardIntersVideo(nullptr, std::move(callback));
}

bool AdsManager::StartAdBreak(platform::Component& owner, std::function<void(bool)> onDone) {
    if (!Dravix::instance) return false;
    // A break still under way is replaced; stopped before its request, it does not call its own
    // callback.
    if (adBreakCoroutine) owner.StopRoutine(adBreakCoroutine);
    if (Dravix::instance->ShowAdBreakRV)
        adBreakCoroutine = owner.StartRoutine(AdBreakCoroutineRvInter(std::move(onDone)));
    else
        adBreakCoroutine = owner.StartRoutine(AdBreakCoroutine(std::move(onDone)));
    return true;
}

// ---------------------------------------------------------------------------------------------
// Interstitial delay

void AdsManager::SetInterstitialDelayTime(float time) {
    lastInterstitialTime = AdsClock::UnixSeconds() + time;
}

void AdsManager::ResetInterstitialDelayTime() {
    lastInterstitialTime = AdsClock::UnixSeconds() + settings.interstitialShowingDelay;
}

bool AdsManager::CheckInterstitialTime() {
    // Strictly greater: with 1030 stored, 1030 still says no and 1030.5 says yes.
    return AdsClock::UnixSeconds() > lastInterstitialTime;
}

void AdsManager::AddExtraInterstitialCondition(std::function<bool()> condition) {
    // Empty functions are refused here so that CheckExtraInterstitialConditions can call its
    // entries untested.
    if (condition) extraInterstitialConditions.push_back(std::move(condition));
}

bool AdsManager::CheckExtraInterstitialConditions() {
    // Asks in the order of adding and stops at the first no; an empty list counts as yes.
    for (const auto& condition : extraInterstitialConditions)
        if (!condition()) return false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Main-thread delivery

void AdsManager::CallEventInMainThread(platform::SimpleCallback callback) {
    if (!callback) return;
    std::lock_guard lock(mainThreadMutex);
    mainThreadEvents.push_back(std::move(callback));
}

void AdsManager::ProcessMainThreadEvents() {
    std::vector<platform::SimpleCallback> batch;
    {
        std::lock_guard lock(mainThreadMutex);
        // The swap takes the whole queue under one short lock. The callbacks must run after its
        // release, because one that queues another event locks the same non-recursive mutex.
        batch.swap(mainThreadEvents);
    }
    // Callbacks queued while these run wait for the next frame.
    for (platform::SimpleCallback& callback : batch) callback();
}

std::size_t AdsManager::MainThreadEventsCount() {
    std::lock_guard lock(mainThreadMutex);
    return mainThreadEvents.size();
}

}  // namespace Velmora
