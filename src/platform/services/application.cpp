#include "platform/services/application.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/engine.h"
#include "platform/json_text.h"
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

bool IsAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A host name of dot-separated labels of letters, digits and inner hyphens (none may start with one, so
// nothing that follows can read it as an option), or an IPv6 address in brackets.
bool IsHost(std::string_view host) {
    if (host.empty() || host.size() > 253) return false;
    if (host.front() == '[') {
        if (host.size() < 4 || host.back() != ']') return false;
        for (char c : host.substr(1, host.size() - 2))
            if (!IsHex(c) && c != ':' && c != '.') return false;
        return true;
    }
    std::size_t start = 0;
    while (start <= host.size()) {
        const std::size_t dot = std::min(host.find('.', start), host.size());
        const std::string_view label = host.substr(start, dot - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
        for (char c : label)
            if (!IsAlnum(c) && c != '-') return false;
        start = dot + 1;
    }
    return true;
}

// Path, query and fragment: the characters an address may hold as they are (RFC 3986), with every
// other byte percent-encoded. The quote is refused as well, though the address may carry it: a browser
// encodes it anyway.
bool IsAddressTail(std::string_view tail) {
    static constexpr std::string_view ALLOWED = "-._~!$&()*+,;=:@/?#";
    for (std::size_t i = 0; i < tail.size(); ++i) {
        const char c = tail[i];
        if (c == '%') {
            if (i + 2 >= tail.size() || !IsHex(tail[i + 1]) || !IsHex(tail[i + 2])) return false;
            i += 2;
        } else if (!IsAlnum(c) && ALLOWED.find(c) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

// A well-formed absolute http(s) address: scheme, host (no user part), an optional port, then only what an
// address may hold. Nothing in it can be read as an option or a second argument by the opener.
bool IsWebAddress(std::string_view url) {
    if (url.size() > Application::MAX_URL_BYTES) return false;
    std::size_t rest = 0;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    const std::string_view afterScheme = url.substr(rest);
    const std::size_t end = std::min(afterScheme.find_first_of("/?#"), afterScheme.size());
    std::string_view authority = afterScheme.substr(0, end);
    if (authority.find('@') != std::string_view::npos) return false;  // a user part hides the real host
    const std::size_t colon = authority.rfind(':');
    if (colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
        const std::string_view port = authority.substr(colon + 1);
        if (port.empty() || port.size() > 5) return false;
        int value = 0;
        for (char c : port) {
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
        if (value < 1 || value > 65535) return false;
        authority = authority.substr(0, colon);
    }
    return IsHost(authority) && IsAddressTail(afterScheme.substr(end));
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
        Log::Warning("[Application]: refusing to open \"" + JsonText::Excerpt(url) +
                     "\": not a well-formed http or https address");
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
        // A search limited to position 0 tests whether the line starts with the label.
        if (line.rfind("MemTotal:", 0) != 0) continue;
        // The label has 9 characters and the extraction skips the padding after it. A value of
        // 16384000 kB gives 16000 MB; without this file the loop never runs and the result is 0.
        std::istringstream fields(line.substr(9));
        long long kilobytes = 0;
        fields >> kilobytes;
        return static_cast<int>(kilobytes / 1024);
    }
    return 0;
}

}  // namespace platform
