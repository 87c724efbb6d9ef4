/*
 * Formats, cuts and stores log lines behind one mutex. Write prepares the line before taking the
 * lock, then echoes it, hands it to the sink and moves it into the ring; the readers and setters
 * take the same lock.
 */
#include "platform/log.h"

#include <cstdio>

namespace platform {

// A function-local static is built on first use, so logging works even during the start-up of
// other globals.
Log::State& Log::state() {
    static State s;
    return s;
}

void Log::Write(LogLevel level, std::string_view text) {
    LogLine line{level, std::string(text.substr(0, MAX_LINE_BYTES))};
    if (text.size() > MAX_LINE_BYTES) {
        // Cut at a character boundary, so the line stays valid UTF-8.
        while (!line.text.empty() && (static_cast<unsigned char>(text[line.text.size()]) & 0xC0) == 0x80)
            line.text.pop_back();
        // The count starts from where the cut ended: 1500 bytes cut at 1000 say 500 more, or 502
        // if the cut moved back two bytes.
        line.text += "… (" + std::to_string(text.size() - line.text.size()) + " more bytes)";
    }
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.echo && level >= s.echoLevel) {
        static constexpr const char* prefixes[] = {"", "warning: ", "error: "};
        std::fprintf(stderr, "%s%s\n", prefixes[static_cast<int>(level)], line.text.c_str());
    }
    // The lock is held and is not recursive, so a sink must not call Log itself.
    if (s.sink) s.sink(line);
    if (s.ring.size() == Capacity()) s.ring.pop_front();
    // Moved last, because the echo and the sink still read the line.
    s.ring.push_back(std::move(line));
}

std::vector<LogLine> Log::Lines() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return {s.ring.begin(), s.ring.end()};
}

bool Log::Contains(std::string_view fragment) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    for (const LogLine& line : s.ring)
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

std::size_t Log::Count(LogLevel atLeast) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    std::size_t n = 0;
    for (const LogLine& line : s.ring)
        if (line.level >= atLeast) ++n;
    return n;
}

void Log::Clear() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.ring.clear();
}

void Log::SetEcho(bool echo) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

void Log::SetEchoLevel(LogLevel level) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.echoLevel = level;
}

void Log::SetSink(std::function<void(const LogLine&)> sink) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.sink = std::move(sink);
}

}  // namespace platform
