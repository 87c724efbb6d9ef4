#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ads/main_thread_inbox.h"
#include "platform/routine.h"
#include "platform/services/ad_network.h"

class Dravix;

/// Base of the per-format ad managers of the monetisation component. It listens to the ad network that
/// serves its format (the primary, or the secondary when the format's remote switch says so), turns each
/// notification into work on the main thread, keeps the loaded state, retries failed loads and sends the
/// ad events every format shares.
class AdFormatManager : public platform::AdNetworkListener {
public:
    AdFormatManager(Dravix& owner, platform::AdFormat format, std::shared_ptr<MainThreadInbox> inbox);
    ~AdFormatManager() override;

    AdFormatManager(const AdFormatManager&) = delete;
    AdFormatManager& operator=(const AdFormatManager&) = delete;

    /// Serves the format from `network` with `adUnit`; `secondary` says which network it is.
    void Attach(platform::AdNetwork& network, bool secondary, std::string adUnit);
    /// Stops listening; no notification reaches this manager afterwards.
    void Detach();

    /// Asks the network for an ad unless one is loaded or loading.
    void Load();
    bool IsLoaded() const { return loaded_; }
    bool IsLoading() const { return loading_; }
    platform::AdFormat Format() const { return format_; }
    platform::AdNetwork* Network() const { return network_; }
    bool IsSecondary() const { return secondary_; }
    const std::string& AdUnit() const { return adUnit_; }
    /// Consecutive failed loads since the last success.
    int ConsecutiveFailures() const { return consecutiveFailures_; }

protected:
    // Main-thread handlers, called from the owner's frame update.
    virtual void HandleLoaded() {}
    virtual void HandleLoadFailed(const std::string& error);
    virtual void HandleDisplayed(const std::string& /*placement*/) {}
    virtual void HandleDisplayFailed(const std::string& /*placement*/, const std::string& /*error*/) {}
    virtual void HandleClicked(const std::string& placement);
    virtual void HandlePaid(const platform::AdImpression& impression);
    virtual void HandleRewarded(const std::string& /*placement*/) {}
    virtual void HandleClosed(const std::string& /*placement*/) {}

    /// The first-day impression event of the format ("" for none).
    virtual std::string FirstDayEvent() const { return ""; }
    /// Whether paid impressions of the primary network send "ad_impression".
    virtual bool SendsAdImpression() const { return true; }
    /// Whether failed loads are retried after 2, 4 … 64 s.
    virtual bool RetriesFailedLoads() const { return true; }

    /// Marks the loaded ad as used by a show request.
    void Consume() { loaded_ = false; }

    Dravix& owner_;

private:
    // Network-thread notifications: only forwarded to the main thread.
    void OnAdLoaded(platform::AdFormat, const std::string&) override;
    void OnAdLoadFailed(platform::AdFormat, const std::string&, const std::string& error) override;
    void OnAdDisplayed(platform::AdFormat, const std::string& placement) override;
    void OnAdDisplayFailed(platform::AdFormat, const std::string& placement,
                           const std::string& error) override;
    void OnAdClicked(platform::AdFormat, const std::string& placement) override;
    void OnAdPaid(const platform::AdImpression& impression) override;
    void OnAdRewarded(platform::AdFormat, const std::string& placement) override;
    void OnAdClosed(platform::AdFormat, const std::string& placement) override;

    platform::Routine RetryAfter(float seconds);

    platform::AdFormat format_;
    std::shared_ptr<MainThreadInbox> inbox_;
    platform::AdNetwork* network_ = nullptr;
    bool secondary_ = false;
    std::string adUnit_;
    bool loaded_ = false;
    bool loading_ = false;
    int consecutiveFailures_ = 0;
    platform::RoutineHandle retry_;
    std::optional<platform::AdImpression> lastImpression_;
};
