/*
 * Moves the ad network's notifications to the main thread and keeps the load state of one ad
 * format there. Each listener callback drops notifications of other formats and posts a closure to
 * the inbox; when run, the closure updates the flags where needed and calls a virtual handler that
 * a subclass may override. Load marks a request as running, its result clears the mark, and a
 * failure starts a routine that calls Load again after a growing wait. Attach has to come first,
 * since Load does nothing without a network.
 */
#include "ads/ad_format_manager.h"

#include <algorithm>
#include <cmath>

#include "ads/dravix.h"
#include "analytics/analytics_manager.h"
#include "platform/log.h"
#include "platform/services/outside_services.h"

AdFormatManager::AdFormatManager(Dravix& owner, platform::AdFormat format,
                                 std::shared_ptr<MainThreadInbox> inbox)
    : owner_(owner), format_(format), inbox_(std::move(inbox)) {}

// Unregisters from the network, which would otherwise keep a pointer to a destroyed listener.
AdFormatManager::~AdFormatManager() {
    Detach();
}

// Detaching first removes this listener from the previous network and clears the flags, so an ad
// loaded there does not count for the new one. The listener is added last, once the fields the
// handlers read are set.
void AdFormatManager::Attach(platform::AdNetwork& network, bool secondary, std::string adUnit) {
    Detach();
    network_ = &network;
    secondary_ = secondary;
    adUnit_ = std::move(adUnit);
    network.AddListener(this);
}

// May be called repeatedly: without a network it only resets the flags. A retry still waiting is
// not stopped, but if it ends while detached, Load returns at once.
void AdFormatManager::Detach() {
    if (network_) network_->RemoveListener(this);
    network_ = nullptr;
    loaded_ = false;
    loading_ = false;
}

void AdFormatManager::Load() {
    if (!network_ || loaded_ || loading_) return;
    // Blocks further requests until a posted result or Detach clears it.
    loading_ = true;
    AnalyticsManager& analytics = AnalyticsManager::Instance();
    const AdFormats format = ToAdFormats(format_);
    if (secondary_)
        analytics.logSecondaryAdData(AdStatus::AdRequest, format, "", nullptr);
    else
        analytics.logPrimaryAdData(AdStatus::AdRequest, format, "", nullptr);
    network_->Load(format_, adUnit_);
}

void AdFormatManager::HandleLoadFailed(const std::string& error) {
    if (!RetriesFailedLoads()) return;
    // 2, 4, 8 … 64 seconds: a network without fill is asked less and less often.
    const int exponent = std::min(6, consecutiveFailures_);
    // The count already includes this failure, so the first gives 2^1 = 2 s, the third 2^3 = 8 s,
    // and from the sixth on it stays at 2^6 = 64 s.
    const float delay = std::pow(2.0f, static_cast<float>(exponent));
    platform::Log::Info("[Dravix]: " + std::string(platform::AdFormatName(format_)) + " failed to load (" +
                        error + "); retrying in " + std::to_string(static_cast<int>(delay)) + " s");
    // Replaces a retry that is still waiting, so that two routines do not both call Load.
    owner_.StopRoutine(retry_);
    retry_ = owner_.StartRoutine(RetryAfter(delay));
}

platform::Routine AdFormatManager::RetryAfter(float seconds) {
    co_await platform::WaitForSecondsRealtime{seconds};
    // Cleared before Load, because this routine has finished waiting and a later failure should
    // not try to stop it.
    retry_ = {};
    Load();
}

// On the primary network the click carries the last paid impression, or null if none has been paid
// yet; the secondary sends null.
void AdFormatManager::HandleClicked(const std::string& placement) {
    AnalyticsManager& analytics = AnalyticsManager::Instance();
    const AdFormats format = ToAdFormats(format_);
    if (secondary_)
        analytics.logSecondaryAdData(AdStatus::AdClick, format, placement, nullptr);
    else
        analytics.logPrimaryAdData(AdStatus::AdClick, format, placement,
                                   lastImpression_ ? &*lastImpression_ : nullptr);
}

void AdFormatManager::HandlePaid(const platform::AdImpression& impression) {
    lastImpression_ = impression;
    AnalyticsManager& analytics = AnalyticsManager::Instance();
    const AdFormats format = ToAdFormats(format_);
    const bool firstStart = owner_.SDKsessionNumber <= 1;
    const std::string firstDayEvent = FirstDayEvent();
    if (secondary_) {
        if (firstStart && !firstDayEvent.empty()) owner_.logEvent(firstDayEvent);
        analytics.logSecondaryAdData(AdStatus::AdPaid, format, impression.placement, &impression);
    } else {
        if (SendsAdImpression()) analytics.logAdImpression(impression);
        analytics.logPrimaryAdData(AdStatus::AdPaid, format, impression.placement, &impression);
        if (firstStart && !firstDayEvent.empty()) owner_.logEvent(firstDayEvent);
    }
    // The secondary network's revenue is taken from micros, so 2,500,000 becomes 2.5, while the
    // primary's figure is used as it is.
    const platform::AttributionRevenue revenue{
        secondary_ ? owner_.settings.secondaryNetworkName : owner_.settings.primaryNetworkName,
        impression.sourceName,
        impression.adUnit,
        impression.networkFormatName,
        impression.placement,
        secondary_ ? static_cast<double>(impression.revenueMicros) / 1'000'000.0 : impression.revenue,
        impression.currencyCode};
    owner_.Services().Attribution(0).TrackAdRevenue(revenue);
    owner_.Services().Attribution(1).TrackAdRevenue(revenue);
}

// Notifications arrive on the network's thread: they only leave work for the owner's frame update.

void AdFormatManager::OnAdLoaded(platform::AdFormat format, const std::string&) {
    // This check runs on the network's thread. It may read format_ because that is set in the
    // constructor and not changed here; the mutable flags are touched only inside the closure.
    if (format != format_) return;
    inbox_->Post([this] {
        loading_ = false;
        loaded_ = true;
        consecutiveFailures_ = 0;
        HandleLoaded();
    });
}

void AdFormatManager::OnAdLoadFailed(platform::AdFormat format, const std::string&,
                                     const std::string& error) {
    if (format != format_) return;
    // The error is captured by value, since the closure runs after this call has returned.
    inbox_->Post([this, error] {
        loading_ = false;
        loaded_ = false;
        // Must precede HandleLoadFailed, which works out the delay from this count.
        ++consecutiveFailures_;
        HandleLoadFailed(error);
    });
}

void AdFormatManager::OnAdDisplayed(platform::AdFormat format, const std::string& placement) {
    if (format != format_) return;
    inbox_->Post([this, placement] { HandleDisplayed(placement); });
}

void AdFormatManager::OnAdDisplayFailed(platform::AdFormat format, const std::string& placement,
                                        const std::string& error) {
    if (format != format_) return;
    inbox_->Post([this, placement, error] {
        platform::Log::Warning("[Dravix]: " + std::string(platform::AdFormatName(format_)) +
                               " failed to display: " + error);
        HandleDisplayFailed(placement, error);
    });
}

void AdFormatManager::OnAdClicked(platform::AdFormat format, const std::string& placement) {
    if (format != format_) return;
    inbox_->Post([this, placement] { HandleClicked(placement); });
}

void AdFormatManager::OnAdPaid(const platform::AdImpression& impression) {
    if (impression.format != format_) return;
    inbox_->Post([this, impression] { HandlePaid(impression); });
}

void AdFormatManager::OnAdRewarded(platform::AdFormat format, const std::string& placement) {
    if (format != format_) return;
    inbox_->Post([this, placement] { HandleRewarded(placement); });
}

// Closing changes no flag and the base handler is empty, so a format that wants its next ad now
// has to call Load in its override.
void AdFormatManager::OnAdClosed(platform::AdFormat format, const std::string& placement) {
    if (format != format_) return;
    inbox_->Post([this, placement] { HandleClosed(placement); });
}
