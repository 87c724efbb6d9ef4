/*
 * Reads the monetisation settings from JSON and picks the ad unit to request. FromJson works on a
 * copy of the caller's settings and passes its parts to small readers, which share one convention:
 * a missing key is success and keeps the old value, while a wrong type stops the read with an
 * error that starts with the JSON path. The copy replaces the caller's object only once everything
 * has been read.
 */
#include "ads/dravix_settings.h"

#include <nlohmann/json.hpp>

namespace {

// An explicit JSON null counts as present and is rejected, unlike a missing key. Top-level callers
// pass an empty path, giving for example ".version: expected a string".
bool ReadText(const nlohmann::json& object, const char* key, const std::string& path, std::string& out,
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

// Formats that are not named keep their text. Entries are written as they are read, so a failure
// halfway leaves `out` partly changed; callers must pass a scratch object, as FromJson does with
// its copy.
bool ReadPerFormat(const nlohmann::json& object, const char* key, const std::string& path,
                   std::array<std::string, platform::AD_FORMAT_COUNT>& out, std::string& error) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    const std::string here = path + "." + key;
    if (!it->is_object()) {
        error = here + ": expected an object of ad format to text";
        return false;
    }
    for (const auto& [name, value] : it->items()) {
        std::optional<platform::AdFormat> format = platform::AdFormatFromName(name);
        if (!format) {
            error = here + "." + name + ": not an ad format";
            return false;
        }
        if (!value.is_string()) {
            error = here + "." + name + ": expected a string";
            return false;
        }
        out[static_cast<std::size_t>(*format)] = value.get<std::string>();
    }
    return true;
}

bool ReadNetwork(const nlohmann::json& object, const char* key, DravixNetworkSettings& out,
                 std::string& error) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    const std::string path = std::string(".") + key;
    if (!it->is_object()) {
        error = path + ": expected an object";
        return false;
    }
    // The && chain stops at the first failure, so `error` describes that member and is not
    // overwritten by a later one.
    return ReadText(*it, "appKey", path, out.appKey, error) &&
           ReadPerFormat(*it, "adUnits", path, out.adUnits, error) &&
           ReadPerFormat(*it, "testAdUnits", path, out.testAdUnits, error);
}

}  // namespace

// The reference points into this object and lasts only as long as it does. The result is empty
// when neither list has a unit for the format.
const std::string& DravixNetworkSettings::AdUnit(platform::AdFormat format, bool testMode) const {
    const auto index = static_cast<std::size_t>(format);
    if (testMode && !testAdUnits[index].empty()) return testAdUnits[index];
    return adUnits[index];
}

bool DravixSettings::FromJson(const nlohmann::json& json, DravixSettings& out, std::string& error) {
    if (!json.is_object()) {
        error = ": expected an object";
        return false;
    }
    // Starting from `out` rather than from fresh defaults lets a second JSON override just the
    // members it names.
    DravixSettings s = out;
    if (!ReadText(json, "version", "", s.version, error) ||
        !ReadText(json, "primaryNetworkName", "", s.primaryNetworkName, error) ||
        !ReadText(json, "secondaryNetworkName", "", s.secondaryNetworkName, error) ||
        !ReadText(json, "privacyPolicyUrl", "", s.privacyPolicyUrl, error) ||
        !ReadText(json, "storeUrl", "", s.storeUrl, error) ||
        !ReadNetwork(json, "primary", s.primary, error) ||
        !ReadNetwork(json, "secondary", s.secondary, error))
        return false;
    if (auto it = json.find("remoteKeys"); it != json.end()) {
        if (!it->is_object()) {
            error = ".remoteKeys: expected an object";
            return false;
        }
        if (!ReadText(*it, "analyticsSwitch", ".remoteKeys", s.analyticsSwitchKey, error) ||
            !ReadText(*it, "analyticsDebug", ".remoteKeys", s.analyticsDebugKey, error) ||
            !ReadPerFormat(*it, "secondary", ".remoteKeys", s.secondarySwitchKeys, error))
            return false;
    }
    out = std::move(s);
    return true;
}
