#include "platform/quit_signals.h"

#include <csignal>

#include <atomic>
#include <initializer_list>

namespace platform {

namespace {

// Written by the handler, so only a lock-free atomic will do.
std::atomic<int> received{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void OnQuitSignal(int signal) {
    received.store(signal);
}

}  // namespace

void QuitSignals::Install() {
    static const bool installed = [] {
        struct sigaction action {};
        action.sa_handler = &OnQuitSignal;
        sigemptyset(&action.sa_mask);
        // One signal asks; the handler then steps aside, so the next one ends the process as usual.
        action.sa_flags = SA_RESETHAND | SA_RESTART;
        for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
            // One the program was started to ignore stays ignored (nohup, a background job of a shell).
            struct sigaction before {};
            if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
            sigaction(signal, &action, nullptr);
        }
        return true;
    }();
    (void)installed;
}

int QuitSignals::Received() {
    return received.load(std::memory_order_relaxed);
}

void QuitSignals::Clear() {
    received.store(0);
}

}  // namespace platform
