/*
 * Feeds events to the analytics service and checks what comes out in two places: the JSON lines on
 * disk and the list kept in memory. Each test works in a temporary folder of its own. Sending an
 * event does not write the file, so a test must call Flush or Advance, or let the service be
 * destroyed, before it reads lines back through ReadLines. The later tests cover rotation at the
 * size cap and which thread answers a callback.
 */
#include "platform/services/analytics.h"

#include <atomic>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/services/temp_folder.h"

namespace {

using platform::Analytics;
using platform::AnalyticsParameter;

// Parsing is strict: a torn or interleaved line makes json::parse throw, which fails the test. A
// missing or empty file gives no lines.
std::vector<nlohmann::json> ReadLines(const test::TempFolder& folder) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(folder.Read(Analytics::FILE_NAME));
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(Analytics, EventsAreAppendedAsJsonLinesWithTheirParametersInOrder) {
    test::TempFolder folder;
    folder.Write(Analytics::FILE_NAME, "{\"event\":\"FromAnEarlierRun\",\"params\":[]}\n");
    Analytics analytics(folder.Path());
    analytics.LogEvent("Zone_1_Start");
    // "LevelNo" is sent twice on purpose: both copies must survive in the order given, which is
    // why the file holds the parameters as an array and not as an object keyed by name.
    analytics.LogEvent("AdPaid", {{"Placeholder", std::string("Interstitial Ad")},
                                  {"LevelNo", std::int64_t{0}},
                                  {"Revenue", 0.25},
                                  {"LevelNo", std::int64_t{0}}});
    analytics.Flush();

    const std::vector<nlohmann::json> lines = ReadLines(folder);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "FromAnEarlierRun") << "the file is appended to, not replaced";
    EXPECT_EQ(lines[1], nlohmann::json::parse(R"({"event":"Zone_1_Start","params":[]})"));
    EXPECT_EQ(lines[2], nlohmann::json::parse(R"({"event":"AdPaid","params":[
        {"name":"Placeholder","value":"Interstitial Ad"},{"name":"LevelNo","value":0},
        {"name":"Revenue","value":0.25},{"name":"LevelNo","value":0}]})"));

    // Memory holds only what this object was sent, so there are two events here against three
    // lines on disk, and events[1] is "AdPaid".
    const std::vector<platform::AnalyticsEvent> events = analytics.Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].parameters.size(), 4u);
    ASSERT_NE(events[1].Find("Revenue"), nullptr);
    EXPECT_DOUBLE_EQ(std::get<double>(*events[1].Find("Revenue")), 0.25);
    EXPECT_EQ(analytics.Count("AdPaid"), 1u);
}

TEST(Analytics, EventsFromManyThreadsAreEachOneWholeLine) {
    test::TempFolder folder;
    Analytics analytics(folder.Path());
    std::vector<std::thread> threads;
    // Four threads of 50 events give the 200 expected below. The thread number is captured by
    // value because the loop goes on changing t while the threads run.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&analytics, t] {
            for (int i = 0; i < 50; ++i)
                analytics.LogEvent("E" + std::to_string(t), {{"i", std::int64_t{i}}});
        });
    // The joins come before Flush so that every LogEvent has returned by then; otherwise the
    // counts could fall short.
    for (std::thread& thread : threads) thread.join();
    analytics.Flush();
    EXPECT_EQ(ReadLines(folder).size(), 200u);
    EXPECT_EQ(analytics.Events().size(), 200u);
}

TEST(Analytics, AnUnwritableFolderKeepsEventsInMemoryWithOneLogLine) {
    test::TempFolder folder;
    // A regular file stands where the folder should be, so the log cannot be created beneath it,
    // whatever permissions the test runs with.
    folder.Write("not-a-folder", "x");
    platform::Log::SetEcho(false);
    platform::Log::Clear();
    Analytics analytics(folder.Path() / "not-a-folder");
    analytics.LogEvent("A");
    analytics.LogEvent("B");
    analytics.Flush();
    EXPECT_EQ(analytics.EventNames(), (std::vector<std::string>{"A", "B"}));
    // Two events but one error: the failure is reported once, not per event.
    EXPECT_EQ(platform::Log::Count(platform::LogLevel::Error), 1u);
    EXPECT_TRUE(platform::Log::Contains("analytics.jsonl"));
}

// A game played for months must not fill the disk with its event log (it did, and then the save could
// not be written): past the cap the file starts over, keeping the one before beside it.
TEST(Analytics, TheLogIsRotatedAtItsSizeCap) {
    test::TempFolder folder;
    Analytics analytics(folder.Path());
    const std::string big(1u << 20, 'x');
    // Eight payloads alone come to 8,388,608 bytes, so the JSON around them pushes an eighth event
    // past the cap. Twenty events therefore split as 7 + 7 + 6.
    for (int i = 0; i < 20; ++i) analytics.LogEvent("Big", {{"n", std::int64_t{i}}, {"payload", big}});
    analytics.Flush();
    namespace fs = std::filesystem;
    // This has to be an ASSERT, since file_size throws when the path does not exist.
    ASSERT_TRUE(fs::exists(analytics.OlderFilePath()));
    EXPECT_LE(fs::file_size(analytics.FilePath()), Analytics::MAX_FILE_BYTES);
    EXPECT_LE(fs::file_size(analytics.OlderFilePath()), Analytics::MAX_FILE_BYTES);
    // Seven 1 MB events fit under the 8 MB cap: 0-6 went with the second rotation, 7-13 are the file
    // before, 14-19 the file now, each a whole line in order.
    const std::vector<nlohmann::json> lines = ReadLines(folder);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines.front()["params"][0]["value"], 14);
    EXPECT_EQ(lines.back()["params"][0]["value"], 19);
    std::istringstream older(folder.Read(std::string(Analytics::FILE_NAME) + ".1"));
    std::string first;
    std::getline(older, first);
    EXPECT_EQ(nlohmann::json::parse(first)["params"][0]["value"], 7);
}

// A frame that sends an event does not wait for the disk: the line is written on the service thread at its
// next Advance, and what is still unwritten when the service goes away is written then.
TEST(Analytics, TheFileIsWrittenOnTheServiceThreadAndNothingSentIsLost) {
    test::TempFolder folder;
    {
        // The inner scope ends the service without a Flush, so "Second" and "Third" can reach the
        // file only through its destruction.
        Analytics analytics(folder.Path());
        analytics.LogEvent("First");
        EXPECT_TRUE(ReadLines(folder).empty()) << "the sender wrote it";
        // Zero seconds are enough: the write waits for the service's turn, not for time to pass.
        analytics.Advance(0.0);
        EXPECT_EQ(ReadLines(folder).size(), 1u);
        analytics.LogEvent("Second");
        analytics.LogEvent("Third");
    }
    const std::vector<nlohmann::json> lines = ReadLines(folder);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1]["event"], "Second");
    EXPECT_EQ(lines[2]["event"], "Third");
}

TEST(Analytics, DependencyCheckAnswersFromTheServiceThread) {
    test::TempFolder folder;
    Analytics analytics(folder.Path());
    for (bool available : {true, false}) {
        analytics.SetDependenciesAvailable(available);
        std::atomic<int> answer{-1};
        std::atomic<bool> onServiceThread{false};
        analytics.CheckDependencies([&](bool ok) {
            answer = ok ? 1 : 0;
            onServiceThread = analytics.Thread().OnServiceThread();
        });
        // Still -1, so the callback did not run inside CheckDependencies; it runs during Advance,
        // while the locals it captures by reference are alive.
        EXPECT_EQ(answer, -1);
        analytics.Advance(1.0);
        EXPECT_EQ(answer, available ? 1 : 0);
        EXPECT_TRUE(onServiceThread);
    }
}

}  // namespace
