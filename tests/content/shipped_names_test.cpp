#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/game_object.h"
#include "platform/ui/text.h"
#include "shop/dispenser_building.h"
#include "support/shipped_level_fixture.h"
#include "tables/table_behaviour.h"

namespace {

using ShippedNames = testing_support::ShippedLevelFixture;

// Names of other companies' characters and marks appear nowhere a player reads: not on a pad's label, a
// station's name or any text of the level, however far the game has gone.
TEST_F(ShippedNames, NoTextAPlayerReadsNamesAnotherCompanysCharacter) {
    BuyEverything(false);
    auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        return text;
    };
    int read = 0;
    auto check = [&](const std::string& text, const std::string& where) {
        ++read;
        for (const char* mark : {"pikachu", "yoshi", "tweety", "rubix"})
            EXPECT_EQ(lower(text).find(mark), std::string::npos) << where << " reads \"" << text << "\"";
    };
    for (platform::GameObject* object : session->engine().AllObjects()) {
        for (auto* table : object->GetComponents<TableBehaviour>())
            check(table->ObjectName(), object->name());
        for (auto* dispenser : object->GetComponents<DispenserBuilding>())
            check(dispenser->ObjectName(), object->name());
        for (auto* text : object->GetComponents<platform::Text>()) check(text->text, object->name());
    }
    EXPECT_GT(read, 100) << "the level's names and texts were looked at";
}

}  // namespace
