/*
 * Checks the process-wide Application settings: which addresses OpenURL passes to the installed
 * opener, and what a restart through Statics::ResetAll puts back. The state is static and would
 * otherwise leak from one test into the next, so both tests reset it after changing it.
 */
#include "platform/services/application.h"

#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/statics.h"

namespace {

using platform::Application;

TEST(Application, OpensOnlyWellFormedWebAddresses) {
    platform::Statics::ResetAll();
    platform::Log::SetEcho(false);
    std::vector<std::string> opened;
    // Recording the addresses here keeps the test from starting a real browser and shows exactly
    // what gets through.
    Application::SetURLOpener([&](const std::string& url) { opened.push_back(url); });
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org/privacy", true},
        {"HTTP://example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.org/a b", false},
        {"https://example.org/$(rm -rf ~)'", false},
        {"https://example.org/\n", false},
        {"", false},
        // What a shell or an opener reading options would take for something else.
        {"https://x.com/a|sh", false},
        {"a&&id", false},
        {"a>out", false},
        {"https://-oProxyCommand=id", false},
        {"https://x.com/a`id`", false},
        {"https://x.com/a;b", true},  // harmless: the opener gets it as one argument
        {"https://user:pw@example.org/", false},
        {"https://exa_mple.org/", false},
        {"https://example.org:0/", false},
        {"https://example.org:8080/a?b=1&c=%2F#top", true},
        {"https://[2001:db8::1]/", true},
        {"https://example.org/%zz", false},
    };
    for (const auto& [url, accepted] : cases) EXPECT_EQ(Application::OpenURL(url), accepted) << url;
    EXPECT_EQ(opened, (std::vector<std::string>{
                          "https://example.org/privacy", "HTTP://example.org", "https://x.com/a;b",
                          "https://example.org:8080/a?b=1&c=%2F#top", "https://[2001:db8::1]/"}));
    EXPECT_EQ(Application::OpenedURLs(), opened);
    // The opener refers to the local vector, so it is removed before the vector is destroyed.
    Application::SetURLOpener(nullptr);
    platform::Statics::ResetAll();
}

TEST(Application, RestartRestoresTheDefaults) {
    // The values differ from the defaults, so the checks below can only pass if the reset took
    // effect: 60 must return to -1, and offline to online.
    Application::SetTargetFrameRate(60);
    Application::SetInternetReachability(platform::NetworkReachability::NotReachable);
    Application::Quit();
    platform::Statics::ResetAll();
    EXPECT_EQ(Application::TargetFrameRate(), -1);
    EXPECT_TRUE(Application::IsOnline());
    EXPECT_FALSE(Application::QuitRequested());
    EXPECT_GT(Application::SystemMemorySize(), 0);
}

}  // namespace
