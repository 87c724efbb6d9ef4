/*
 * Checks loading of player_progress.json from both sides. The shipped file must load with strictly
 * rising thresholds and one reward per level, while each broken file, written to a temporary
 * directory, must make Load throw a DataError that says where the fault is.
 */
#include "content/player_progress_data.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/data/data_file.h"
#include "support/temp_dir.h"

namespace {

TEST(PlayerProgressDataTest, TheShippedThresholdsRiseAndEveryLevelHasAReward) {
    const PlayerProgressSettings settings = PlayerProgressData::Load(TOYSHOP_DEFAULT_ASSETS);
    // With fewer than two thresholds the loop below would compare nothing and pass.
    ASSERT_GE(settings.perLevelTasks.size(), 2u);
    EXPECT_EQ(settings.cashRewardAmount.size(), settings.perLevelTasks.size());
    for (std::size_t i = 1; i < settings.perLevelTasks.size(); ++i)
        EXPECT_GT(settings.perLevelTasks[i], settings.perLevelTasks[i - 1]);
}

TEST(PlayerProgressDataTest, AWrongThresholdOrRewardIsNamedWithItsFileAndPath) {
    // The expected text may sit anywhere in the message, so a row can give the full reason or,
    // like the last one, only the place. Equal thresholds such as 3, 3 count as wrong at index 1.
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {R"({"perLevelTasks":[],"cashRewardAmount":[]})",
         "player_progress.json: .perLevelTasks: expected a list"},
        {R"({"perLevelTasks":[3,3],"cashRewardAmount":[0,1]})",
         "player_progress.json: .perLevelTasks[1]: must be above the threshold before it"},
        {R"({"perLevelTasks":[0,3],"cashRewardAmount":[0,1]})",
         "player_progress.json: .perLevelTasks[0]: must be above 0"},
        {R"({"perLevelTasks":[3,8],"cashRewardAmount":[0]})",
         "player_progress.json: .cashRewardAmount: expected one reward per level (2)"},
        {R"({"perLevelTasks":[3,8],"cashRewardAmount":[0,-1]})",
         "player_progress.json: .cashRewardAmount[1]: expected a whole number from 0 to 100000000, found -1"},
        {R"({"perLevelTasks":[3,8]})", "player_progress.json: $: missing member \"cashRewardAmount\""},
        {R"({"perLevelTasks":["three"],"cashRewardAmount":[0]})", "player_progress.json: .perLevelTasks[0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        testing_support::TempDir dir;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before Load reads it.
        std::ofstream(dir.File("player_progress.json")) << c.text;
        try {
            PlayerProgressData::Load(dir.path());
            // Reached only when Load returns without throwing.
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.expected), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos);
        }
    }
}

}  // namespace
