#pragma once

#include <array>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/services/ad_network.h"

/// What the monetisation component needs of one ad network: its app key and an ad unit per format, with
/// the network's test units for test mode.
struct DravixNetworkSettings {
    std::string appKey;
    std::array<std::string, platform::AD_FORMAT_COUNT> adUnits{};
    std::array<std::string, platform::AD_FORMAT_COUNT> testAdUnits{};

    /// The unit of `format`, the test one in test mode (falling back to the live one when none is set).
    const std::string& AdUnit(platform::AdFormat format, bool testMode) const;
};

/// Settings of the monetisation component (data, never literals in code): network keys and ad units, the
/// names sent with ad events, its version string, the privacy-policy and store addresses, and the names of
/// the remote keys that the documents leave to the game.
struct DravixSettings {
    std::string version;
    std::string primaryNetworkName = "Primary Network";
    std::string secondaryNetworkName = "Secondary Network";
    DravixNetworkSettings primary;
    DravixNetworkSettings secondary;
    std::string privacyPolicyUrl;
    std::string storeUrl;
    std::string analyticsSwitchKey = "SDKEnableAnalytics";
    std::string analyticsDebugKey = "SDKAnalyticsDebugLogs";
    /// Remote switch per format (Banner, Interstitial, RewardedVideo, RewardedInterstitial, AppOpen) that
    /// moves the format from the primary network to the secondary one.
    std::array<std::string, platform::AD_FORMAT_COUNT> secondarySwitchKeys = {
        "SDKSecondaryBanner", "SDKSecondaryInterstitial", "SDKSecondaryRewardedVideo",
        "SDKSecondaryRewardedInterstitial", "SDKSecondaryAppOpen"};

    /// Reads the members present in `json` into `out`:
    ///   {"version": "1.0", "primaryNetworkName": "…", "secondaryNetworkName": "…",
    ///    "primary": {"appKey": "…", "adUnits": {"Interstitial": "…", …}, "testAdUnits": {…}},
    ///    "secondary": {…}, "privacyPolicyUrl": "https://…", "storeUrl": "https://…",
    ///    "remoteKeys": {"analyticsSwitch": "…", "analyticsDebug": "…", "secondary": {"Banner": "…", …}}}
    /// On a wrong member returns false with `error` naming its JSON path and leaves `out` unchanged.
    static bool FromJson(const nlohmann::json& json, DravixSettings& out, std::string& error);
};
