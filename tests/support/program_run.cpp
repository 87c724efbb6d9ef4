/*
 * Starts a program as a child process, signals it and collects its exit status, and reads a save
 * file from outside the game with the game's own decoder. A ProgramRun owns at most one child:
 * `pid_` is positive from a successful spawn until Wait collects the end, and signalling, waiting
 * and destruction do nothing without it. Both timed waits check every 20 ms against a steady
 * clock, so a change of the system time can't stretch or cut them.
 */
#include "support/program_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "core/save/global_save.h"
#include "core/save/record_json.h"
#include "core/save/save_file_format.h"
#include "core/save/string_hash.h"

extern char** environ;

namespace testing_support {

namespace {
// The money record's one field.
struct Amount {
    int amount = 0;
    TOYSHOP_RECORD_FIELDS(amount)
};
}  // namespace

ProgramRun::ProgramRun(const std::vector<std::string>& argv, const std::string& logPath) {
    // The pointers refer to the strings in `argv`, which outlive the spawn call. The null entry at
    // the end is how the new program finds the end of its arguments.
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // File actions run in the order they were added, so standard output is already the log when
    // standard error is joined to it.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // The signals a test sends act as they would for a person's program, whatever the test runner ignores.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&defaults, signal);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    // posix_spawn takes args[0] as a path and doesn't search PATH. On failure `pid_` stays -1 and
    // started() is false.
    if (posix_spawn(&pid, args[0], &actions, &attributes, args.data(), environ) == 0) pid_ = pid;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
}

ProgramRun::~ProgramRun() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
}

void ProgramRun::Signal(int signal) const {
    if (pid_ > 0) ::kill(pid_, signal);
}

std::optional<int> ProgramRun::Wait(std::chrono::seconds timeout) {
    if (pid_ <= 0) return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            // Once collected, the number may be given to another process, so it is forgotten
            // before Signal or the destructor could use it.
            pid_ = -1;
            if (WIFEXITED(status)) return WEXITSTATUS(status);
            // The shell's convention: SIGTERM is 15, so a program it ended gives 143.
            if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
            return -1;
        }
        if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string ProgramDir() {
    // The first parent_path drops the program's name and the second its folder, so /b/tests/x
    // gives /b.
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path().string();
}

std::optional<SaveFacts> ReadSaveFacts(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Velmora::GlobalSave save;
    std::string reason;
    if (!Velmora::SaveFileFormat::Decode(bytes, save, reason)) return std::nullopt;
    SaveFacts facts;
    facts.lastExitTime = save.lastExitTime;
    for (const auto& entry : save.saveObjects) {
        // Entries carry a hash of their key rather than the key, so the wanted key is hashed for
        // the comparison. Without a readable match `money` stays empty, which differs from an
        // amount of 0.
        if (entry.hash != Velmora::StringHash("currency:0")) continue;
        Amount money;
        Velmora::RecordReadReport report;
        if (Velmora::RecordJson::FromText(entry.json, money, report)) facts.money = money.amount;
    }
    return facts;
}

bool WaitForFile(const std::string& path, std::chrono::seconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!std::filesystem::exists(path)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace testing_support
