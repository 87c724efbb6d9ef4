#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "ads/ads_settings.h"
#include "ads/advertising_handler.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/routine.h"

namespace Velmora {

/// What the HUD's ad-break panel shows: whether it is up and its countdown text. The HUD mirrors it into
/// its `adBreakPanel` and `adBreakCounterText` (listening to OnChanged); tests read it directly.
struct AdBreakPanelState {
    bool active = false;
    std::string counterText;
    /// An ad break is due and waits for its turn on the screen (mayStart said no so far).
    bool waiting = false;
    /// Asked every frame before the countdown begins until it says yes: the HUD holds the break back while
    /// another panel is up, so the countdown never draws over it. Unset, the break starts at once.
    std::function<bool()> mayStart;
    /// Raised on the main thread after every change.
    platform::Event<AdBreakPanelState> OnChanged;

    /// Up with `text` as its countdown.
    void Show(std::string text) {
        counterText = std::move(text);
        active = true;
        OnChanged.Invoke();
    }
    /// Down, keeping the last countdown text.
    void Hide() {
        active = false;
        OnChanged.Invoke();
    }
    /// Whether a break waits for its turn.
    void SetWaiting(bool isWaiting) {
        waiting = isWaiting;
        OnChanged.Invoke();
    }
};

/// The one static facade game code asks for ads. Every request goes to the monetisation component
/// (`Dravix`); results reach the game only through the main-thread queue, never from inside an ad-network
/// notification, so a callback runs in a frame update after the ad event that caused it.
class AdsManager {
public:
    /// Start-up (the ads start-up module): keeps the settings, installs the per-frame delivery of queued
    /// callbacks and registers the interstitial-time condition.
    static void Init(const AdsSettings& settings, bool loadAdOnStart);

    /// Shows a rewarded video; `callback(true)` when the reward was earned, `callback(false)` when no ad
    /// was ready; no call when the ad was closed early or the device is offline. A new request replaces a
    /// callback still waiting. `showErrorMessage` has no effect.
    static void ShowRewardBasedVideo(AdvertisingHandler::RewardedVideoCallback callback,
                                     bool showErrorMessage = false);
    /// Asks for an interstitial; `callback(true)` once it was handed on, `callback(false)` without a
    /// monetisation component. The first argument is ignored.
    static void ShowInterstitial(const void* module, AdvertisingHandler::InterstitialCallback callback);
    /// Shows a rewarded interstitial; `callback(true)` whether or not it rewarded; no call when none is
    /// available. The first argument and `showErrorMessage` are ignored.
    static void ShowRewardIntersVideo(const void* module,
                                      AdvertisingHandler::RewardedInterstitialCallback callback,
                                      bool showErrorMessage = false);
    /// Shows the game banner once a monetisation component exists.
    static void ShowSmartBanner();

    /// The ad break: once the HUD lets it (AdBreakPanelState::mayStart), counts "4", "3", "2", "1" on the
    /// HUD panel a second apart, hides it and requests an interstitial with `callback`. The level
    /// controller runs it as one of its routines.
    static platform::Routine AdBreakCoroutine(AdvertisingHandler::InterstitialCallback callback);
    /// The same ad break ending in a rewarded interstitial.
    static platform::Routine AdBreakCoroutineRvInter(
        AdvertisingHandler::RewardedInterstitialCallback callback);
    /// Starts the ad break that the monetisation component's settings ask for (rewarded interstitial when
    /// `ShowAdBreakRV`) on `owner` and keeps its handle in `adBreakCoroutine`; `onDone` gets the result.
    /// Does nothing without a monetisation component.
    static bool StartAdBreak(platform::Component& owner, std::function<void(bool)> onDone);

    /// Holds interstitials back until `time` seconds from now.
    static void SetInterstitialDelayTime(float time);
    /// Holds interstitials back for the settings' interstitial showing delay.
    static void ResetInterstitialDelayTime();
    /// True once now is past `lastInterstitialTime`.
    static bool CheckInterstitialTime();
    /// Adds a condition an interstitial must meet (the ad-break path does not consult them).
    static void AddExtraInterstitialCondition(std::function<bool()> condition);
    /// True when every extra interstitial condition holds.
    static bool CheckExtraInterstitialConditions();

    /// Queues `callback` for the main thread's next delivery pass. Safe from any thread.
    static void CallEventInMainThread(platform::SimpleCallback callback);
    /// Runs every queued callback in order and empties the queue (once per frame, at its start).
    static void ProcessMainThreadEvents();
    /// Number of callbacks waiting.
    static std::size_t MainThreadEventsCount();

    /// The HUD's ad-break panel.
    static AdBreakPanelState& AdBreakPanel() { return adBreakPanel; }
    static const AdsSettings& Settings() { return settings; }
    static bool LoadAdOnStart() { return loadAdOnStart; }

    /// Back to the state of a fresh start of the game (registered as its static reset).
    static void ResetState();

    static int adTimer;
    static AdvertisingHandler::RewardedVideoCallback rewardedVideoCallback;
    static bool waitingForRewardVideoCallback;
    static AdvertisingHandler::RewardedInterstitialCallback rewardedInterstitialCallback;
    static bool waitingForRewardInterstitialCallback;
    static AdvertisingHandler::InterstitialCallback interstitalCallback;
    static double lastInterstitialTime;
    static platform::RoutineHandle adBreakCoroutine;

private:
    static void ExecuteRewardVideoCallback(bool hasReward);
    static void ExecuteRewardInterstitialCallback(bool hasReward);
    static void EnsureDelivery();
    static void ShowAdBreakCount(int count);
    static platform::Routine WaitForAdBreakTurn();

    static AdsSettings settings;
    static bool loadAdOnStart;
    static AdBreakPanelState adBreakPanel;
    static std::vector<std::function<bool()>> extraInterstitialConditions;
    static std::mutex mainThreadMutex;
    static std::vector<platform::SimpleCallback> mainThreadEvents;
};

}  // namespace Velmora
