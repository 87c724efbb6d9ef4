/*
 * Checks typed settings kept in the platform preferences store, against a real engine on a
 * temporary folder. Each test starts from a default asset whose Init has run, then goes through
 * the static accessors and looks at the raw store under "settings_" keys to see what was really
 * written. Restarting the engine on the same folder shows which values come back from disk rather
 * than from memory. The static calls follow whichever asset was set up, so any change to its field
 * types has to come before Init.
 */
#include "core/save/prefs_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace {

using platform::Log;
using platform::Prefs;
using Velmora::PrefsSettings;
using Key = PrefsSettings::Key;
using FieldType = PrefsSettings::FieldType;

class PrefsSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        // mkdtemp overwrites the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/toyshop-prefs-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        Restart();
    }
    void TearDown() override {
        // The engine goes first, because it may still be using the folder that is deleted next.
        engine.reset();
        std::filesystem::remove_all(dir);
    }
    void Restart() {
        // Without this reset, make_unique would build the new engine before the assignment
        // destroyed the old one, and two engines would share one folder.
        engine.reset();
        platform::EngineConfig config;
        config.dataDir = dir;
        engine = std::make_unique<platform::Engine>(config);
        // A fresh default asset carries nothing over from the previous run, so a changed value
        // seen after this can only come from the store.
        asset = PrefsSettings::CreateDefault();
        asset.Init();
    }

    std::string dir;
    std::unique_ptr<platform::Engine> engine;
    PrefsSettings asset;
};

TEST_F(PrefsSettingsTest, VibrationIsStoredAsTextAndVolumeAsAFloat) {
    EXPECT_TRUE(PrefsSettings::GetBool(Key::Vibration));  // defaults while the store is empty
    EXPECT_FLOAT_EQ(PrefsSettings::GetFloat(Key::Volume), 1.0f);
    EXPECT_FALSE(PrefsSettings::HasKey(Key::Vibration));

    ASSERT_TRUE(PrefsSettings::SetBool(Key::Vibration, false));
    ASSERT_TRUE(PrefsSettings::SetFloat(Key::Volume, 0.25f));
    EXPECT_EQ(Prefs::GetString("settings_Vibration"), "False");
    // The fallback of -1 lies outside the values used here, so a missing key cannot pass for a
    // stored 0.25.
    EXPECT_FLOAT_EQ(Prefs::GetFloat("settings_Volume", -1.0f), 0.25f);
    PrefsSettings::SetBool(Key::Vibration, true);
    EXPECT_EQ(Prefs::GetString("settings_Vibration"), "True");

    Restart();
    EXPECT_TRUE(PrefsSettings::GetBool(Key::Vibration));
    EXPECT_FLOAT_EQ(PrefsSettings::GetFloat(Key::Volume), 0.25f);
    PrefsSettings::RemoveKey(Key::Volume);
    EXPECT_FALSE(PrefsSettings::HasKey(Key::Volume));
}

TEST_F(PrefsSettingsTest, AWrongTypeFailsAndStoresNothing) {
    // In the default asset Vibration is a bool and Volume a float, so each call here uses an
    // accessor of another type. Setters answer false, and the string getter answers with empty
    // text.
    EXPECT_FALSE(PrefsSettings::SetFloat(Key::Vibration, 0.5f));
    EXPECT_FALSE(PrefsSettings::SetInt(Key::Volume, 3));
    EXPECT_EQ(PrefsSettings::GetString(Key::Volume), "");
    EXPECT_TRUE(Log::Contains("Incorrect settings type"));
    EXPECT_FALSE(PrefsSettings::HasKey(Key::Vibration));
    EXPECT_FALSE(PrefsSettings::HasKey(Key::Volume));
    EXPECT_TRUE(PrefsSettings::GetBool(Key::Vibration));
}

// Every field type, through a store and a restart; the text types also survive a hand-edited bad value.
TEST_F(PrefsSettingsTest, EveryFieldTypeRoundTripsThroughTheStore) {
    // Bool and float are left out because the default asset already uses them and the first test
    // covers both.
    const FieldType types[] = {FieldType::Int, FieldType::Long, FieldType::String, FieldType::DateTime,
                               FieldType::Double};
    // Retypes Volume and gives every typed list one entry, whatever the type, so the same helper
    // serves all five cases. It starts from the defaults, so nothing of the previous type remains.
    // Callers must run Init afterwards.
    const auto configure = [](PrefsSettings& settings, FieldType type) {
        settings = PrefsSettings::CreateDefault();
        settings.settings.settingInfos[1] = {Key::Volume, type, 0};
        settings.settings.intSettings = {{5, 5}};
        settings.settings.longSettings = {{-1, -1}};
        settings.settings.stringSettings = {{"none", "none"}};
        settings.settings.dateTimeSettings = {{Velmora::DateTime{}, Velmora::DateTime{}}};
        settings.settings.doubleSettings = {{0.5, 0.5}};
    };
    // The count is in nanoseconds and ends in 1, so a path through a double or a shorter fraction
    // would lose the last digit and fail the comparison.
    const Velmora::DateTime when = Velmora::DateTimeFromCount(1'700'000'000'000'000'001);
    for (FieldType type : types) {
        configure(asset, type);
        asset.Init();
        switch (type) {
            case FieldType::Int:
                ASSERT_TRUE(PrefsSettings::SetInt(Key::Volume, 42));
                break;
            case FieldType::Long:
                // Too large for 32 bits, so a narrowed value would not compare equal.
                ASSERT_TRUE(PrefsSettings::SetLong(Key::Volume, 9'000'000'000'000LL));
                break;
            case FieldType::String:
                ASSERT_TRUE(PrefsSettings::SetString(Key::Volume, "loud"));
                break;
            case FieldType::DateTime:
                ASSERT_TRUE(PrefsSettings::SetDateTime(Key::Volume, when));
                break;
            default:
                // The sum is 0.30000000000000004, not 0.3. The exact comparison after the restart
                // fails if the text form drops digits.
                ASSERT_TRUE(PrefsSettings::SetDouble(Key::Volume, 0.1 + 0.2));
                break;
        }
        Restart();
        // Restart has put back the default asset, where Volume is a float, so the type must be set
        // again before reading. The stored value also has to outlive that Init with the default
        // type.
        configure(asset, type);
        asset.Init();
        switch (type) {
            case FieldType::Int:
                EXPECT_EQ(PrefsSettings::GetInt(Key::Volume), 42);
                break;
            case FieldType::Long:
                EXPECT_EQ(PrefsSettings::GetLong(Key::Volume), 9'000'000'000'000LL);
                break;
            case FieldType::String:
                EXPECT_EQ(PrefsSettings::GetString(Key::Volume), "loud");
                break;
            case FieldType::DateTime:
                EXPECT_EQ(PrefsSettings::GetDateTime(Key::Volume), when);
                break;
            default:
                EXPECT_EQ(PrefsSettings::GetDouble(Key::Volume), 0.1 + 0.2);
                break;
        }
        // Clears the key so that the next type does not start from text written by this one.
        PrefsSettings::RemoveKey(Key::Volume);
    }

    configure(asset, FieldType::DateTime);
    asset.Init();
    // Text that does not parse as a date is refused before anything reaches the store, so the key
    // stays absent.
    EXPECT_FALSE(PrefsSettings::SetDateTime(Key::Volume, std::string_view("yesterday")));
    EXPECT_FALSE(PrefsSettings::HasKey(Key::Volume));
    ASSERT_TRUE(PrefsSettings::SetDateTime(Key::Volume, std::string_view("2024-02-29T12:00:00.5Z")));
    // The text is stored in normal form, not as given: the fraction .5 becomes nine digits.
    EXPECT_EQ(Prefs::GetString("settings_Volume"), "2024-02-29T12:00:00.500000000Z");

    // Writing through Prefs goes past the type checks of the settings. On Load the text is neither
    // "True" nor "False", so the setting stays true and the log names the key and the bad text.
    Prefs::SetString("settings_Vibration", "maybe");  // edited by hand
    asset.Load();
    EXPECT_TRUE(PrefsSettings::GetBool(Key::Vibration));
    EXPECT_TRUE(Log::Contains("settings_Vibration holds \"maybe\""));
}

TEST_F(PrefsSettingsTest, SaveWritesEverySettingBack) {
    // These lines change the asset directly, without the setters, so nothing is stored until Save
    // pushes the values out.
    asset.settings.boolSettings[0].value = false;
    asset.settings.floatSettings[0].value = 0.75f;
    asset.Save();
    EXPECT_EQ(Prefs::GetString("settings_Vibration"), "False");
    EXPECT_FLOAT_EQ(Prefs::GetFloat("settings_Volume"), 0.75f);
    Prefs::WaitForWrites();  // the file is written by the preferences' own thread
    EXPECT_TRUE(std::filesystem::exists(dir + "/prefs.json"));
}

}  // namespace
