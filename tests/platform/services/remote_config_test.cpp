/*
 * Checks how remote values from a JSON file are laid over typed defaults, and what remains when
 * the file is missing, broken or out of reach. A fetch is only requested by the asynchronous call;
 * its answer arrives on the service thread while Advance runs, so each test advances before it
 * looks. Warnings are checked through the shared log, counting only lines that name the file in
 * question. Log and reachability are static, so the fixture resets them around each test.
 */
#include "platform/services/remote_config.h"

#include <sys/stat.h>

#include <atomic>
#include <string>

#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/services/application.h"
#include "platform/services/temp_folder.h"
#include "platform/statics.h"

namespace {

using platform::Log;
using platform::RemoteConfig;
using platform::RemoteValueSource;

class RemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Statics::ResetAll();
        Log::SetEcho(false);
        Log::Clear();
        // The type of each default decides how a remote value for that key is read, so the tests
        // depend on these being a bool, integers, a double and a text.
        config.SetDefaults({{"SDKareAdsShow", true},
                            {"SDK_adTimerInter", std::int64_t{0}},
                            {"Corvani_MaxWaitToShowFirstAd", std::int64_t{90}},
                            {"Ratio", 0.5},
                            {"Name", std::string("none")}});
    }
    void TearDown() override { platform::Statics::ResetAll(); }

    // Fetches and activates, and returns what the fetch answered.
    bool Fetch(double cacheSeconds = 3600.0) {
        // -1 stands for no answer yet, which keeps a fetch that never answered apart from one that
        // failed. It is atomic because the callback runs on the service thread.
        std::atomic<int> answer{-1};
        config.FetchAndActivateAsync(cacheSeconds, [&](bool success) { answer = success ? 1 : 0; });
        config.Advance(1.0);
        EXPECT_NE(answer, -1) << "the fetch was not answered";
        return answer == 1;
    }
    std::size_t LinesMentioningFile() {
        std::size_t n = 0;
        for (const auto& line : Log::Lines())
            if (line.text.find(config.FilePath().string()) != std::string::npos) ++n;
        return n;
    }

    // The order of these two members matters: config is built from the folder's path, and
    // destruction in reverse order ends config before its folder is deleted.
    test::TempFolder folder;
    RemoteConfig config{folder.Path()};
};

TEST_F(RemoteConfigTest, ValidFileOverridesTheKeysItNames) {
    folder.Write("remote_config.json",
                 R"({"SDKareAdsShow": false, "SDK_adTimerInter": "15", "Ratio": 2, "Extra": "x"})");
    EXPECT_TRUE(Fetch());
    EXPECT_FALSE(config.GetBool("SDKareAdsShow"));
    // The text "15" becomes the integer 15 because the default is an integer; likewise 2 is read
    // as 2.0 for "Ratio". "Extra" has no default and is read as the text it is.
    EXPECT_EQ(config.GetInt("SDK_adTimerInter"), 15)
        << "remote values arrive as texts and are typed by the default";
    EXPECT_DOUBLE_EQ(config.GetDouble("Ratio"), 2.0);
    EXPECT_EQ(config.GetInt("Corvani_MaxWaitToShowFirstAd"), 90);
    EXPECT_EQ(config.Source("SDKareAdsShow"), RemoteValueSource::Remote);
    EXPECT_EQ(config.Source("Corvani_MaxWaitToShowFirstAd"), RemoteValueSource::Default);
    EXPECT_EQ(config.GetString("Extra"), "x");
    EXPECT_EQ(LinesMentioningFile(), 0u);
}

TEST_F(RemoteConfigTest, MissingOrMalformedFileKeepsTheDefaultsWithOneLine) {
    struct Case {
        const char* what;
        std::string contents;  // "": no file
        bool fetchSucceeds;
        const char* why;
    };
    // What a hostile server could send: a value nested so deep that printing it in the warning
    // overflowed the stack, and a FIFO in the file's place, which used to hang the fetch for good.
    const std::string deep =
        R"({"SDKareAdsShow": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
    // A missing file is the one case where the fetch succeeds, though it still logs a line. The
    // empty file is written as a single space because "" already means that no file is made.
    const Case cases[] = {
        {"missing", "", true, "not found"},
        {"not JSON", "{\"SDKareAdsShow\": fal", false, "is not valid JSON"},
        {"not an object", "[1, 2]", false, "must hold one JSON object"},
        {"empty", " ", false, "is not valid JSON"},
        {"nested 100 000 deep", deep, false, "is nested deeper than 64 levels"},
        {"a FIFO", "fifo", false, "is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own folder and its own RemoteConfig, so neither a leftover file nor a
        // cached fetch can answer for the next one.
        test::TempFolder own;
        if (c.contents == "fifo")
            ASSERT_EQ(::mkfifo((own.Path() / "remote_config.json").c_str(), 0600), 0);
        else if (!c.contents.empty())
            own.Write("remote_config.json", c.contents);
        RemoteConfig fresh(own.Path());
        fresh.SetDefaults({{"SDKareAdsShow", true}, {"Corvani_MaxWaitToShowFirstAd", std::int64_t{90}}});
        Log::Clear();
        std::atomic<int> answer{-1};
        fresh.FetchAndActivateAsync(3600.0, [&](bool success) { answer = success ? 1 : 0; });
        fresh.Advance(1.0);
        EXPECT_EQ(answer, c.fetchSucceeds ? 1 : 0);
        EXPECT_TRUE(fresh.GetBool("SDKareAdsShow"));
        EXPECT_EQ(fresh.GetInt("Corvani_MaxWaitToShowFirstAd"), 90);
        std::size_t lines = 0;
        for (const auto& line : Log::Lines()) {
            if (line.text.find(fresh.FilePath().string()) == std::string::npos) continue;
            ++lines;
            EXPECT_NE(line.text.find(c.why), std::string::npos) << line.text;
        }
        EXPECT_EQ(lines, 1u);
    }
}

TEST_F(RemoteConfigTest, AValueOfTheWrongKindKeepsItsDefaultAndTheRestApplies) {
    // Three values do not fit their defaults: "maybe" is no bool, 2.5 is no integer and an object
    // is no text. Each gets its own line, hence the 3 below, while the fetch succeeds and the
    // fourth key changes from 90 to 30.
    folder.Write("remote_config.json",
                 R"({"SDKareAdsShow": "maybe", "SDK_adTimerInter": 2.5, "Corvani_MaxWaitToShowFirstAd": 30,
                     "Name": {"nested": 1}})");
    EXPECT_TRUE(Fetch());
    EXPECT_TRUE(config.GetBool("SDKareAdsShow"));
    EXPECT_EQ(config.GetInt("SDK_adTimerInter"), 0);
    EXPECT_EQ(config.GetString("Name"), "none");
    EXPECT_EQ(config.GetInt("Corvani_MaxWaitToShowFirstAd"), 30);
    EXPECT_EQ(LinesMentioningFile(), 3u);
    EXPECT_TRUE(Log::Contains("\"SDKareAdsShow\" should be true or false, not \"maybe\""));
}

// A long value is named by its beginning: the line does not carry the value along.
TEST_F(RemoteConfigTest, AWarningShowsOnlyTheBeginningOfALongValue) {
    folder.Write("remote_config.json", R"({"SDKareAdsShow": ")" + std::string(1 << 20, 'x') + R"("})");
    EXPECT_TRUE(Fetch());
    ASSERT_EQ(LinesMentioningFile(), 1u);
    for (const auto& line : Log::Lines()) {
        if (line.text.find(config.FilePath().string()) == std::string::npos) continue;
        // The value is 1,048,576 bytes long, so a line under 400 bytes can hold only a small part
        // of it, even with the file's path included.
        EXPECT_LT(line.text.size(), 400u);
        EXPECT_NE(line.text.find("more bytes"), std::string::npos) << line.text;
    }
}

TEST_F(RemoteConfigTest, ACachedFetchDoesNotReadTheFileAgainUntilTheCacheExpires) {
    folder.Write("remote_config.json", R"({"Corvani_MaxWaitToShowFirstAd": 30})");
    EXPECT_TRUE(Fetch());
    folder.Write("remote_config.json", R"({"Corvani_MaxWaitToShowFirstAd": 60})");
    // This succeeds from the cache: the first fetch is only seconds old against a limit of 3600,
    // so the 60 now in the file is not seen and 30 stays.
    EXPECT_TRUE(Fetch(3600.0));
    EXPECT_EQ(config.GetInt("Corvani_MaxWaitToShowFirstAd"), 30);
    // This takes the first fetch past 3600 seconds, so the next one has to read the file again.
    config.Advance(3600.0);
    EXPECT_TRUE(Fetch(3600.0));
    EXPECT_EQ(config.GetInt("Corvani_MaxWaitToShowFirstAd"), 60);
}

TEST_F(RemoteConfigTest, OfflineFetchFailsAndKeepsWhatIsActive) {
    // The file is valid and would give 30, so reading 90 below shows that being offline stopped it
    // from being applied.
    folder.Write("remote_config.json", R"({"Corvani_MaxWaitToShowFirstAd": 30})");
    platform::Application::SetInternetReachability(platform::NetworkReachability::NotReachable);
    EXPECT_FALSE(Fetch());
    EXPECT_EQ(config.GetInt("Corvani_MaxWaitToShowFirstAd"), 90);
    EXPECT_TRUE(Log::Contains("no connection"));
}

TEST_F(RemoteConfigTest, FetchAnswersFromTheServiceThread) {
    std::atomic<bool> onServiceThread{false};
    config.FetchAsync(0.0, [&](bool) { onServiceThread = config.Thread().OnServiceThread(); });
    config.Advance(1.0);
    EXPECT_TRUE(onServiceThread);
}

}  // namespace
