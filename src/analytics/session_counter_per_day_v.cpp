/*
 * Counts launches and reports a few milestones as analytics events. One surviving component starts
 * two routines when enabled: one counts the session after a short delay, the other reports time
 * spent. The count and a reference date live in preferences, so CountSession compares the stored
 * date with the clock to continue the count or begin again at 1.
 */
#include "analytics/session_counter_per_day_v.h"

#include <ctime>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/services/outside_services.h"
#include "platform/statics.h"

namespace {

const std::string LAST_LAUNCHED_DATE = "LastLaunchedDate";
constexpr float COUNT_DELAY = 2.0f;

// The calendar date the device shows for `value` (local time).
std::tm LocalDate(Velmora::DateTime value) {
    // to_time_t accepts only the system clock's own precision, hence the cast first.
    const std::time_t seconds = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(value));
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

bool SameDate(Velmora::DateTime a, Velmora::DateTime b) {
    const std::tm x = LocalDate(a);
    const std::tm y = LocalDate(b);
    // The year is needed too: 1 January has day-of-year 0 in every year.
    return x.tm_year == y.tm_year && x.tm_yday == y.tm_yday;
}

void SendEvent(const std::string& name) {
    if (platform::OutsideServices* services = platform::OutsideServices::Current())
        services->GetAnalytics().LogEvent(name);
}

}  // namespace

SessionCounterPerDayV* SessionCounterPerDayV::instance = nullptr;
std::function<Velmora::DateTime()> SessionCounterPerDayV::clock = Velmora::DateTimeNow;

TOYSHOP_STATIC_RESET({
    SessionCounterPerDayV::instance = nullptr;
    SessionCounterPerDayV::clock = Velmora::DateTimeNow;
});

void SessionCounterPerDayV::Awake() {
    if (instance && instance != this) {
        duplicate_ = true;
        platform::Destroy(gameObject());
        return;
    }
    instance = this;
    platform::DontDestroyOnLoad(gameObject());
}

void SessionCounterPerDayV::OnEnable() {
    // A duplicate marked in Awake must not count the same launch again while its object is on its
    // way out.
    if (duplicate_) return;
    StartRoutine(CountAfterDelay());
    StartRoutine(SessionTime());
}

void SessionCounterPerDayV::OnDestroy() {
    // A duplicate's destruction leaves the surviving instance registered.
    if (instance == this) instance = nullptr;
}

platform::Routine SessionCounterPerDayV::CountAfterDelay() {
    co_await platform::WaitForSeconds{COUNT_DELAY};
    CountSession();
}

// Sends "SessionTime10" and "SessionTime15" after that many one-second waits, then ends.
platform::Routine SessionCounterPerDayV::SessionTime() {
    for (int seconds = 1; seconds <= 15; ++seconds) {
        co_await platform::WaitForSecondsRealtime{1.0f};
        if (seconds == 10 || seconds == 15) SendEvent("SessionTime" + std::to_string(seconds));
    }
}

void SessionCounterPerDayV::CountSession() {
    const Velmora::DateTime now = clock();
    int counter = 1;
    std::optional<Velmora::DateTime> stored;
    if (platform::Prefs::HasKey(LAST_LAUNCHED_DATE)) {
        const std::string text = platform::Prefs::GetString(LAST_LAUNCHED_DATE);
        stored = Velmora::DateTimeFromText(text);
        // Unreadable text leaves `stored` empty, so it is overwritten below and the count restarts
        // at 1.
        if (!stored)
            platform::Log::Warning("[Session Counter]: preference \"" + LAST_LAUNCHED_DATE + "\" holds \"" +
                                   text + "\", not a date and time; counting this launch as the first");
    }
    if (!stored) {
        platform::Prefs::SetString(LAST_LAUNCHED_DATE, Velmora::DateTimeToText(now));
    } else {
        _PreviousTime = *stored;
        // TimeWise moves the reference date at each launch; otherwise it stays at the first launch
        // of a calendar date.
        if (_TimeOrDateWise == TimeOrDateWise::TimeWise || !SameDate(_PreviousTime, now))
            platform::Prefs::SetString(LAST_LAUNCHED_DATE, Velmora::DateTimeToText(now));
        timeSpan = now - _PreviousTime;
        // Whole 24-hour spans, not calendar dates: 20 hours give 0 and continue the count, 25
        // hours give 1 and restart it. A clock set back gives zero or less and also continues.
        const auto days = std::chrono::duration_cast<std::chrono::days>(timeSpan).count();
        counter = days <= 0 ? platform::Prefs::GetInt(SessionNumber, 1) + 1 : 1;
    }
    platform::Prefs::SetInt(SessionNumber, counter);
    if (counter == 3 || counter == 7 || counter == 10) SendEvent("SessionNo" + std::to_string(counter));
}
