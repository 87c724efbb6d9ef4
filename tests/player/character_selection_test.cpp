/*
 * Drives the skin selection of a booted game: cards are pressed through their CharacterPanel, and
 * the outcome is read back from the skin records, the player's worn index, the check marks and the
 * level save. Time moves when a test calls Step, so buttons and videos are looked at after one.
 * Restart closes the session, may edit the save file, and boots again on the same folder. Because
 * a restart replaces the session, cards and records are looked up again through the helpers
 * instead of being kept across it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/save/global_save.h"
#include "core/save/save_controller.h"
#include "core/save/save_file_format.h"
#include "core/save/string_hash.h"
#include "economy/currencies_helper.h"
#include "level/level_save.h"
#include "platform/audio/audio_controller.h"
#include "platform/files.h"
#include "platform/game_object.h"
#include "platform/ui/text.h"
#include "player/camera_controller.h"
#include "player/character_panel.h"
#include "player/character_selection_behaviour.h"
#include "player/character_selection_controller.h"
#include "player/floating_joystick.h"
#include "power_ups_fixture.h"
#include "ui/ui_controller.h"
#include "ui/ui_game.h"

namespace power_ups_test {
namespace {

/// The shipped skins: 0 "Ruby" (owned from the start), 1 "Teal" (1 500 or 3 videos), 2 "Sunny" (4 000 or 5).
class CharacterSelectionTest : public PowerUpsFixture {
protected:
    // An index past the last card gives null. Checked relies on that to end its loop, and the
    // first test uses it to show that no fourth card exists.
    static CharacterPanel* Panel(int index) {
        CharacterSelectionController* controller = CharacterSelectionController::Instance();
        if (!controller || index >= static_cast<int>(controller->charPanels.size())) return nullptr;
        return controller->charPanels[static_cast<std::size_t>(index)];
    }
    // Unlike Panel this has no range check, so the index must be below the number of skins. The
    // result refers into the controller's list; read it again after a Restart.
    static const Character& Record(int index) {
        return CharacterSelectionController::Characters()[static_cast<std::size_t>(index)];
    }
    // With nothing played yet the result is an empty string, since back() on an empty container is
    // undefined.
    static std::string LastSound() {
        const auto& sounds = platform::AudioController::PlayedSounds();
        return sounds.empty() ? std::string() : sounds.back().name;
    }
    // Gives the index of the marked card, or -1 when none is marked. The loop runs over all cards
    // instead of stopping at the first mark: with marks on 0 and 2, the check at 2 finds 0 instead
    // of -1 and reports it.
    static int Checked() {
        int checked = -1;
        for (int i = 0; Panel(i); ++i)
            if (Panel(i)->IsChecked()) {
                EXPECT_EQ(checked, -1) << "one check mark at a time";
                checked = i;
            }
        return checked;
    }

    /// Quits (every record written) and starts again on the same folder, optionally editing the save file
    /// in between as an outside program would.
    void Restart(const std::function<void(Velmora::GlobalSave&)>& edit = nullptr) {
        // The order matters: the save is forced and waited for, and the path is asked for while
        // the session still exists.
        Velmora::SaveController::ForceSave();
        Velmora::SaveController::WaitForWrites();
        const std::string path = Velmora::SaveController::SavePath();
        // Ending the session may write once more. The file must not be touched before that write
        // is done, or it could replace the edit made below.
        session.reset();
        Velmora::SaveController::WaitForWrites();  // the quit's own last write
        if (edit) {
            const auto bytes = platform::Files::ReadAll(path);
            // ASSERT_TRUE leaves by a plain return, which is why Restart returns void. It ends
            // this helper and not the calling test, and skips the Boot at the end.
            ASSERT_TRUE(bytes);
            Velmora::GlobalSave save;
            std::string reason;
            ASSERT_TRUE(Velmora::SaveFileFormat::Decode(*bytes, save, reason)) << reason;
            edit(save);
            // Encoding through the real format keeps the file as a whole readable, so the next
            // start meets just the change made inside an entry.
            ASSERT_TRUE(platform::Files::WriteAtomic(path, Velmora::SaveFileFormat::Encode(save)));
        }
        // Cleared before the boot, so that later log checks see what the new start wrote and
        // nothing from the session before.
        platform::Log::Clear();
        Boot(SessionOptions{});
    }
    /// The stored text of the save entry under `key` (added when missing).
    static std::string& EntryText(Velmora::GlobalSave& save, const char* key) {
        // Entries carry the hash of their key and not the key itself. The returned reference
        // points into the saveObjects vector; use it at once, since a later call that adds an
        // entry can move the elements.
        const std::int32_t hash = Velmora::StringHash(key);
        for (Velmora::SavedDataContainer& entry : save.saveObjects)
            if (entry.hash == hash) return entry.json;
        save.saveObjects.emplace_back();
        save.saveObjects.back().hash = hash;
        return save.saveObjects.back().json;
    }
};

TEST_F(CharacterSelectionTest, ANewGameWearsTheFirstSkinAndShowsThePricesOfTheOthers) {
    // Asserted first because the lines below dereference cards 1 and 2; with card 2 present, the
    // lower ones are too.
    ASSERT_NE(Panel(2), nullptr);
    EXPECT_EQ(Panel(3), nullptr) << "one card per skin";
    EXPECT_EQ(player->CurrentCharIndex(), 0);
    EXPECT_EQ(Checked(), 0);
    EXPECT_FALSE(Panel(0)->lockObject->activeSelf());
    EXPECT_EQ(Panel(1)->charName->text, "Teal");
    EXPECT_TRUE(Panel(1)->lockObject->activeSelf());
    EXPECT_EQ(Panel(1)->currencyPrice->text, CurrenciesHelper::Format(1500));
    // The text is videos counted over videos needed.
    EXPECT_EQ(Panel(2)->rewardedAdPrice->text, "0/5");
}

TEST_F(CharacterSelectionTest, ASkinIsBoughtWithItsMoneyPriceAndNotWithLess) {
    // One below the price of 1500, so the refusal is tested at its edge. The button still clicks.
    CurrenciesController::Set(Currency::Type::Money, 1499);
    Panel(1)->CurrencyBuy();
    EXPECT_EQ(LastSound(), "buttonSound");
    EXPECT_EQ(Money(), 1499) << "too little money buys nothing";
    EXPECT_FALSE(Panel(1)->IsOwned());
    EXPECT_EQ(player->CurrentCharIndex(), 0);
    EXPECT_EQ(Checked(), 0);

    // 1600 - 1500 leaves 100, which is also too little to hide a second charge in the repeated
    // purchase below.
    CurrenciesController::Set(Currency::Type::Money, 1600);
    Panel(1)->CurrencyBuy();
    EXPECT_EQ(Money(), 100);
    EXPECT_TRUE(Record(1).isUnlocked);
    EXPECT_EQ(player->CurrentCharIndex(), 1) << "the bought skin is worn at once";
    EXPECT_EQ(Checked(), 1);
    EXPECT_FALSE(Panel(1)->lockObject->activeSelf());
    // The choice lives in the level save as well as on the player, and the purchase must mark the
    // save as needing a write.
    EXPECT_EQ(LevelController::LevelSaveData()->selectedChar, 1);
    EXPECT_TRUE(Velmora::SaveController::IsSaveRequired());
    Panel(1)->CurrencyBuy();
    EXPECT_EQ(Money(), 100) << "an owned skin is not sold twice";

    Panel(2)->Select();
    EXPECT_EQ(player->CurrentCharIndex(), 1) << "a locked skin is only shown";
    EXPECT_EQ(Checked(), 1) << "the worn skin keeps its mark";
    EXPECT_TRUE(Panel(2)->lockObject->activeSelf());
    Panel(0)->Select();
    EXPECT_EQ(player->CurrentCharIndex(), 0);
    EXPECT_EQ(Checked(), 0);
}

TEST_F(CharacterSelectionTest, ASkinIsUnlockedByItsCountOfVideosOrSkipIts) {
    // Two skip-its stand in for two of the three videos, so the skin stays locked one short and
    // the last step has to come from a video.
    CurrenciesController::Set(Currency::Type::SkipIt, 2);
    UIController::GamePage()->EnableCharacterSelection();
    Step(0.1f);
    EXPECT_TRUE(Panel(1)->skipItObject->activeSelf()) << "a skip-it held: the count is on the skip-it button";
    EXPECT_FALSE(Panel(1)->rewardedAdObject->activeSelf());
    // Each press spends one skip-it and raises adsWatched by one: 2 held and 0 counted become 0
    // held and 2 counted.
    Panel(1)->RewardedBuy();
    Panel(1)->RewardedBuy();
    EXPECT_EQ(SkipIts(), 0);
    EXPECT_EQ(Record(1).adsWatched, 2);
    EXPECT_FALSE(Panel(1)->IsOwned());
    Step(0.1f);
    EXPECT_EQ(Panel(1)->rewardedAdPrice->text, "2/3");
    EXPECT_TRUE(Panel(1)->rewardedAdObject->activeSelf()) << "none left: the video button";
    EXPECT_FALSE(Panel(1)->skipItObject->activeSelf());

    RewardedVideos(platform::AdEnding::ClosedEarly);
    Step(2.0f);
    // With no skip-its left, the same call now goes to a video. Ended early, it leaves the count
    // at 2, so the rewarded one further down is exactly the third.
    Panel(1)->RewardedBuy();
    WatchVideo();
    EXPECT_EQ(Record(1).adsWatched, 2) << "a video closed early counts for nothing";

    RewardedVideos(platform::AdEnding::Rewarded);
    Step(2.0f);
    Panel(1)->RewardedBuy();
    WatchVideo();
    EXPECT_EQ(Record(1).adsWatched, 3);
    EXPECT_TRUE(Panel(1)->IsOwned());
    EXPECT_EQ(player->CurrentCharIndex(), 1);
    EXPECT_EQ(Checked(), 1);
}

TEST_F(CharacterSelectionTest, TheStageShowsTheSkinsThroughItsCameraWithoutTheStick) {
    UIGame* hud = UIController::GamePage();
    hud->EnableCharacterSelection();
    CharacterSelectionBehaviour* stage = CharacterSelectionController::Stage();
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(stage->gameObject().activeSelf());
    EXPECT_TRUE(stage->IsOpen());
    EXPECT_EQ(stage->ShownCharacter(), 0);
    EXPECT_TRUE(hud->characterSelectionPanel->activeSelf());
    EXPECT_FALSE(hud->safeZone->activeSelf());
    EXPECT_FALSE(hud->Joystick()->gameObject().activeSelf());
    ASSERT_TRUE(CameraController::ActiveVirtualCamera());
    EXPECT_EQ(CameraController::ActiveVirtualCamera()->CameraType(), ::CameraType::CharSelection);
    EXPECT_EQ(LastSound(), "glassFillSound");
    // A locked skin can be looked at: the stage swaps its model to skin 2 although the player does
    // not own it.
    Panel(2)->Select();
    EXPECT_EQ(stage->ShownCharacter(), 2);
    EXPECT_TRUE(stage->characters[2]->activeSelf());
    EXPECT_FALSE(stage->characters[0]->activeSelf());

    // Closing has to undo what opening did to the HUD and the camera; otherwise the player would
    // be left without a stick.
    CharacterSelectionController::Instance()->CloseCharSelection();
    EXPECT_FALSE(stage->IsOpen());
    EXPECT_FALSE(hud->characterSelectionPanel->activeSelf());
    EXPECT_TRUE(hud->safeZone->activeSelf());
    EXPECT_TRUE(hud->Joystick()->gameObject().activeSelf());
    EXPECT_EQ(CameraController::ActiveVirtualCamera()->CameraType(), ::CameraType::Main);
    EXPECT_TRUE(Velmora::SaveController::IsSaveRequired());
}

TEST_F(CharacterSelectionTest, TheSkinsAndTheChoiceAreSavedAndRestored) {
    // The save then holds both kinds of progress: skin 2 bought and worn, skin 1 locked with one
    // of its three videos counted by a skip-it.
    CurrenciesController::Set(Currency::Type::Money, 5000);
    Panel(2)->CurrencyBuy();
    CurrenciesController::Set(Currency::Type::SkipIt, 1);
    Panel(1)->RewardedBuy();
    Restart();
    EXPECT_TRUE(Record(2).isUnlocked);
    EXPECT_EQ(Record(1).adsWatched, 1);
    EXPECT_FALSE(Record(1).isUnlocked);
    EXPECT_EQ(player->CurrentCharIndex(), 2) << "the chosen skin is worn again";
    EXPECT_EQ(Checked(), 2);
    EXPECT_EQ(Panel(1)->rewardedAdPrice->text, "1/3");
    EXPECT_FALSE(platform::Log::Contains("[Character Selection]")) << "a sound record is read without a word";
}

TEST_F(CharacterSelectionTest, ABrokenSkinsRecordIsLoggedAndRepairedAndNoLockedSkinIsWorn) {
    struct Case {
        const char* name;
        const char* record;
        // Null means that the case makes no claim about a message.
        const char* logged;
        bool teal;     // skin 1 owned after the start
        int sunnyAds;  // videos counted for skin 2
    } cases[] = {
        {"not JSON", "{\"savedCharacterItems\": [", "is not readable", false, 0},
        {"unknown, repeated and out-of-range entries",
         R"({"savedCharacterItems":[{"index":9,"isUnlocked":true},{"index":1,"adsWatched":-4},
             {"index":1,"isUnlocked":true},{"index":2,"adsWatched":2}]})",
         "[Character Selection]: the save's \"CharacterSelection\" record", false, 2},
        {"more videos than the price", R"({"savedCharacterItems":[{"index":1,"adsWatched":40}]})", nullptr,
         true, 0},
    };
    // The cases run on one save folder in turn. Each overwrites the skins record and the chosen
    // skin, so what the case before left there does not matter.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart([&](Velmora::GlobalSave& save) {
            EntryText(save, CharacterSelectionController::SAVE_KEY) = c.record;
            // The entry must already hold JSON, as parse throws on empty text. Changing one field
            // keeps the rest of the level record as the game wrote it.
            nlohmann::json level = nlohmann::json::parse(EntryText(save, "level"));
            level["selectedChar"] = 1;
            EntryText(save, "level") = level.dump();
        });
        if (c.logged) {
            EXPECT_TRUE(platform::Log::Contains(c.logged));
        }
        ASSERT_EQ(CharacterSelectionController::Characters().size(), 3u);
        EXPECT_TRUE(Record(0).IsOwned(Record(0)));
        // In the second case the first entry for skin 1 counts, so the repeated one does not
        // unlock it. In the third, 40 videos against a price of 3 make it owned without an
        // isUnlocked field.
        EXPECT_EQ(Panel(1)->IsOwned(), c.teal);
        EXPECT_EQ(Record(2).adsWatched, c.sunnyAds);
        EXPECT_EQ(Record(1).adsWatched >= 0, true);
        EXPECT_EQ(Record(1).name, "Teal") << "names and prices come from the data";
        EXPECT_EQ(Record(1).currencyPrice, 1500);
        // The level record chose skin 1: worn only when it is owned.
        EXPECT_EQ(player->CurrentCharIndex(), c.teal ? 1 : 0);
        // The stored choice is corrected along with the worn skin, so the two agree after the
        // start.
        EXPECT_EQ(LevelController::LevelSaveData()->selectedChar, c.teal ? 1 : 0);
        if (!c.teal) {
            EXPECT_TRUE(platform::Log::Contains("chose skin 1, which is not owned"));
        }
        EXPECT_EQ(Checked(), c.teal ? 1 : 0);
    }
}

}  // namespace
}  // namespace power_ups_test
