#include "platform/prefs.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <memory>
#include <optional>
#include <utility>

#include "platform/background_writer.h"
#include "platform/files.h"
#include "platform/json_text.h"
#include "platform/log.h"

namespace platform {

std::string Prefs::path_;
Prefs::Values Prefs::values_;
std::uint64_t Prefs::version_ = 0;
std::uint64_t Prefs::handedVersion_ = 0;
std::atomic<std::uint64_t> Prefs::writtenVersion_{0};
std::atomic<bool> Prefs::lastWriteFailed_{false};
std::atomic<int> Prefs::writesUnderWay_{0};
std::atomic<std::chrono::steady_clock::rep> Prefs::retryAfter_{0};

namespace {

using Clock = std::chrono::steady_clock;

// Created with the first write, so it is torn down (finishing its queue) before the log it reports to.
BackgroundWriter& Writer() {
    static BackgroundWriter writer;
    return writer;
}

}  // namespace

// On disk every value keeps its type: {"key": {"int": 1}} / {"float": 0.5} / {"string": "x"}.
void Prefs::Open(const std::string& path) {
    WaitForWrites();
    path_ = path;
    values_.clear();
    version_ = handedVersion_ = 0;
    writtenVersion_ = 0;
    lastWriteFailed_ = false;
    retryAfter_ = 0;
    std::string reason;
    const auto text = Files::ReadAll(path, &reason, MAX_FILE_BYTES);
    auto reject = [&](const std::string& why) {
        const std::string aside = Files::MoveAside(path, path + ".unreadable");
        Log::Error("[Prefs]: " + path + " is unreadable (" + why + "); starting with default settings" +
                   (aside.empty() ? std::string(", the file stays in place") : ", file kept as " + aside));
        values_.clear();
    };
    if (!text) {
        if (Files::Exists(path) || Files::IsLink(path)) reject(reason);
        return;
    }
    std::string error;
    const std::optional<nlohmann::json> doc = JsonText::Parse(*text, error);
    if (!doc) return reject(error);
    if (!doc->is_object()) return reject("the top level is not an object");
    for (const auto& [key, entry] : doc->items()) {
        if (!entry.is_object() || entry.size() != 1) {
            Log::Warning("[Prefs]: " + path + ": entry \"" + JsonText::Excerpt(key) +
                         "\" is malformed and was skipped");
            continue;
        }
        // Read in file order with a hint at the end: the file is written sorted, so each goes in at once.
        if (auto it = entry.find("int");
            it != entry.end() && it->is_number_integer() && std::in_range<int>(it->get<std::int64_t>())) {
            values_.insert_or_assign(values_.end(), key, it->get<int>());
        } else if (auto f = entry.find("float");
                   f != entry.end() && f->is_number() && std::fabs(f->get<double>()) <= 3.4e38) {
            values_.insert_or_assign(values_.end(), key, f->get<float>());
        } else if (auto s = entry.find("string"); s != entry.end() && s->is_string()) {
            values_.insert_or_assign(values_.end(), key, s->get<std::string>());
        } else {
            Log::Warning("[Prefs]: " + path + ": entry \"" + JsonText::Excerpt(key) +
                         "\" has an unknown type or a value out of range and was skipped");
        }
    }
}

void Prefs::Close() {
    Save(true);
    WaitForWrites();
    path_.clear();
    values_.clear();
    version_ = handedVersion_ = 0;
    writtenVersion_ = 0;
    lastWriteFailed_ = false;
    retryAfter_ = 0;
}

void Prefs::Changed() {
    ++version_;
    retryAfter_ = 0;  // a new change is tried at once, as before the fault
}

void Prefs::Set(const std::string& key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    values_.insert_or_assign(it, key, std::move(value));
    Changed();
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
    // The stored type must match and nothing is converted: a key written by SetFloat gives the
    // default here. The other getters work the same way.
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
    if (values_.erase(key) != 0) Changed();
}

void Prefs::DeleteAll() {
    if (!values_.empty()) Changed();
    values_.clear();
}

bool Prefs::IsDirty() {
    return version_ != writtenVersion_.load();
}

void Prefs::WaitForWrites() {
    Writer().WaitIdle();
}

std::string Prefs::Text(const Values& values) {
    // Built member by member into the text: a document object would cost a search per key.
    std::string text = "{";
    bool first = true;
    for (const auto& [key, value] : values) {
        text += first ? "\n  " : ",\n  ";
        first = false;
        text += nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        text += ": ";
        nlohmann::json entry;  // one line per setting: {"int": 1}
        if (const int* i = std::get_if<int>(&value))
            entry = {{"int", *i}};
        else if (const float* f = std::get_if<float>(&value))
            entry = {{"float", *f}};
        else
            entry = {{"string", std::get<std::string>(value)}};
        text += entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    text += first ? "}\n" : "\n}\n";
    return text;
}

void Prefs::Save(bool force) {
    if (path_.empty() || !IsDirty()) return;
    const auto now = Clock::now().time_since_epoch().count();
    if (!force) {
        // One write at a time: the next call after it hands over whatever changed meanwhile.
        if (writesUnderWay_ > 0) return;
        // Nothing new since a failed write: wait for the retry time.
        if (version_ == handedVersion_ && lastWriteFailed_ && now < retryAfter_) return;
    }
    auto snapshot = std::make_shared<const Values>(values_);
    const std::uint64_t version = version_;
    handedVersion_ = version;
    ++writesUnderWay_;
    // A failed write is logged by Files and the changes stay waiting: they are tried again with the next
    // change, after a pause (one error line per RETRY_SECONDS, not one per frame) and once more when the
    // prefs close, so a setting changed while the disk was full still lands once it has room.
    Writer().Enqueue([snapshot, version, path = path_] {
        if (Files::WriteAtomic(path, Text(*snapshot))) {
            if (writtenVersion_ < version) writtenVersion_ = version;
            lastWriteFailed_ = false;
        } else {
            lastWriteFailed_ = true;
            retryAfter_ = (Clock::now() + std::chrono::seconds(RETRY_SECONDS)).time_since_epoch().count();
        }
        --writesUnderWay_;
    });
}

}  // namespace platform
