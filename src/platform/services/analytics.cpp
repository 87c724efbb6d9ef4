/*
 * Turns each analytics event into one JSON line and keeps two copies: the event itself in a
 * bounded in-memory queue for queries, and its line in a list waiting for the file. LogEvent fills
 * both under mutex_ and queues a write on the service thread; that write, Flush and the destructor
 * all drain the list through WriteUnwritten. File state has its own mutex, taken before mutex_, so
 * senders are not held up by disk work.
 */
#include "platform/services/analytics.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/log.h"

namespace platform {

// The pointer refers into this event, so it must not outlive the event or a change to its
// parameters.
const AnalyticsValue* AnalyticsEvent::Find(std::string_view parameterName) const {
    for (const AnalyticsParameter& parameter : parameters)
        if (parameter.name == parameterName) return &parameter.value;
    return nullptr;
}

Analytics::Analytics(std::filesystem::path dataFolder)
    : dataFolder_(std::move(dataFolder)), thread_("Analytics") {}

Analytics::~Analytics() {
    // The thread stops before the last write, which picks up lines whose queued task did not get
    // to run.
    thread_.Stop();
    WriteUnwritten();
}

void Analytics::CheckDependencies(std::function<void(bool)> done) {
    thread_.Post(checkDelay_, [this, done = std::move(done)] {
        bool available = false;
        {
            // Read when the task runs, so a change made during the delay still counts. The lock
            // ends before done is called, which lets the callback use this object without
            // deadlocking.
            std::lock_guard lock(mutex_);
            available = dependenciesAvailable_;
        }
        if (!available) Log::Warning("[Analytics]: the service's dependencies are not available");
        if (done) done(available);
    });
}

void Analytics::SetDependenciesAvailable(bool available) {
    std::lock_guard lock(mutex_);
    dependenciesAvailable_ = available;
}

void Analytics::LogEvent(std::string_view name) {
    LogEvent(name, {});
}

void Analytics::LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters) {
    AnalyticsEvent event{std::string(name), std::move(parameters)};
    std::string line = ToJsonLine(event);
    bool writeQueued = false;
    {
        std::lock_guard lock(mutex_);
        if (debugLogging_) Log::Info("[Analytics]: " + line);
        // One write is queued for every line sent until it runs; it takes them all.
        writeQueued = !unwritten_.empty();
        // The line is moved away here, so the debug log above has to come first. Three events sent
        // before the write runs queue one task: only the first finds the list empty.
        unwritten_.push_back(std::move(line));
        if (events_.size() == MEMORY_CAPACITY) events_.pop_front();
        events_.push_back(std::move(event));
    }
    if (!writeQueued) thread_.Post(0.0, [this] { WriteUnwritten(); });
}

void Analytics::Flush() {
    WriteUnwritten();
}

void Analytics::WriteUnwritten() {
    std::lock_guard fileLock(fileMutex_);
    std::vector<std::string> lines;
    {
        // Held just for the swap. Taking the lines under fileMutex_ keeps a later batch from
        // reaching the file ahead of an earlier one.
        std::lock_guard lock(mutex_);
        lines.swap(unwritten_);
    }
    for (const std::string& line : lines) WriteLine(line);
}

std::string Analytics::ToJsonLine(const AnalyticsEvent& event) {
    nlohmann::ordered_json params = nlohmann::ordered_json::array();
    for (const AnalyticsParameter& parameter : event.parameters) {
        nlohmann::ordered_json entry;
        entry["name"] = parameter.name;
        std::visit([&](const auto& value) { entry["value"] = value; }, parameter.value);
        params.push_back(std::move(entry));
    }
    nlohmann::ordered_json line;
    line["event"] = event.name;
    line["params"] = std::move(params);
    // Replace, not throw, on bad UTF-8: an odd name must not cost the line.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void Analytics::WriteLine(const std::string& line) {
    // A failure is permanent for this object; later lines are still taken from the list but
    // dropped, so it cannot grow without end.
    if (fileFailed_) return;
    std::error_code ec;
    // The extra 1 is the line break. With 8388600 bytes in the file, a 7-character line just fits
    // the 8388608 limit and an 8-character one rotates first.
    if (file_.is_open() && fileBytes_ + line.size() + 1 > MAX_FILE_BYTES) {
        file_.close();
        std::filesystem::rename(FilePath(), OlderFilePath(), ec);
        if (ec)
            Log::Warning("[Analytics]: cannot rotate " + FilePath().string() + " (" + ec.message() +
                         "); it starts over");
        // Finds nothing after a successful rename; after a failed one it discards the full file.
        std::filesystem::remove(FilePath(), ec);
    }
    if (!file_.is_open()) {
        std::filesystem::create_directories(dataFolder_, ec);
        file_.open(FilePath(), std::ios::app | std::ios::binary);
        if (!file_) {
            fileFailed_ = true;
            Log::Error("[Analytics]: cannot open " + FilePath().string() +
                       " for appending; events are kept in memory only");
            return;
        }
        // Appending continues a file left by an earlier run, so counting starts from its size on
        // disk.
        fileBytes_ = std::filesystem::file_size(FilePath(), ec);
        // On error file_size returns the largest value, which would wrap in the rotation sum.
        if (ec) fileBytes_ = 0;
    }
    file_ << line << '\n';
    // Flushing each line brings a write error to the stream state checked below.
    file_.flush();
    fileBytes_ += line.size() + 1;
    if (!file_) {
        fileFailed_ = true;
        Log::Error("[Analytics]: writing " + FilePath().string() + " failed; events are kept in memory only");
    }
}

std::vector<AnalyticsEvent> Analytics::Events() const {
    std::lock_guard lock(mutex_);
    return {events_.begin(), events_.end()};
}

std::vector<std::string> Analytics::EventNames() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    names.reserve(events_.size());
    for (const AnalyticsEvent& event : events_) names.push_back(event.name);
    return names;
}

std::size_t Analytics::Count(std::string_view name) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(events_.begin(), events_.end(),
                                                  [&](const AnalyticsEvent& e) { return e.name == name; }));
}

void Analytics::ClearMemory() {
    std::lock_guard lock(mutex_);
    // Lines in unwritten_ are left alone, so cleared events still reach the file.
    events_.clear();
}

void Analytics::SetDebugLogging(bool enabled) {
    std::lock_guard lock(mutex_);
    debugLogging_ = enabled;
}

}  // namespace platform
