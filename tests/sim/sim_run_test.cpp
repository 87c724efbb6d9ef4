#include "sim/sim_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "bot/autopilot.h"
#include "core/save/save_controller.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "support/temp_dir.h"

namespace {

using nlohmann::ordered_json;

// What two runs of the same flags may differ in: how long the machine took.
ordered_json WithoutTimings(ordered_json report) {
    for (const char* key : {"wallSeconds", "avgTickMs", "maxTickMs"}) report.erase(key);
    return report;
}

// A finger on the HUD drags the stick forward, holds, swings right and lets go; then a tap.
class JoystickDrag : public SimDriver {
public:
    void BeforeFrame(platform::Engine&, long long frame) override {
        const long long f = frame % 600;
        if (f == 30) platform::Input::PointerDown(540.0f, 500.0f);
        if (f > 30 && f <= 90)
            platform::Input::PointerMove(540.0f, 500.0f + 4.0f * static_cast<float>(f - 30));
        if (f > 200 && f <= 260)
            platform::Input::PointerMove(540.0f + 3.0f * static_cast<float>(f - 200), 740.0f);
        if (f == 300) platform::Input::PointerUp(720.0f, 740.0f);
        if (f == 400) platform::Input::Tap(900.0f, 1700.0f);
        if (f == 450) platform::Input::KeyDown(platform::KeyCode::W);
        if (f == 500) platform::Input::KeyUp(platform::KeyCode::W);
    }
};

class SimRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetEcho(false);
        platform::Log::Clear();
    }
    SimOptions Options(const std::string& dataDir, bool newGame = true) const {
        SimOptions options;
        options.session.dataDir = dataDir;
        options.session.newGame = newGame;
        options.session.seed = 7;
        return options;
    }
    // One whole run: start, play `seconds`, report, save point.
    ordered_json RunOnce(SimOptions options, double seconds, bool drag = true) {
        SimRun run(std::move(options));
        std::string error;
        EXPECT_TRUE(run.Start(error)) << error;
        if (drag) run.SetDriver(std::make_unique<JoystickDrag>());
        run.RunSeconds(seconds);
        ordered_json report = run.Report();
        EXPECT_TRUE(run.Finish(error)) << error;
        return report;
    }
    static void CopyFolder(const std::string& from, const std::string& to) {
        std::filesystem::copy(
            from, to,
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }
    testing_support::TempDir a, b, c;
};

TEST_F(SimRunTest, ReportHasEveryMemberAndCountsTheRun) {
    const ordered_json report = RunOnce(Options(a.path()), 90.0);
    for (const char* key : {"simSeconds",      "wallSeconds", "seed",         "money",
                            "skipIts",         "zonesOpened", "tablesOpened", "customersSpawned",
                            "customersServed", "vipsServed",  "workersHired", "tutorialStage",
                            "playerLevel",     "saveWrites",  "avgTickMs",    "maxTickMs",
                            "pools",           "unlocks",     "problems",     "stateHash",
                            "saveWritesFailed"})
        EXPECT_TRUE(report.contains(key)) << key;
    EXPECT_DOUBLE_EQ(report["simSeconds"].get<double>(), 90.0);
    EXPECT_EQ(report["frames"], 5400);
    EXPECT_EQ(report["seed"], 7);
    EXPECT_TRUE(report["zonesOpened"].is_array());
    EXPECT_TRUE(report["pools"].is_object());
    EXPECT_GT(report["saveWrites"].get<int>(), 0) << "a game that ran 90 s has auto-saved";
    EXPECT_EQ(report["saveWritesFailed"], 0);
    EXPECT_EQ(report["stateHash"].get<std::string>().size(), 16u);
    EXPECT_TRUE(report["problems"].empty()) << report["problems"].dump();
}

TEST_F(SimRunTest, SameFlagsGiveTheSameReport) {
    const ordered_json first = RunOnce(Options(a.path()), 120.0);
    const ordered_json second = RunOnce(Options(b.path()), 120.0);
    EXPECT_EQ(WithoutTimings(first).dump(1), WithoutTimings(second).dump(1));
    // Another seed is another run of the same game; the report still has the same shape.
    SimOptions other = Options(c.path());
    other.session.seed = 8;
    EXPECT_EQ(RunOnce(other, 120.0)["seed"], 8);
}

TEST_F(SimRunTest, TimelineRowsAddUpToTheReport) {
    // The autopilot buys, earns and spends, so every column of the timeline moves.
    SimRun run(Options(a.path()));
    std::string error;
    ASSERT_TRUE(run.Start(error)) << error;
    Autopilot::Attach(run.engine());
    run.RunSeconds(180.0);
    const ordered_json report = run.Report();
    ASSERT_TRUE(run.Finish(error)) << error;

    const ordered_json& rows = report["timeline"];
    ASSERT_EQ(rows.size(), 3u) << rows.dump();
    ordered_json previous = {{"money", 0}, {"moneyEarned", 0}, {"moneySpent", 0}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ordered_json& row = rows[i];
        EXPECT_EQ(row["minute"], i + 1);
        // Money moves only by what was earned and spent in between.
        EXPECT_EQ(row["money"].get<long long>() - previous["money"].get<long long>(),
                  (row["moneyEarned"].get<long long>() - previous["moneyEarned"].get<long long>()) -
                      (row["moneySpent"].get<long long>() - previous["moneySpent"].get<long long>()))
            << row.dump();
        EXPECT_LE(row["affordableSeconds"].get<int>(), 60);
        previous = row;
    }
    // The run ends on a minute mark: the last row is the end of the run.
    EXPECT_EQ(rows.back()["money"], report["money"]);
    EXPECT_EQ(rows.back()["customersServed"], report["customersServed"]);
    EXPECT_EQ(rows.back()["unlocks"], report["unlocks"].size());
    EXPECT_GT(rows.back()["moneySpent"].get<long long>(), 0) << "three minutes of play paid for something";

    // Spans are ordered, apart and inside the run.
    double end = 0.0;
    for (const ordered_json& span : report["affordableSpans"]) {
        EXPECT_LE(end, span[0].get<double>()) << report["affordableSpans"].dump();
        EXPECT_LT(span[0].get<double>(), span[1].get<double>());
        end = span[1].get<double>();
    }
    EXPECT_LE(end, 181.0);
    // An opening seen both by its event and by the per-second look is listed once.
    std::set<std::string> names;
    for (const ordered_json& u : report["unlocks"])
        EXPECT_TRUE(names.insert(u["kind"].dump() + u["zone"].dump() + u["name"].dump()).second) << u.dump();
}

TEST_F(SimRunTest, RunFromASaveIsReproducible) {
    // The first run leaves its save point; two copies of that folder then go on from it.
    RunOnce(Options(a.path()), 60.0);
    CopyFolder(a.path(), b.path());
    CopyFolder(a.path(), c.path());
    const ordered_json fromB = RunOnce(Options(b.path(), false), 60.0);
    const ordered_json fromC = RunOnce(Options(c.path(), false), 60.0);
    EXPECT_EQ(WithoutTimings(fromB).dump(1), WithoutTimings(fromC).dump(1));
}

TEST_F(SimRunTest, SplitRunAgreesWithTheStraightRunAtTheSavePoint) {
    // Straight: 2N in one go. Split: N, quit at the save point, start again on the same folder, N more.
    // Up to the save point both are the same run, and the restarted game reads back exactly the saved
    // records. After it they part: what only lives in a session (the ad-break countdown, the spawners'
    // clocks, customers on their way, where the player stands) starts afresh with every start, so the
    // split run's end is compared with runs from the same save (RunFromASaveIsReproducible,
    // RunFromASaveEndsWhereTheFirstRunsOwnContinuationEnds) and not with the straight run.
    constexpr double N = 60.0;
    std::string error, straightAtN, straightEnd;
    {
        SimRun straight(Options(a.path()));
        ASSERT_TRUE(straight.Start(error)) << error;
        straight.RunSeconds(N);
        straightAtN = straight.SaveHash();
        straight.RunSeconds(N);
        straightEnd = straight.StateHash();
    }
    SimRun split(Options(b.path()));
    ASSERT_TRUE(split.Start(error)) << error;
    split.RunSeconds(N);
    EXPECT_EQ(split.SaveHash(), straightAtN) << "the same N seconds saved the same records";
    ASSERT_TRUE(split.Restart(error)) << error;
    for (int i = 0; i < 600 && !Velmora::SaveController::IsSaveLoaded(); ++i) split.RunFrames(1);
    ASSERT_TRUE(Velmora::SaveController::IsSaveLoaded());
    EXPECT_EQ(split.SaveHash(), straightAtN) << "what the restart read back is what was saved";
    split.RunSeconds(N);
    EXPECT_TRUE(split.Report()["problems"].empty());
}

// The autopilot plays every session of a run, a restarted one too.
class AutopilotDriver : public SimDriver {
public:
    void BeforeFrame(platform::Engine&, long long) override {}
    void OnRestart(platform::Engine& engine) override { Autopilot::Attach(engine); }
};

TEST_F(SimRunTest, RunFromASaveEndsWhereTheFirstRunsOwnContinuationEnds) {
    // The first run plays 300 s, stops at its save point (every record written, the game quit) and goes on
    // for 300 s more. A second run starts a new game, plays the same 300 s and leaves its save; a third
    // starts from that save alone and plays 300 s. It must end in the first run's state: the save and the
    // seed are all a start takes with it, nothing of the earlier session leaks into the next.
    constexpr double N = 300.0;
    std::string error, continued;
    {
        SimRun first(Options(a.path()));
        ASSERT_TRUE(first.Start(error)) << error;
        Autopilot::Attach(first.engine());
        first.SetDriver(std::make_unique<AutopilotDriver>());
        first.RunSeconds(N);
        ASSERT_TRUE(first.Restart(error)) << error;
        first.RunSeconds(N);
        continued = first.StateHash();
        EXPECT_TRUE(first.Report()["problems"].empty()) << first.Report()["problems"].dump();
        ASSERT_TRUE(first.Finish(error)) << error;
    }
    {
        SimRun second(Options(b.path()));
        ASSERT_TRUE(second.Start(error)) << error;
        Autopilot::Attach(second.engine());
        second.RunSeconds(N);
        ASSERT_TRUE(second.Finish(error)) << error;
    }
    SimRun fromSave(Options(b.path(), false));
    ASSERT_TRUE(fromSave.Start(error)) << error;
    Autopilot::Attach(fromSave.engine());
    fromSave.RunSeconds(N);
    EXPECT_EQ(fromSave.StateHash(), continued);
    const ordered_json report = fromSave.Report();
    EXPECT_GT(report["unlocks"].size(), 0u) << "the autopilot bought something after the save point";
}

TEST_F(SimRunTest, ReplayedRunEndsWithTheRecordedStateHash) {
    SimOptions recordOptions = Options(a.path());
    recordOptions.recordPath = c.File("inputs.jsonl");
    const ordered_json recorded = RunOnce(recordOptions, 30.0);

    std::ifstream in(recordOptions.recordPath);
    std::string line;
    int lines = 0;
    bool sawDown = false, sawKey = false;
    while (std::getline(in, line)) {
        ++lines;
        sawDown = sawDown || line.find("\"event\":\"down\"") != std::string::npos;
        sawKey = sawKey || line.find("\"key\":\"W\"") != std::string::npos;
    }
    EXPECT_TRUE(sawDown && sawKey) << "pointer and key events are written down";
    EXPECT_GT(lines, 120) << "every move of the drag has its line";

    SimOptions replayOptions = Options(b.path());
    replayOptions.replayPath = recordOptions.recordPath;
    const ordered_json replayed = RunOnce(replayOptions, 30.0, false);
    EXPECT_EQ(replayed["stateHash"], recorded["stateHash"]);
    EXPECT_EQ(replayed["replay"]["matches"], true);
    EXPECT_EQ(replayed["replay"]["recordedStateHash"], recorded["stateHash"]);
}

TEST_F(SimRunTest, BadRecordingIsRefusedWithItsFileAndLine) {
    struct Case {
        std::string text;
        const char* error;
    } cases[] = {
        {"", "empty file"},
        {"{\"seed\":7}\n", "not an input recording"},
        {"{\"toyshopInputs\":1,\"seed\":7}\nnot json\n", ":2: not valid JSON"},
        {"[1]\n", ":1: not a JSON object"},
        // Copying a member this deep to look at it overflowed the stack.
        {"{\"toyshopInputs\":1,\"seed\":7}\n{\"frame\":" + std::string(100000, '[') +
             std::string(100000, ']') + "}\n",
         ":2: nested deeper than 64 levels"},
        {"{\"toyshopInputs\":1,\"seed\":7}\n{\"frame\":3,\"event\":\"fly\"}\n", "unknown event \"fly\""},
        {"{\"toyshopInputs\":1,\"seed\":7}\n{\"frame\":3,\"event\":\"down\",\"x\":1}\n",
         "needs numbers x and y"},
        {"{\"toyshopInputs\":1,\"seed\":7}\n{\"frame\":3,\"event\":\"keyDown\",\"key\":\"Q\"}\n",
         "known key name"},
        {"{\"toyshopInputs\":1,\"seed\":7}\n{\"frame\":9,\"event\":\"up\",\"x\":1,\"y\":2}\n"
         "{\"frame\":3,\"event\":\"up\",\"x\":1,\"y\":2}\n",
         ":3: frames go backwards"},
        {"{\"toyshopInputs\":1,\"seed\":3}\n", "recorded with seed 3, not 7"},
    };
    for (const Case& k : cases) {
        const std::string path = c.File("bad.jsonl");
        std::ofstream(path, std::ios::trunc) << k.text;
        SimOptions options = Options(a.path());
        options.replayPath = path;
        SimRun run(options);
        std::string error;
        EXPECT_FALSE(run.Start(error)) << k.text;
        EXPECT_NE(error.find(k.error), std::string::npos) << error;
        EXPECT_NE(error.find("bad.jsonl"), std::string::npos) << error;
    }
}

}  // namespace
