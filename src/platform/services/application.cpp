#include "platform/services/application.h"

#include <atomic>
#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/screen.h"
#include "platform/statics.h"

namespace platform {

namespace {

int targetFrameRate = -1;
bool quitRequested = false;
std::vector<std::string> openedUrls;
std::function<void(const std::string&)> urlOpener;
std::atomic<NetworkReachability> reachability{NetworkReachability::ReachableViaLocalAreaNetwork};

TOYSHOP_STATIC_RESET({
    targetFrameRate = -1;
    quitRequested = false;
    openedUrls.clear();
    reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    // The opener belongs to the front end, which outlives a restart of the game, so it stays.
});

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// A web address a browser can be trusted with: http(s), a host, nothing a shell or a terminal could
// read as something else.
bool IsWebAddress(std::string_view url) {
    std::size_t rest = 0;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    if (url.size() <= rest || url[rest] == '/') return false;
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f || c == '"' || c == '\'' || c == '`' || c == '\\') return false;
    }
    return true;
}

}  // namespace

int Application::TargetFrameRate() {
    return targetFrameRate;
}
void Application::SetTargetFrameRate(int framesPerSecond) {
    targetFrameRate = framesPerSecond;
}

int Application::RefreshRate() {
    return Screen::currentRefreshRate();
}
void Application::SetRefreshRate(int hertz) {
    Screen::SetRefreshRate(hertz);
}

bool Application::NeverSleep() {
    return !Screen::sleepAllowed();
}
void Application::SetNeverSleep(bool value) {
    Screen::SetSleepAllowed(!value);
}

bool Application::OpenURL(std::string_view url) {
    if (!IsWebAddress(url)) {
        Log::Warning("[Application]: refusing to open \"" + std::string(url.substr(0, 200)) +
                     "\": not an http or https address");
        return false;
    }
    std::string address(url);
    openedUrls.push_back(address);
    Log::Info("[Application]: opening " + address);
    if (urlOpener) urlOpener(address);
    return true;
}

const std::vector<std::string>& Application::OpenedURLs() {
    return openedUrls;
}

void Application::SetURLOpener(std::function<void(const std::string&)> opener) {
    urlOpener = std::move(opener);
}

void Application::Quit() {
    quitRequested = true;
    if (Engine::HasCurrent()) Engine::Current().Quit();
}
bool Application::QuitRequested() {
    return quitRequested;
}

NetworkReachability Application::InternetReachability() {
    return reachability.load();
}
void Application::SetInternetReachability(NetworkReachability value) {
    reachability.store(value);
}

int Application::SystemMemorySize() {
    std::ifstream meminfo("/proc/meminfo");
    std::string line;
    while (std::getline(meminfo, line)) {
        if (line.rfind("MemTotal:", 0) != 0) continue;
        std::istringstream fields(line.substr(9));
        long long kilobytes = 0;
        fields >> kilobytes;
        return static_cast<int>(kilobytes / 1024);
    }
    return 0;
}

}  // namespace platform
