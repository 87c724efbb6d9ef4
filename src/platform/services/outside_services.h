#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/services/ad_network.h"
#include "platform/services/analytics.h"
#include "platform/services/attribution_service.h"
#include "platform/services/consent.h"
#include "platform/services/remote_config.h"

namespace platform {

/// The outside services of one run of the game: the primary and secondary ad networks, the consent
/// service, remote configuration, analytics and two attribution services, each answering from a thread of
/// its own. Whoever steps frames calls `Advance` once per frame with the unscaled frame time.
class OutsideServices {
public:
    /// Optional file in the data folder that sets the services' behaviour for a player (see
    /// LoadSettingsFile).
    static constexpr const char* SETTINGS_FILE_NAME = "outside_services.json";
    /// A settings file is a few hundred bytes; larger ones are refused unread.
    static constexpr std::size_t MAX_SETTINGS_BYTES = 1u << 20;

    /// Services keeping their files (`remote_config.json`, `analytics.jsonl`) in `dataFolder`.
    explicit OutsideServices(std::filesystem::path dataFolder);
    ~OutsideServices();

    OutsideServices(const OutsideServices&) = delete;
    OutsideServices& operator=(const OutsideServices&) = delete;

    /// The services the game talks to (null when none are installed).
    static OutsideServices* Current();
    /// Makes `services` the current ones (null to uninstall); the caller keeps ownership.
    static void SetCurrent(OutsideServices* services);
    /// Creates services on `dataFolder`, owned by the process until the next restart of the game, and makes
    /// them current. Replaces services created this way before.
    static OutsideServices& Create(const std::filesystem::path& dataFolder);

    AdNetwork& Primary() { return primary_; }
    AdNetwork& Secondary() { return secondary_; }
    Consent& GetConsent() { return consent_; }
    RemoteConfig& GetRemoteConfig() { return remoteConfig_; }
    Analytics& GetAnalytics() { return analytics_; }
    /// The two attribution services (index 0 and 1).
    AttributionService& Attribution(int index) { return index == 0 ? attributionA_ : attributionB_; }

    /// Moves every service's clock by `unscaledSeconds` (see ServiceThread::Advance).
    void Advance(double unscaledSeconds);
    /// Synchronous (headless, default) or free-running delivery for every service.
    void SetSynchronous(bool synchronous);

    /// Applies `outside_services.json` from the data folder when it exists:
    ///   {"online": true, "synchronous": true, "primary": {network}, "secondary": {network},
    ///    "consent": {...}, "analyticsAvailable": true, "remoteConfigFails": false}
    /// A missing file changes nothing; a malformed one is refused whole with one log line naming the file
    /// and the problem. Returns whether anything was applied.
    bool LoadSettingsFile();

    const std::filesystem::path& DataFolder() const { return dataFolder_; }

private:
    std::filesystem::path dataFolder_;
    AttributionService attributionA_;
    AttributionService attributionB_;
    Analytics analytics_;
    RemoteConfig remoteConfig_;
    Consent consent_;
    AdNetwork secondary_;
    AdNetwork primary_;
};

}  // namespace platform
