/*
 * Checks how the group of outside services takes its settings from a JSON file in its folder and
 * how long a created group stays current. Loading happens when LoadSettingsFile is called, and it
 * reaches both the services' own settings and the static Application reachability. That shared
 * state is why the tests call Statics::ResetAll.
 */
#include "platform/services/outside_services.h"

#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/services/application.h"
#include "platform/services/temp_folder.h"
#include "platform/statics.h"

namespace {

using platform::AdFormat;
using platform::OutsideServices;

TEST(OutsideServices, SettingsFileSetsTheBehaviourAPlayerAsksFor) {
    platform::Statics::ResetAll();
    test::TempFolder folder;
    folder.Write(OutsideServices::SETTINGS_FILE_NAME, R"({
        "online": false,
        "primary": {"formats": {"RewardedVideo": {"ending": "WaitForPlayer", "duration": 30}}},
        "secondary": {"formats": {"Interstitial": {"fill": false}}},
        "consent": {"formRequired": true, "answer": "Decline"}
    })");
    OutsideServices services(folder.Path());
    EXPECT_TRUE(services.LoadSettingsFile());
    EXPECT_FALSE(platform::Application::IsOnline());
    EXPECT_EQ(services.Primary().Settings().Format(AdFormat::RewardedVideo).ending,
              platform::AdEnding::WaitForPlayer);
    EXPECT_DOUBLE_EQ(services.Primary().Settings().Format(AdFormat::RewardedVideo).duration, 30.0);
    EXPECT_FALSE(services.Secondary().Settings().Format(AdFormat::Interstitial).fill);
    EXPECT_TRUE(services.GetConsent().Settings().formRequired);
    platform::Statics::ResetAll();
}

TEST(OutsideServices, ABadSettingsFileChangesNothingAndSaysWhy) {
    platform::Statics::ResetAll();
    platform::Log::SetEcho(false);
    // Each text begins with a valid "online": false. Application still being online afterwards
    // shows that a bad file is refused as a whole, not applied up to the faulty entry. It also
    // lets the next case start online without another reset.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"online": false, "primary": {"formats": {"Banner": {"fill": 1}}}})",
         "primary.formats.Banner.fill"},
        {R"({"online": false, "speed": 2})", "speed: unknown setting"},
        {R"({"online": fal)", "not valid JSON"},
    };
    for (const auto& [text, why] : cases) {
        SCOPED_TRACE(text);
        test::TempFolder folder;
        folder.Write(OutsideServices::SETTINGS_FILE_NAME, text);
        OutsideServices services(folder.Path());
        // Cleared after construction, so the single line expected below can only come from the
        // load.
        platform::Log::Clear();
        EXPECT_FALSE(services.LoadSettingsFile());
        EXPECT_TRUE(platform::Application::IsOnline());
        EXPECT_TRUE(services.Primary().Settings().Format(AdFormat::Banner).fill);
        ASSERT_EQ(platform::Log::Lines().size(), 1u);
        // The line must name both the file and the cause; for a bad value that is its dotted path,
        // as in primary.formats.Banner.fill.
        const std::string line = platform::Log::Lines()[0].text;
        EXPECT_NE(line.find(OutsideServices::SETTINGS_FILE_NAME), std::string::npos) << line;
        EXPECT_NE(line.find(why), std::string::npos) << line;
    }
}

TEST(OutsideServices, CreatedServicesAreCurrentUntilTheGameRestarts) {
    test::TempFolder folder;
    OutsideServices& services = OutsideServices::Create(folder.Path());
    EXPECT_EQ(OutsideServices::Current(), &services);
    // The reset ends the group's time as the current one, so the services reference is not used
    // past this point.
    platform::Statics::ResetAll();
    EXPECT_EQ(OutsideServices::Current(), nullptr);
}

}  // namespace
