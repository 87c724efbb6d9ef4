/*
 * Holds the set of outside services, passes clock steps and the delivery mode on to those that
 * have a thread, and reads their behaviour from an optional settings file. One process-wide
 * pointer names the set in use, while a separate owner keeps a set made by Create alive. A
 * settings file is checked in full against copies of the present settings, and only then are the
 * services configured.
 */
#include "platform/services/outside_services.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "platform/files.h"
#include "platform/json_text.h"
#include "platform/log.h"
#include "platform/services/application.h"
#include "platform/statics.h"

namespace platform {

namespace {

// Does not own what it points to: the set may belong to `owned` or to whoever called SetCurrent.
OutsideServices* current = nullptr;
std::unique_ptr<OutsideServices> owned;

TOYSHOP_STATIC_RESET({
    current = nullptr;
    owned.reset();
});

}  // namespace

// Members are initialised in the order the header declares them, so `dataFolder_` must stay
// declared before the analytics and remote configuration that are built from it. Destruction runs
// the other way, so the attribution services outlive the others.
OutsideServices::OutsideServices(std::filesystem::path dataFolder)
    : dataFolder_(std::move(dataFolder)),
      attributionA_("Attribution A"),
      attributionB_("Attribution B"),
      analytics_(dataFolder_),
      remoteConfig_(dataFolder_),
      secondary_("Secondary Network"),
      primary_("Primary Network") {}

OutsideServices::~OutsideServices() {
    // Only the set still installed clears the pointer; destroying one that has been replaced
    // leaves its successor in place.
    if (current == this) current = nullptr;
}

OutsideServices* OutsideServices::Current() {
    return current;
}

void OutsideServices::SetCurrent(OutsideServices* services) {
    current = services;
}

OutsideServices& OutsideServices::Create(const std::filesystem::path& dataFolder) {
    // The old set is destroyed before the new one is built, so two sets made here never work on
    // the same folder at once.
    owned.reset();
    owned = std::make_unique<OutsideServices>(dataFolder);
    current = owned.get();
    return *owned;
}

// The attribution services are absent here and in SetSynchronous because they have no thread or
// clock.
void OutsideServices::Advance(double unscaledSeconds) {
    primary_.Advance(unscaledSeconds);
    secondary_.Advance(unscaledSeconds);
    consent_.Advance(unscaledSeconds);
    remoteConfig_.Advance(unscaledSeconds);
    analytics_.Advance(unscaledSeconds);
}

void OutsideServices::SetSynchronous(bool synchronous) {
    primary_.Thread().SetSynchronous(synchronous);
    secondary_.Thread().SetSynchronous(synchronous);
    consent_.Thread().SetSynchronous(synchronous);
    remoteConfig_.Thread().SetSynchronous(synchronous);
    analytics_.Thread().SetSynchronous(synchronous);
}

bool OutsideServices::LoadSettingsFile() {
    const std::filesystem::path path = dataFolder_ / SETTINGS_FILE_NAME;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return false;
    // Returns false itself, so a failed check can log and leave in one statement.
    auto refuse = [&](const std::string& why) {
        Log::Warning("[Outside Services]: " + path.string() + ": " + why + "; the file is ignored");
        return false;
    };
    std::string reason;
    const std::optional<std::string> text = Files::ReadAll(path.string(), &reason, MAX_SETTINGS_BYTES);
    if (!text) return refuse("cannot be read (" + reason + ")");
    const std::optional<nlohmann::json> parsed = JsonText::Parse(*text, reason);
    if (!parsed) return refuse(reason);
    const nlohmann::json& json = *parsed;
    if (!json.is_object()) return refuse("expected a JSON object");

    // Everything is checked before anything is applied, so a bad file changes nothing.
    AdNetworkSettings primary = primary_.Settings();
    AdNetworkSettings secondary = secondary_.Settings();
    ConsentSettings consent = consent_.Settings();
    // Empty means the key was absent, which differs from a key set to false: without "online" the
    // reachability is not touched, with "online": false the device goes offline.
    std::optional<bool> online, synchronous, analyticsAvailable, remoteConfigFails;
    for (const auto& [key, value] : json.items()) {
        std::string error;
        if (key == "primary" || key == "secondary") {
            if (!AdNetworkSettings::ApplyJson(value, key == "primary" ? primary : secondary, error))
                return refuse(key + error);
        } else if (key == "consent") {
            if (!ConsentSettings::ApplyJson(value, consent, error)) return refuse(key + error);
        } else if (key == "online" || key == "synchronous" || key == "analyticsAvailable" ||
                   key == "remoteConfigFails") {
            if (!value.is_boolean()) return refuse(key + ": expected true or false");
            std::optional<bool>& target = key == "online"               ? online
                                          : key == "synchronous"        ? synchronous
                                          : key == "analyticsAvailable" ? analyticsAvailable
                                                                        : remoteConfigFails;
            target = value.get<bool>();
        } else {
            // One misspelt key refuses the whole file: {"online": false, "consnt": {}} leaves the
            // device's reachability unchanged.
            return refuse(key + ": unknown setting");
        }
    }
    primary_.Configure(primary);
    secondary_.Configure(secondary);
    consent_.Configure(consent);
    // Reachability belongs to the whole process, not to this set, so it outlasts these services.
    if (online)
        Application::SetInternetReachability(*online ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                     : NetworkReachability::NotReachable);
    if (synchronous) SetSynchronous(*synchronous);
    if (analyticsAvailable) analytics_.SetDependenciesAvailable(*analyticsAvailable);
    if (remoteConfigFails) remoteConfig_.SetFetchFails(*remoteConfigFails);
    Log::Info("[Outside Services]: behaviour read from " + path.string());
    return true;
}

}  // namespace platform
