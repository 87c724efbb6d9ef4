#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "core/save/date_time.h"

namespace testing_support {

/// One of the built programs run as a person runs it, so a test can signal it and see how it ends.
class ProgramRun {
public:
    /// Starts `argv` (argv[0] a path) with its output in `logPath`; no shell is involved.
    ProgramRun(const std::vector<std::string>& argv, const std::string& logPath);
    /// Kills the program if it still runs.
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    pid_t pid() const { return pid_; }
    bool started() const { return pid_ > 0; }
    void Signal(int signal) const;
    /// Waits at most `timeout` for the end; the exit status (128 + the signal for a program a signal
    /// ended), or nothing when it still runs.
    std::optional<int> Wait(std::chrono::seconds timeout);

private:
    pid_t pid_ = -1;
};

/// The folder the programs are built in (one level above the test suites).
std::string ProgramDir();

/// What a save file says about itself, for tests that look at it from outside the game.
struct SaveFacts {
    Velmora::DateTime lastExitTime{};
    /// The "currency:0" amount, when the save holds it.
    std::optional<int> money;
};
/// Nothing when the file is missing or does not decode.
std::optional<SaveFacts> ReadSaveFacts(const std::string& path);

/// Waits at most `timeout` until `path` exists.
bool WaitForFile(const std::string& path, std::chrono::seconds timeout);

}  // namespace testing_support
