/*
 * Imitates an ad network: ads load, display, pay, reward and close after delays taken from the
 * settings. A request changes the state under mutex_ and posts a task to thread_; the task changes
 * the state again and tells the listeners once mutex_ is released, so a listener may call back in.
 * A full-screen ad goes from Load to Show, Displayed, perhaps EarnReward, and Close. Its id
 * travels with the posted tasks, so those that outlive the ad do nothing. Banners have their own
 * state and can be up beside a full-screen ad.
 */
#include "platform/services/ad_network.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/services/application.h"

namespace platform {

namespace {

// Indexed by the value of AdFormat, so the order has to match the enum. These names are also the
// keys accepted under "formats" in the JSON settings.
constexpr std::array<std::string_view, AD_FORMAT_COUNT> FORMAT_NAMES = {
    "Banner", "Interstitial", "RewardedVideo", "RewardedInterstitial", "AppOpen"};
constexpr std::array<std::string_view, AD_FORMAT_COUNT> NETWORK_FORMAT_NAMES = {"BANNER", "INTER", "REWARDED",
                                                                                "REWARDED_INTER", "APPOPEN"};

// A missing key is a success and leaves `out` as it was, so a JSON object may override just a few
// settings. The path makes errors precise, as in ".formats.Banner.loadDelay: expected a number".
bool ReadNumber(const nlohmann::json& object, const char* key, const std::string& path, double& out,
                std::string& error) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_number()) {
        error = path + "." + key + ": expected a number";
        return false;
    }
    double value = it->get<double>();
    // JSON values built in code can hold NaN or infinity, for which the llround in MakeImpression
    // has no meaningful result.
    if (!std::isfinite(value) || value < 0.0) {
        error = path + "." + key + ": expected a number of at least 0";
        return false;
    }
    out = value;
    return true;
}

bool ReadBool(const nlohmann::json& object, const char* key, const std::string& path, bool& out,
              std::string& error) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    // Strict: neither 1 nor the string "true" is taken for a boolean.
    if (!it->is_boolean()) {
        error = path + "." + key + ": expected true or false";
        return false;
    }
    out = it->get<bool>();
    return true;
}

bool ReadString(const nlohmann::json& object, const char* key, const std::string& path, std::string& out,
                std::string& error) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_string()) {
        error = path + "." + key + ": expected a string";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool ApplyFormatJson(const nlohmann::json& json, const std::string& path, AdFormatBehaviour& out,
                     std::string& error) {
    if (!json.is_object()) {
        error = path + ": expected an object";
        return false;
    }
    // Changes go to a copy, so an error halfway leaves `out` untouched. The chain below stops at
    // the first bad value, and that is the one reported.
    AdFormatBehaviour b = out;
    if (!ReadBool(json, "fill", path, b.fill, error) ||
        !ReadNumber(json, "loadDelay", path, b.loadDelay, error) ||
        !ReadNumber(json, "showDelay", path, b.showDelay, error) ||
        !ReadNumber(json, "duration", path, b.duration, error) ||
        !ReadBool(json, "showFails", path, b.showFails, error) ||
        !ReadNumber(json, "revenue", path, b.revenue, error))
        return false;
    if (auto it = json.find("ending"); it != json.end()) {
        // A value that is not a string becomes empty text, matches no ending and gets the same
        // error as an unknown name.
        const std::string text = it->is_string() ? it->get<std::string>() : "";
        if (text == "Rewarded")
            b.ending = AdEnding::Rewarded;
        else if (text == "ClosedEarly")
            b.ending = AdEnding::ClosedEarly;
        else if (text == "WaitForPlayer")
            b.ending = AdEnding::WaitForPlayer;
        else {
            error = path + ".ending: expected \"Rewarded\", \"ClosedEarly\" or \"WaitForPlayer\"";
            return false;
        }
    }
    out = b;
    return true;
}

}  // namespace

std::string_view AdFormatName(AdFormat format) {
    return FORMAT_NAMES[static_cast<std::size_t>(format)];
}

// The match is exact, including case: "Banner" is found, "banner" is not.
std::optional<AdFormat> AdFormatFromName(std::string_view name) {
    for (std::size_t i = 0; i < AD_FORMAT_COUNT; ++i)
        if (FORMAT_NAMES[i] == name) return static_cast<AdFormat>(i);
    return std::nullopt;
}

std::string_view AdNetwork::NetworkFormatName(AdFormat format) {
    return NETWORK_FORMAT_NAMES[static_cast<std::size_t>(format)];
}

bool AdNetworkSettings::ApplyJson(const nlohmann::json& json, AdNetworkSettings& out, std::string& error) {
    if (!json.is_object()) {
        error = "expected an object";
        return false;
    }
    // Works on a copy for the same reason as ApplyFormatJson: one bad format discards the whole
    // change, including formats already read.
    AdNetworkSettings s = out;
    if (!ReadString(json, "sourceName", "", s.sourceName, error) ||
        !ReadString(json, "currencyCode", "", s.currencyCode, error) ||
        !ReadNumber(json, "initDelay", "", s.initDelay, error) ||
        !ReadBool(json, "initFails", "", s.initFails, error))
        return false;
    if (auto it = json.find("formats"); it != json.end()) {
        if (!it->is_object()) {
            error = ".formats: expected an object";
            return false;
        }
        for (const auto& [key, value] : it->items()) {
            std::optional<AdFormat> format = AdFormatFromName(key);
            // Unknown format names are errors, whereas unknown keys elsewhere in the settings are
            // ignored.
            if (!format) {
                error = ".formats." + key + ": not an ad format";
                return false;
            }
            if (!ApplyFormatJson(value, ".formats." + key, s.Format(*format), error)) return false;
        }
    }
    out = s;
    return true;
}

// thread_ takes its name from the member, because the parameter has been moved from by then. This
// needs name_ to be declared before thread_.
AdNetwork::AdNetwork(std::string name, AdNetworkSettings settings)
    : name_(std::move(name)), settings_(std::move(settings)), thread_(name_) {}

// Stopped before the members are destroyed, since posted tasks capture `this` and use the mutexes,
// settings and listeners.
AdNetwork::~AdNetwork() {
    thread_.Stop();
}

// Affects later requests: Load and Show copy the format's behaviour when they are called. The
// source name and currency of a full-screen ad are read only when it is displayed.
void AdNetwork::Configure(const AdNetworkSettings& settings) {
    std::lock_guard lock(mutex_);
    settings_ = settings;
}

void AdNetwork::SetFormat(AdFormat format, const AdFormatBehaviour& behaviour) {
    std::lock_guard lock(mutex_);
    settings_.Format(format) = behaviour;
}

AdNetworkSettings AdNetwork::Settings() const {
    std::lock_guard lock(mutex_);
    return settings_;
}

// Adding a listener twice still gives one call per event. The pointer is kept as it is, so the
// listener must be removed before it is destroyed.
void AdNetwork::AddListener(AdNetworkListener* listener) {
    std::lock_guard lock(listenersMutex_);
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

// Called from another thread, this waits for a running Notify to end, so the listener gets no
// calls after it returns.
void AdNetwork::RemoveListener(AdNetworkListener* listener) {
    std::lock_guard lock(listenersMutex_);
    std::erase(listeners_, listener);
}

template <typename Call>
void AdNetwork::Notify(Call call) {
    // Held during the calls as well, so a listener can change the list from inside a call only if
    // this mutex may be locked again by the same thread.
    std::lock_guard lock(listenersMutex_);
    // A listener may add or remove listeners while it is told; only those still present are called.
    const std::vector<AdNetworkListener*> snapshot = listeners_;
    for (AdNetworkListener* listener : snapshot)
        if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) call(*listener);
}

// The test mode applies at once, while the result is published after the delay. Whether it fails
// is fixed here, so a Configure during the delay does not alter it.
void AdNetwork::Initialize(const std::string& appKey, bool testMode) {
    double delay = 0.0;
    bool fails = false;
    {
        std::lock_guard lock(mutex_);
        testMode_ = testMode;
        delay = settings_.initDelay;
        fails = settings_.initFails;
    }
    thread_.Post(delay, [this, fails, keyMissing = appKey.empty()] {
        std::string error;
        if (keyMissing)
            error = "no app key";
        else if (fails)
            error = "initialisation failed";
        {
            std::lock_guard lock(mutex_);
            // A later call that fails also turns an initialised network back to uninitialised.
            initialized_ = error.empty();
        }
        if (!error.empty()) Log::Warning("[" + name_ + "]: " + error);
        Notify([&](AdNetworkListener& l) { l.OnInitialized(error.empty(), error); });
    });
}

bool AdNetwork::IsInitialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

bool AdNetwork::IsTestMode() const {
    std::lock_guard lock(mutex_);
    return testMode_;
}

// Two calls within one delay count as two requests but give one result, for the ad unit of the
// first.
void AdNetwork::Load(AdFormat format, const std::string& adUnit) {
    AdFormatBehaviour behaviour;
    {
        std::lock_guard lock(mutex_);
        FormatState& state = StateOf(format);
        ++state.loadRequests;
        // A second request while one is under way is answered by the first one.
        if (state.loading) return;
        state.loading = true;
        behaviour = settings_.Format(format);
    }
    thread_.Post(behaviour.loadDelay, [this, format, adUnit, fill = behaviour.fill] {
        std::string error;
        {
            std::lock_guard lock(mutex_);
            FormatState& state = StateOf(format);
            // Cleared whatever the outcome, and before the listeners are told, so a listener can
            // retry from OnAdLoadFailed.
            state.loading = false;
            // Checked when the delay ends, not at the request: a load of 2 seconds succeeds if
            // initialisation finishes after 1. The first failing test gives the reported reason.
            if (!initialized_)
                error = "not initialised";
            else if (!Application::IsOnline())
                error = "no connection";
            else if (adUnit.empty())
                error = "no ad unit";
            else if (!fill)
                error = "no fill";
            // A failed load does not clear `loaded`, so an ad loaded earlier stays ready.
            if (error.empty()) {
                state.loaded = true;
                state.adUnit = adUnit;
            }
        }
        if (error.empty())
            Notify([&](AdNetworkListener& l) { l.OnAdLoaded(format, adUnit); });
        else
            Notify([&](AdNetworkListener& l) { l.OnAdLoadFailed(format, adUnit, error); });
    });
}

bool AdNetwork::IsReady(AdFormat format) const {
    std::lock_guard lock(mutex_);
    return StateOf(format).loaded;
}

void AdNetwork::Show(AdFormat format, const std::string& placement) {
    // Returns before any counting, because ShowBanner counts the request itself.
    if (format == AdFormat::Banner) {
        BannerRequest request;
        request.placement = placement;
        ShowBanner(request);
        return;
    }
    std::string error;
    std::uint64_t id = 0;
    double delay = 0.0;
    {
        std::lock_guard lock(mutex_);
        FormatState& state = StateOf(format);
        ++state.showRequests;
        const AdFormatBehaviour& behaviour = settings_.Format(format);
        // Being refused because another ad is up does not use up the loaded ad.
        if (playing_)
            error = "another ad is showing";
        else if (!state.loaded)
            error = "no ad loaded";
        else if (behaviour.showFails) {
            // A display failure does use it up, so another Load is needed before the next try.
            state.loaded = false;
            error = "the ad failed to display";
        } else {
            state.loaded = false;
            id = nextAdId_++;
            // Set before the show delay begins, so a second Show during that delay is refused. The
            // -1.0 marks the ad as not displayed yet, which Playing tests for.
            playing_ = PlayingState{id, format, placement, state.adUnit, behaviour, -1.0, false};
            delay = behaviour.showDelay;
        }
    }
    if (!error.empty()) {
        // Posted, so a refusal reaches listeners from thread_ as the other results do.
        thread_.Post(0.0, [this, format, placement, error] {
            Notify([&](AdNetworkListener& l) { l.OnAdDisplayFailed(format, placement, error); });
        });
        return;
    }
    thread_.Post(delay, [this, id] { Displayed(id); });
}

void AdNetwork::Displayed(std::uint64_t id) {
    AdImpression impression;
    AdFormatBehaviour behaviour;
    {
        std::lock_guard lock(mutex_);
        // An ad closed during its show delay ends here, with neither a display nor a payment
        // reported.
        if (!playing_ || playing_->id != id) return;
        playing_->displayedAt = thread_.Now();
        behaviour = playing_->behaviour;
        impression = MakeImpression(playing_->format, playing_->placement, playing_->adUnit, behaviour);
    }
    Notify([&](AdNetworkListener& l) { l.OnAdDisplayed(impression.format, impression.placement); });
    Notify([&](AdNetworkListener& l) { l.OnAdPaid(impression); });
    // With a duration of 30, Rewarded pays out and closes at 30, ClosedEarly closes at 15 without
    // a reward, and WaitForPlayer rewards at 30 but stays up until ClosePlayingAd or
    // RewardPlayingAd.
    switch (behaviour.ending) {
        case AdEnding::Rewarded:
            thread_.Post(behaviour.duration, [this, id] {
                EarnReward(id);
                Close(id);
            });
            break;
        case AdEnding::ClosedEarly:
            thread_.Post(behaviour.duration * 0.5, [this, id] { Close(id); });
            break;
        case AdEnding::WaitForPlayer:
            thread_.Post(behaviour.duration, [this, id] { EarnReward(id); });
            break;
    }
}

void AdNetwork::EarnReward(std::uint64_t id) {
    AdFormat format;
    std::string placement;
    {
        std::lock_guard lock(mutex_);
        // The flag limits an ad to one reward, even when the timer and RewardPlayingAd both get
        // here. Formats without rewards return quietly, so callers need not check the format.
        if (!playing_ || playing_->id != id || playing_->rewardEarned || !IsRewardedFormat(playing_->format))
            return;
        playing_->rewardEarned = true;
        format = playing_->format;
        placement = playing_->placement;
    }
    Notify([&](AdNetworkListener& l) { l.OnAdRewarded(format, placement); });
}

void AdNetwork::Close(std::uint64_t id) {
    AdFormat format;
    std::string placement;
    {
        std::lock_guard lock(mutex_);
        if (!playing_ || playing_->id != id) return;
        format = playing_->format;
        placement = playing_->placement;
        // Reset before the listeners are told, so OnAdClosed may show the next ad at once. The
        // format and placement are copied first because the reset destroys them.
        playing_.reset();
    }
    Notify([&](AdNetworkListener& l) { l.OnAdClosed(format, placement); });
}

// Reads settings_ without locking, so the caller must hold mutex_, as Displayed and ShowBanner do.
AdImpression AdNetwork::MakeImpression(AdFormat format, const std::string& placement,
                                       const std::string& adUnit, const AdFormatBehaviour& behaviour) const {
    AdImpression impression;
    impression.format = format;
    impression.placement = placement;
    impression.adUnit = adUnit;
    impression.networkName = name_;
    impression.sourceName = settings_.sourceName.empty() ? name_ : settings_.sourceName;
    impression.networkFormatName = std::string(NetworkFormatName(format));
    impression.revenue = behaviour.revenue;
    // Rounds instead of truncating, so a product just below a whole number does not lose a micro:
    // 0.0125 gives 12500.
    impression.revenueMicros = static_cast<std::int64_t>(std::llround(behaviour.revenue * 1'000'000.0));
    impression.currencyCode = settings_.currencyCode;
    return impression;
}

void AdNetwork::ShowBanner(const BannerRequest& request) {
    std::string error;
    AdImpression impression;
    double delay = 0.0;
    {
        std::lock_guard lock(mutex_);
        FormatState& state = StateOf(AdFormat::Banner);
        ++state.showRequests;
        if (!state.loaded) {
            error = "no banner loaded";
        } else {
            // A call while the banner is up replaces the stored request but reports no second
            // display or payment. The ad unit is the loaded one, whatever the request says.
            banner_ = request;
            banner_.adUnit = state.adUnit;
            if (bannerShowing_) return;
            // `loaded` stays set, unlike for full-screen ads, so a hidden banner can be shown
            // again without a new Load, and that counts as a new impression.
            bannerShowing_ = true;
            impression = MakeImpression(AdFormat::Banner, request.placement, state.adUnit,
                                        settings_.Format(AdFormat::Banner));
            delay = settings_.Format(AdFormat::Banner).showDelay;
        }
    }
    if (!error.empty()) {
        thread_.Post(0.0, [this, placement = request.placement, error] {
            Notify([&](AdNetworkListener& l) { l.OnAdDisplayFailed(AdFormat::Banner, placement, error); });
        });
        return;
    }
    thread_.Post(delay, [this, impression] {
        {
            std::lock_guard lock(mutex_);
            // If the banner was hidden during the delay and is still hidden, nothing is reported.
            if (!bannerShowing_) return;
        }
        Notify([&](AdNetworkListener& l) { l.OnAdDisplayed(AdFormat::Banner, impression.placement); });
        Notify([&](AdNetworkListener& l) { l.OnAdPaid(impression); });
    });
}

void AdNetwork::HideBanner() {
    std::lock_guard lock(mutex_);
    bannerShowing_ = false;
}

bool AdNetwork::IsBannerShowing() const {
    std::lock_guard lock(mutex_);
    return bannerShowing_;
}

BannerRequest AdNetwork::Banner() const {
    std::lock_guard lock(mutex_);
    return banner_;
}

// Also returns an ad still in its show delay, with `displayed` false and the full duration
// remaining.
std::optional<PlayingAd> AdNetwork::Playing() const {
    std::lock_guard lock(mutex_);
    if (!playing_) return std::nullopt;
    PlayingAd ad;
    ad.format = playing_->format;
    ad.placement = playing_->placement;
    ad.adUnit = playing_->adUnit;
    ad.displayed = playing_->displayedAt >= 0.0;
    ad.duration = playing_->behaviour.duration;
    // Displayed at 10 with a duration of 30, an ad has 22 left at 18. The floor of 0 matters for
    // WaitForPlayer, where the ad can stay up past its duration.
    ad.remaining =
        ad.displayed ? std::max(0.0, playing_->displayedAt + ad.duration - thread_.Now()) : ad.duration;
    ad.rewardEarned = playing_->rewardEarned;
    return ad;
}

void AdNetwork::ClosePlayingAd() {
    std::uint64_t id = 0;
    {
        std::lock_guard lock(mutex_);
        if (!playing_) return;
        // The id is taken now and compared again in Close, so if this ad ends first, the task
        // cannot close the one after it.
        id = playing_->id;
    }
    thread_.Post(0.0, [this, id] { Close(id); });
}

void AdNetwork::RewardPlayingAd() {
    std::uint64_t id = 0;
    {
        std::lock_guard lock(mutex_);
        if (!playing_) return;
        id = playing_->id;
    }
    thread_.Post(0.0, [this, id] {
        // The reward must come first: Close clears playing_, and EarnReward would then find no ad.
        EarnReward(id);
        Close(id);
    });
}

void AdNetwork::ClickPlayingAd() {
    // Playing takes mutex_ itself, so it is called without the lock. The click is reported with
    // these copies even if the ad closes before the task runs, and it does not close the ad.
    std::optional<PlayingAd> ad = Playing();
    if (!ad || !ad->displayed) return;
    thread_.Post(0.0, [this, format = ad->format, placement = ad->placement] {
        Notify([&](AdNetworkListener& l) { l.OnAdClicked(format, placement); });
    });
}

void AdNetwork::ClickBanner() {
    std::string placement;
    {
        std::lock_guard lock(mutex_);
        if (!bannerShowing_) return;
        placement = banner_.placement;
    }
    thread_.Post(0.0, [this, placement] {
        Notify([&](AdNetworkListener& l) { l.OnAdClicked(AdFormat::Banner, placement); });
    });
}

// Includes requests that failed or were answered by a load already under way; ShowRequests
// likewise includes refused shows.
int AdNetwork::LoadRequests(AdFormat format) const {
    std::lock_guard lock(mutex_);
    return StateOf(format).loadRequests;
}

int AdNetwork::ShowRequests(AdFormat format) const {
    std::lock_guard lock(mutex_);
    return StateOf(format).showRequests;
}

}  // namespace platform
