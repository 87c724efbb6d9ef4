/*
 * Checks how PlayerData::Load turns characters.json and power_ups.json into skins, looks and
 * power-up values. The shipped files must load and agree with each other, and a wrong value must
 * end in a DataError whose single-line message names the file and the JSON path.
 */
#include "content/player_data.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/data/data_file.h"
#include "support/temp_dir.h"

namespace {

TEST(PlayerDataTest, TheShippedSkinsAndPowerUpsAreReadWithTheirLooks) {
    const PlayerData data = PlayerData::Load(TOYSHOP_DEFAULT_ASSETS);
    // Looks are kept in a list beside the skins and matched by position, so the lengths must
    // agree. The loop below also holds each skin's index to its position.
    ASSERT_EQ(data.characters->characters.size(), data.looks.size());
    ASSERT_GE(data.characters->characters.size(), 2u);
    for (std::size_t i = 0; i < data.characters->characters.size(); ++i)
        EXPECT_EQ(data.characters->characters[i].index, static_cast<int>(i));
    const Character& first = data.characters->characters.front();
    EXPECT_TRUE(first.IsOwned(first)) << "a new game wears an owned skin";
    EXPECT_EQ(data.powerUps.boardSeconds, 60);
    EXPECT_EQ(data.powerUps.briefcaseMoney, 500);
}

TEST(PlayerDataTest, AWrongSkinOrPowerUpValueIsNamedWithItsFileAndPath) {
    const char* look = R"("look":{"shirt":"#FF0000","trousers":"#000000","skin":"#FFDDAA","hair":"#000000"})";
    // The smallest skin the loader accepts as the first one. It fills the valid base file and
    // leads the case that breaks the second skin.
    const std::string owned = std::string(R"({"name":"A","isUnlocked":true,)") + look + "}";
    struct Case {
        const char* file;
        std::string text;
        const char* expected;
    } cases[] = {
        {"characters.json", R"({"characters":[]})",
         "characters.json: .characters: expected at least one skin"},
        {"characters.json", std::string(R"({"characters":[{"name":"A","rewardedAdPrice":2,)") + look + "}]}",
         "characters.json: .characters[0]: the first skin is worn by a new game and must be unlocked"},
        {"characters.json",
         R"({"characters":[)" + owned + R"(,{"name":"B","currencyPrice":-5,)" + look + "}]}",
         "characters.json: .characters[1].currencyPrice: expected a whole number from 0 to 100000000, found "
         "-5"},
        {"characters.json", R"({"characters":[{"name":"A","isUnlocked":true,"look":{"shirt":"red"}}]})",
         "characters.json: .characters[0].look.shirt"},
        {"power_ups.json", R"({"boardSeconds":0})", "power_ups.json: .boardSeconds: must be above 0"},
        {"power_ups.json", R"({"unseenSeconds":"ten"})", "power_ups.json: .unseenSeconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        testing_support::TempDir dir;
        // Both files are first written valid, then the one under test is replaced, so a case fails
        // for its own value alone. Each stream is a temporary that closes at the end of its
        // statement, so the text is on disk before Load.
        std::ofstream(dir.File("characters.json")) << R"({"characters":[)" + owned + "]}";
        std::ofstream(dir.File("power_ups.json")) << "{}";
        std::ofstream(dir.File(c.file), std::ios::trunc) << c.text;
        try {
            PlayerData::Load(dir.path());
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            // A search for part of the message lets a case give just the file and path where the
            // rest of the wording does not matter.
            const std::string message = e.what();
            EXPECT_NE(message.find(c.expected), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos);
        }
    }
}

}  // namespace
