#pragma once

#include <string>

namespace platform::desktop {

/// How the desktop opens a web address: the system's opener (xdg-open) started directly with the address
/// as its one argument, so nothing in the address is ever read by a shell. Application::OpenURL has
/// already refused anything that is not a well-formed http(s) address.
class BrowserOpener {
public:
    /// Starts `program` with `url` as its only argument and returns at once (the program is waited for
    /// on a thread of its own); false, logged, when it cannot be started.
    static bool Open(const std::string& url, const std::string& program = "xdg-open");
};

}  // namespace platform::desktop
