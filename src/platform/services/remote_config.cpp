/*
 * Serves typed configuration values that a JSON file in the data folder can override. A fetch runs
 * as a job on the service thread and reads the file into a waiting set; Activate then makes that
 * set the one the getters see. Getters look in the active values first, then in the defaults, and
 * convert whatever they find to the type asked for. Defaults also decide the type a file value
 * must fit, so they should be set before a fetch. One mutex guards the maps and flags, and it is
 * released before completions run.
 */
#include "platform/services/remote_config.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/files.h"
#include "platform/json_text.h"
#include "platform/log.h"
#include "platform/services/application.h"

namespace platform {

namespace {

// The cases follow the order of the alternatives in RemoteValue: bool, integer, double, text.
// Convert relies on the same order, so both must change with it.
const char* TypeWord(const RemoteValue& value) {
    switch (value.index()) {
        case 0:
            return "true or false";
        case 1:
            return "a whole number";
        case 2:
            return "a number";
        default:
            return "a text";
    }
}

std::string Lower(std::string text) {
    // std::tolower is undefined for negative values other than EOF, hence the cast to unsigned
    // char.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The whole text must be one finite number, with white space allowed around it: " 12 " gives 12,
// while "12px", "inf" and an empty text give nullopt.
std::optional<double> ParseNumber(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    if (end == begin) return std::nullopt;
    while (*end != '\0' && std::isspace(static_cast<unsigned char>(*end))) ++end;
    if (*end != '\0' || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Reads `json` as a value of the same kind as `model` (the default), the way the service's typed getters
// convert the texts it stores; nullopt when it does not fit.
std::optional<RemoteValue> Convert(const nlohmann::json& json, const RemoteValue* model) {
    if (!model) {
        // With no default to follow, the JSON type decides. Integers are tested before numbers
        // because is_number is true for them as well. Null, arrays and objects do not fit.
        if (json.is_boolean()) return RemoteValue(json.get<bool>());
        if (json.is_number_integer()) return RemoteValue(json.get<std::int64_t>());
        if (json.is_number()) return RemoteValue(json.get<double>());
        if (json.is_string()) return RemoteValue(json.get<std::string>());
        return std::nullopt;
    }
    switch (model->index()) {
        case 0:
            if (json.is_boolean()) return RemoteValue(json.get<bool>());
            // Only 0 and 1 count as switches; a 2 is refused rather than read as true.
            if (json.is_number_integer() && (json.get<std::int64_t>() == 0 || json.get<std::int64_t>() == 1))
                return RemoteValue(json.get<std::int64_t>() == 1);
            if (json.is_string()) {
                const std::string text = Lower(json.get<std::string>());
                if (text == "true" || text == "1") return RemoteValue(true);
                if (text == "false" || text == "0") return RemoteValue(false);
            }
            return std::nullopt;
        case 1: {
            std::optional<double> number;
            if (json.is_number_integer()) return RemoteValue(json.get<std::int64_t>());
            if (json.is_number()) number = json.get<double>();
            if (json.is_string()) number = ParseNumber(json.get<std::string>());
            // A fraction is refused, not rounded: 3.0 and "3" give 3, but 3.5 gives nullopt. The
            // limit lies below 2^53, so the double still holds the whole number exactly and the
            // cast cannot overflow.
            if (number && std::trunc(*number) == *number && std::fabs(*number) < 9.0e15)
                return RemoteValue(static_cast<std::int64_t>(*number));
            return std::nullopt;
        }
        case 2: {
            if (json.is_number()) return RemoteValue(json.get<double>());
            if (json.is_string())
                if (std::optional<double> number = ParseNumber(json.get<std::string>()))
                    return RemoteValue(*number);
            return std::nullopt;
        }
        default:
            if (json.is_string()) return RemoteValue(json.get<std::string>());
            // Switches and numbers become their JSON text, so true turns into "true" and 1.5 into
            // "1.5".
            if (json.is_boolean() || json.is_number()) return RemoteValue(json.dump());
            return std::nullopt;
    }
}

}  // namespace

RemoteConfig::RemoteConfig(std::filesystem::path dataFolder)
    : dataFolder_(std::move(dataFolder)), thread_("Remote Config") {}

RemoteConfig::~RemoteConfig() {
    // Fetch jobs capture `this`, so the thread stops before the members they use are destroyed.
    thread_.Stop();
}

void RemoteConfig::SetDefaults(const std::map<std::string, RemoteValue>& defaults) {
    std::lock_guard lock(mutex_);
    // Merges into the earlier defaults: a repeated key takes the new value and other keys stay.
    // Values already fetched are not converted again.
    for (const auto& [key, value] : defaults) defaults_[key] = value;
}

void RemoteConfig::SetFetchDelay(double seconds) {
    std::lock_guard lock(mutex_);
    // Negative delays become 0, and so does NaN, because std::max returns its first argument when
    // the comparison is false.
    fetchDelay_ = std::max(0.0, seconds);
}

void RemoteConfig::SetFetchFails(bool fails) {
    std::lock_guard lock(mutex_);
    fetchFails_ = fails;
}

void RemoteConfig::FetchAsync(double cacheSeconds, std::function<void(bool)> done) {
    double delay = 0.0;
    {
        std::lock_guard lock(mutex_);
        // The delay is taken when the fetch is asked for, whereas the failure switch and
        // reachability are read when the job runs.
        delay = fetchDelay_;
    }
    thread_.Post(delay, [this, cacheSeconds, done = std::move(done)] {
        bool fails = false;
        bool cached = false;
        {
            std::lock_guard lock(mutex_);
            // With the last successful fetch at 100 s and `cacheSeconds` 60, a job at 130 s
            // answers from the cache and one at 160 s reads again. A `cacheSeconds` of 0 always
            // reads. The cache comes before the online check, so a fresh one succeeds offline too.
            cached = hasFetched_ && thread_.Now() - lastFetchTime_ < cacheSeconds;
            fails = fetchFails_;
        }
        if (cached) {
            if (done) done(true);
            return;
        }
        bool success = false;
        std::map<std::string, RemoteValue> values;
        if (!Application::IsOnline())
            Log::Warning("[Remote Config]: fetch failed: no connection; the active values stay");
        else if (fails)
            Log::Warning("[Remote Config]: fetch failed; the active values stay");
        else
            success = ReadFile(values);
        // A failed fetch changes neither the waiting set nor its time, so the next call tries
        // again unless an earlier success is still fresh. A successful one replaces the set whole,
        // dropping keys no longer in the file.
        if (success) {
            std::lock_guard lock(mutex_);
            fetched_ = std::move(values);
            hasFetched_ = true;
            fetchPending_ = true;
            lastFetchTime_ = thread_.Now();
        }
        // Called without the lock, since the completion from FetchAndActivateAsync calls Activate,
        // which takes the same mutex.
        if (done) done(success);
    });
}

bool RemoteConfig::ReadFile(std::map<std::string, RemoteValue>& out) {
    const std::filesystem::path path = FilePath();
    std::error_code ec;
    // A missing file is a success with no values, so activating it returns every key to its
    // default. The link itself is examined, not its target, so a dangling link counts as present
    // and goes on to the read.
    if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found) {
        Log::Info("[Remote Config]: " + path.string() + " not found; the built-in defaults stay");
        return true;
    }
    std::string reason;
    const std::optional<std::string> text = Files::ReadAll(path.string(), &reason, MAX_FILE_BYTES);
    if (!text) {
        Log::Warning("[Remote Config]: " + path.string() + " cannot be read (" + reason +
                     "); the built-in defaults stay");
        return false;
    }
    const std::optional<nlohmann::json> parsed = JsonText::Parse(*text, reason);
    if (!parsed) {
        // "is not valid JSON (at byte 3)", "is nested deeper than 64 levels (at byte 64)"
        Log::Warning("[Remote Config]: " + path.string() + " is " + reason + "; the built-in defaults stay");
        return false;
    }
    const nlohmann::json& json = *parsed;
    if (!json.is_object()) {
        Log::Warning("[Remote Config]: " + path.string() +
                     " must hold one JSON object of key to value; the built-in defaults stay");
        return false;
    }
    // Copied so that converting and logging run without holding the lock.
    std::map<std::string, RemoteValue> defaults;
    {
        std::lock_guard lock(mutex_);
        defaults = defaults_;
    }
    for (const auto& [key, value] : json.items()) {
        auto model = defaults.find(key);
        const RemoteValue* modelValue = model == defaults.end() ? nullptr : &model->second;
        std::optional<RemoteValue> converted = Convert(value, modelValue);
        // One unsuitable value costs only its own key; the rest of the file still counts and the
        // read succeeds.
        if (!converted) {
            Log::Warning("[Remote Config]: " + path.string() + ": \"" + key + "\" should be " +
                         (modelValue ? TypeWord(*modelValue) : "a switch, a number or a text") + ", not " +
                         JsonText::ValueExcerpt(value) + "; it keeps its default");
            continue;
        }
        out[key] = std::move(*converted);
    }
    return true;
}

bool RemoteConfig::Activate() {
    std::lock_guard lock(mutex_);
    // Each fetched set is activated once; a second call without a new fetch returns false.
    if (!fetchPending_) return false;
    fetchPending_ = false;
    // Compares types as well as values, so an integer 1 that becomes a double 1.0 counts as a
    // change.
    const bool changed = active_ != fetched_;
    active_ = fetched_;
    return changed;
}

void RemoteConfig::FetchAndActivateAsync(double cacheSeconds, std::function<void(bool)> done) {
    FetchAsync(cacheSeconds, [this, done = std::move(done)](bool success) {
        // A cached answer is a success too, so this also activates an earlier fetch still waiting.
        // `done` learns whether the fetch succeeded, not whether any value changed.
        if (success) Activate();
        if (done) done(success);
    });
}

// Returns a copy, which stays valid after the lock is released even if another thread activates
// new values.
std::optional<RemoteValue> RemoteConfig::GetValue(const std::string& key) const {
    std::lock_guard lock(mutex_);
    if (auto it = active_.find(key); it != active_.end()) return it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return std::nullopt;
}

bool RemoteConfig::GetBool(const std::string& key) const {
    std::optional<RemoteValue> value = GetValue(key);
    if (!value) return false;
    if (auto* b = std::get_if<bool>(&*value)) return *b;
    if (auto* i = std::get_if<std::int64_t>(&*value)) return *i != 0;
    if (auto* d = std::get_if<double>(&*value)) return *d != 0.0;
    // Text is true only as "true", in any case, or "1"; "yes" gives false.
    const std::string text = Lower(std::get<std::string>(*value));
    return text == "true" || text == "1";
}

std::int64_t RemoteConfig::GetInt(const std::string& key) const {
    std::optional<RemoteValue> value = GetValue(key);
    if (!value) return 0;
    if (auto* b = std::get_if<bool>(&*value)) return *b ? 1 : 0;
    if (auto* i = std::get_if<std::int64_t>(&*value)) return *i;
    // Drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
    if (auto* d = std::get_if<double>(&*value)) return static_cast<std::int64_t>(std::trunc(*d));
    std::optional<double> number = ParseNumber(std::get<std::string>(*value));
    return number ? static_cast<std::int64_t>(std::trunc(*number)) : 0;
}

double RemoteConfig::GetDouble(const std::string& key) const {
    std::optional<RemoteValue> value = GetValue(key);
    if (!value) return 0.0;
    if (auto* b = std::get_if<bool>(&*value)) return *b ? 1.0 : 0.0;
    if (auto* i = std::get_if<std::int64_t>(&*value)) return static_cast<double>(*i);
    if (auto* d = std::get_if<double>(&*value)) return *d;
    return ParseNumber(std::get<std::string>(*value)).value_or(0.0);
}

std::string RemoteConfig::GetString(const std::string& key) const {
    std::optional<RemoteValue> value = GetValue(key);
    if (!value) return "";
    if (auto* b = std::get_if<bool>(&*value)) return *b ? "true" : "false";
    if (auto* i = std::get_if<std::int64_t>(&*value)) return std::to_string(*i);
    // The JSON writer gives a short form, "0.5", where std::to_string would give "0.500000".
    if (auto* d = std::get_if<double>(&*value)) return nlohmann::json(*d).dump();
    return std::get<std::string>(*value);
}

// Searches in the same order as GetValue, so a key held in both maps reports Remote.
RemoteValueSource RemoteConfig::Source(const std::string& key) const {
    std::lock_guard lock(mutex_);
    if (active_.count(key)) return RemoteValueSource::Remote;
    if (defaults_.count(key)) return RemoteValueSource::Default;
    return RemoteValueSource::Static;
}

std::vector<std::string> RemoteConfig::Keys() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> keys;
    for (const auto& [key, value] : defaults_) keys.push_back(key);
    for (const auto& [key, value] : active_)
        if (!defaults_.count(key)) keys.push_back(key);
    // Each map is sorted but their joined keys are not: defaults a, c and active b, c collect as
    // a, c, b.
    std::sort(keys.begin(), keys.end());
    return keys;
}

}  // namespace platform
