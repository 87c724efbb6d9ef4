#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "core/save/date_time.h"
#include "platform/component.h"

/// How launches are counted: by calendar date or by time since the stored launch.
enum class TimeOrDateWise { DateWise = 0, TimeWise = 1 };

/// Launch counter for retention events: counts launches within a day in the preference store and sends
/// "SessionNo3", "SessionNo7" and "SessionNo10", plus "SessionTime10" and "SessionTime15" as a session goes
/// on. One instance survives scene changes; a second one destroys itself.
class SessionCounterPerDayV : public platform::Component {
public:
    /// The instance that counts.
    static SessionCounterPerDayV* instance;
    /// The clock launches are counted by (the wall clock; tests set another).
    static std::function<Velmora::DateTime()> clock;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    /// The count itself (run 2 s after the component is enabled).
    void CountSession();

    Velmora::DateTime _PreviousTime{};
    std::chrono::nanoseconds timeSpan{0};
    std::string SessionNumber = "SessionNum";  // preference key of the counter
    TimeOrDateWise _TimeOrDateWise = TimeOrDateWise::DateWise;

private:
    platform::Routine CountAfterDelay();
    platform::Routine SessionTime();

    bool duplicate_ = false;
};
