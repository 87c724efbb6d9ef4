#pragma once

namespace platform {

/// SIGTERM, SIGINT and SIGHUP (a logout, Ctrl-C, a closed terminal, a service manager stopping the game)
/// ask the program to quit the normal way — the running engine reports quitRequested(), its loop ends and
/// the game is saved on the way out — instead of ending it on the spot with whatever was not yet saved.
/// A second such signal while the program is quitting ends it at once, as it would have without this.
class QuitSignals {
public:
    /// Installs the handlers (once per process; later calls do nothing). A signal the process was started
    /// with ignored (nohup, a background job of a shell) stays ignored.
    static void Install();
    /// The signal that asked the program to quit, or 0.
    static int Received();
    /// The exit status a program asked to quit by `signal` ends with: 128 + the signal's number, as a shell
    /// reports a program the signal ended, so whoever sent it can tell the run did not finish by itself.
    static int ExitStatus(int signal) { return 128 + signal; }
    /// Forgets a received signal (tests that send one to themselves).
    static void Clear();
};

}  // namespace platform
