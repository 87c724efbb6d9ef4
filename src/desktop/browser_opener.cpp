/*
 * Starts a program, looked up on PATH, with one argument and returns without waiting, leaving a
 * detached thread to collect its exit status.
 */
#include "desktop/browser_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>

#include "platform/log.h"

extern char** environ;

namespace platform::desktop {

bool BrowserOpener::Open(const std::string& url, const std::string& program) {
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = -1;
    const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    // posix_spawnp hands back its error number directly instead of setting errno, so that value
    // goes to strerror.
    if (error != 0) {
        Log::Warning("[Application]: cannot start " + program + " to open the address (" +
                     std::strerror(error) + ")");
        return false;
    }
    // Reaped when it ends, so no finished opener lingers.
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
    return true;
}

}  // namespace platform::desktop
