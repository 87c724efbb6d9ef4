#include "platform/prefs.h"

#include <nlohmann/json.hpp>

#include "platform/files.h"
#include "platform/log.h"

namespace platform {

std::string Prefs::path_;
std::map<std::string, Prefs::Value> Prefs::values_;
bool Prefs::dirty_ = false;
std::chrono::steady_clock::time_point Prefs::retryAfter_{};

// On disk every value keeps its type: {"key": {"int": 1}} / {"float": 0.5} / {"string": "x"}.
void Prefs::Open(const std::string& path) {
    path_ = path;
    values_.clear();
    dirty_ = false;
    const auto text = Files::ReadAll(path);
    if (!text) return;
    auto reject = [&](const std::string& reason) {
        Log::Error("[Prefs]: " + path + " is unreadable (" + reason +
                   "); starting with default settings, file kept as " + path + ".unreadable");
        values_.clear();
        Files::Move(path, path + ".unreadable");
    };
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded()) return reject("not valid JSON");
    if (!doc.is_object()) return reject("the top level is not an object");
    for (auto& [key, entry] : doc.items()) {
        if (!entry.is_object() || entry.size() != 1) {
            Log::Warning("[Prefs]: " + path + ": entry \"" + key + "\" is malformed and was skipped");
            continue;
        }
        if (auto it = entry.find("int"); it != entry.end() && it->is_number_integer()) {
            values_[key] = it->get<int>();
        } else if (auto f = entry.find("float"); f != entry.end() && f->is_number()) {
            values_[key] = f->get<float>();
        } else if (auto s = entry.find("string"); s != entry.end() && s->is_string()) {
            values_[key] = s->get<std::string>();
        } else {
            Log::Warning("[Prefs]: " + path + ": entry \"" + key + "\" has an unknown type and was skipped");
        }
    }
}

void Prefs::Close() {
    Save(true);
    path_.clear();
    values_.clear();
    dirty_ = false;
    retryAfter_ = {};
}

void Prefs::Set(const std::string& key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    values_[key] = std::move(value);
    dirty_ = true;
    retryAfter_ = {};  // a new change is tried at once, as before the fault
}

void Prefs::SetInt(const std::string& key, int value) {
    Set(key, value);
}
void Prefs::SetFloat(const std::string& key, float value) {
    Set(key, value);
}
void Prefs::SetString(const std::string& key, const std::string& value) {
    Set(key, value);
}

int Prefs::GetInt(const std::string& key, int defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const int* v = std::get_if<int>(&it->second)) return *v;
    return defaultValue;
}

float Prefs::GetFloat(const std::string& key, float defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const float* v = std::get_if<float>(&it->second)) return *v;
    return defaultValue;
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    return defaultValue;
}

bool Prefs::HasKey(const std::string& key) {
    return values_.count(key) != 0;
}

void Prefs::DeleteKey(const std::string& key) {
    if (values_.erase(key) != 0) dirty_ = true;
}

void Prefs::DeleteAll() {
    if (!values_.empty()) dirty_ = true;
    values_.clear();
}

void Prefs::Save(bool force) {
    if (!dirty_ || path_.empty()) return;
    const auto now = std::chrono::steady_clock::now();
    if (!force && now < retryAfter_) return;
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    for (const auto& [key, value] : values_) {
        if (const int* i = std::get_if<int>(&value))
            doc[key] = {{"int", *i}};
        else if (const float* f = std::get_if<float>(&value))
            doc[key] = {{"float", *f}};
        else
            doc[key] = {{"string", std::get<std::string>(value)}};
    }
    // A failed write is logged by Files and the changes stay waiting: they are tried again with the next
    // change, after a pause (one error line per RETRY_SECONDS, not one per frame) and once more when the
    // prefs close, so a setting changed while the disk was full still lands once it has room.
    if (Files::WriteAtomic(path_, doc.dump(2) + "\n")) {
        dirty_ = false;
        retryAfter_ = {};
    } else {
        retryAfter_ = now + std::chrono::seconds(RETRY_SECONDS);
    }
}

}  // namespace platform
