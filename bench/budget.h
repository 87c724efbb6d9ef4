#pragma once
// How a benchmark states its budget: the measured figure and the target side by side in the benchmark's
// label, in the one form `make bench` gathers into its closing table (tools/bench_table.sh):
//     "budget 0.83 ms (target <= 1 ms) ok"      or      "budget 41 x (target >= 300 x) OVER"
// A benchmark with several budgets reports each; a note may follow after "; ".

#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdio>
#include <string>

namespace bench_budget {

/// Whether the target is a ceiling (time, allocations) or a floor (speed).
enum class Bound { AtMost, AtLeast };

/// Seconds of CPU the calling thread has used; what a budget "of CPU" counts on a shared machine.
inline double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// One budget clause: the figure, the target and whether the figure keeps to it; `unit` is one word.
inline std::string Clause(double figure, Bound bound, double target, const std::string& unit) {
    const bool ok = bound == Bound::AtMost ? figure <= target : figure >= target;
    char text[160];
    std::snprintf(text, sizeof text, "budget %.4g %s (target %s %g %s) %s", figure, unit.c_str(),
                  bound == Bound::AtMost ? "<=" : ">=", target, unit.c_str(), ok ? "ok" : "OVER");
    return text;
}

/// Labels the benchmark with its budget clauses (joined by "; ") and a note.
inline void Report(benchmark::State& state, const std::string& clauses, const std::string& note = {}) {
    state.SetLabel(note.empty() ? clauses : clauses + "; " + note);
}

}  // namespace bench_budget
