#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// How the device reaches the internet.
enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};

/// The application services of the device: frame rate, refresh rate, screen sleep, web pages, quitting,
/// internet reachability and memory size. Reachability may be read from any thread (the outside services
/// ask it from theirs); everything else belongs to the main thread.
class Application {
public:
    /// Frame rate the game asks for (-1: the platform's default).
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    /// The screen's refresh rate in Hz (the Screen's; 60 unless a front end or test sets another).
    static int RefreshRate();
    static void SetRefreshRate(int hertz);

    /// Whether the screen is kept from dimming and sleeping (the Screen's sleep switch, inverted).
    static bool NeverSleep();
    static void SetNeverSleep(bool neverSleep);

    /// Longest address OpenURL passes on.
    static constexpr std::size_t MAX_URL_BYTES = 2048;
    /// Opens `url` in the system browser through the front end's opener, which gets it as one argument
    /// (never through a shell). Only well-formed absolute http and https addresses are passed on: a host
    /// of letters, digits, dots and inner hyphens (or an IPv6 address), no user part, an optional port,
    /// then only the characters an address may hold, anything else percent-encoded. Anything else is
    /// logged and refused. Returns whether the address was passed on.
    static bool OpenURL(std::string_view url);
    /// Addresses passed on so far, oldest first (headless runs and tests read them).
    static const std::vector<std::string>& OpenedURLs();
    /// How a front end opens an address; headless runs only record it.
    static void SetURLOpener(std::function<void(const std::string&)> opener);

    /// Asks the application to end (and the running Engine: its main loop reads quitRequested()).
    static void Quit();
    static bool QuitRequested();

    /// Current reachability; safe from any thread.
    static NetworkReachability InternetReachability();
    /// Sets the reachability (tests, the developer overlay, the "offline" service setting).
    static void SetInternetReachability(NetworkReachability reachability);
    /// True unless the device is offline; safe from any thread.
    static bool IsOnline() { return InternetReachability() != NetworkReachability::NotReachable; }

    /// Physical memory of the machine in megabytes (0 when it cannot be read).
    static int SystemMemorySize();
};

}  // namespace platform
