// The headless game ended the ways a player's system ends a program: nothing done before the quit may be
// lost. With the hidden --churn flag the wallet grows by a coin a simulated second, so every moment has
// play that the last auto-save has not seen; what the run reports on its way out must be what its save
// holds, and the save must have been written after the quit was asked for.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/save/date_time.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ProgramRun;
using testing_support::ReadSaveFacts;

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Quit, ASignalledSimulatorSavesEverythingAndWritesItsReport) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE("signal " + std::to_string(signal));
        testing_support::TempDir dir;
        const std::string report = dir.File("report.json");
        ProgramRun run({testing_support::ProgramDir() + "/toyshop-sim", "--data-dir", dir.path(), "--seconds",
                        "100000000", "--churn", "--report", report},
                       dir.File("log.txt"));
        ASSERT_TRUE(run.started());
        // Playing and saving (an auto-save with coins in it is on the disk): the quit comes between two
        // auto-saves.
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        for (;;) {
            const auto facts = ReadSaveFacts(dir.File("save"));
            if (facts && facts->money.value_or(0) > 0) break;
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << ReadText(dir.File("log.txt"));
            std::this_thread::sleep_for(20ms);
        }
        std::this_thread::sleep_for(50ms);
        const Velmora::DateTime asked = Velmora::DateTimeNow();
        run.Signal(signal);
        EXPECT_EQ(run.Wait(60s), 128 + signal) << ReadText(dir.File("log.txt"));
        EXPECT_NE(ReadText(dir.File("log.txt")).find("stopped by signal " + std::to_string(signal)),
                  std::string::npos);

        const auto facts = ReadSaveFacts(dir.File("save"));
        ASSERT_TRUE(facts) << "the save does not decode";
        EXPECT_GE(facts->lastExitTime, asked) << "nothing was saved on the way out";
        const nlohmann::json reported = nlohmann::json::parse(ReadText(report), nullptr, false);
        ASSERT_TRUE(reported.is_object()) << "no report";
        ASSERT_TRUE(facts->money);
        EXPECT_GT(*facts->money, 0);
        EXPECT_EQ(reported["money"], *facts->money) << "play after the last auto-save was lost";
        EXPECT_EQ(reported["saveWritesFailed"], 0);
    }
}

// Two runs on one folder would each write their own progress over the other's: the second refuses to
// start, with one line, and the first plays on unharmed.
TEST(Quit, ASecondRunOnTheSameDataFolderRefusesToStart) {
    testing_support::TempDir dir;
    ProgramRun first({testing_support::ProgramDir() + "/toyshop-sim", "--data-dir", dir.path(), "--seconds",
                      "100000000", "--churn"},
                     dir.File("first.txt"));
    ASSERT_TRUE(testing_support::WaitForFile(dir.File("save"), 60s)) << ReadText(dir.File("first.txt"));
    for (const char* newGame : {"", "--new-game"}) {
        SCOPED_TRACE(newGame);
        std::vector<std::string> argv = {testing_support::ProgramDir() + "/toyshop-sim", "--data-dir",
                                         dir.path(), "--seconds", "10"};
        if (*newGame) argv.push_back(newGame);
        ProgramRun second(argv, dir.File("second.txt"));
        EXPECT_EQ(second.Wait(60s), 2);
        const std::string said = ReadText(dir.File("second.txt"));
        EXPECT_EQ(said, "toyshop-sim: the data folder " + dir.path() +
                            " is in use by another running game (process " + std::to_string(first.pid()) +
                            "); quit that one first or choose another --data-dir\n");
        EXPECT_FALSE(std::filesystem::exists(dir.File("save.bak")))
            << "the second run moved the first's save";
    }
    first.Signal(SIGTERM);
    EXPECT_EQ(first.Wait(60s), 128 + SIGTERM);
    EXPECT_TRUE(ReadSaveFacts(dir.File("save")));
}

}  // namespace
