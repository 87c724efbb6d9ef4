// Saves that decode well but hold what the data does not allow, as a hand-edited or crafted file would:
// every value is held to the shipped data with one line, and what the level does not know is written back
// as it was, never dropped.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "core/save/global_save.h"
#include "core/save/save_controller.h"
#include "core/save/save_file_format.h"
#include "core/save/string_hash.h"
#include "economy/currencies_controller.h"
#include "economy/upgrades_controller.h"
#include "level/zone.h"
#include "support/shipped_level_fixture.h"

namespace {

using Velmora::GlobalSave;
using Velmora::SaveController;

class CraftedSaveTest : public testing_support::ShippedLevelFixture {
protected:
    GlobalSave ReadSave() {
        SaveController::WaitForWrites();
        std::ifstream in(SaveController::SavePath(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        GlobalSave save;
        std::string reason;
        EXPECT_TRUE(Velmora::SaveFileFormat::Decode(bytes, save, reason)) << reason;
        return save;
    }
    void WriteSave(const GlobalSave& save) {
        std::ofstream(SaveController::SavePath(), std::ios::binary | std::ios::trunc)
            << Velmora::SaveFileFormat::Encode(save);
    }
    static Velmora::SavedDataContainer* Entry(GlobalSave& save, const std::string& key) {
        for (auto& entry : save.saveObjects)
            if (entry.hash == Velmora::StringHash(key)) return &entry;
        return nullptr;
    }
    static bool Logged(const std::string& fragment) { return platform::Log::Contains(fragment); }
};

TEST_F(CraftedSaveTest, ValuesBeyondTheDataAreHeldToItAndUnknownRecordsAreKept) {
    SaveController::ForceSave();
    session.reset();  // quit: the save holds the whole shop
    GlobalSave save = ReadSave();
    auto* levelEntry = Entry(save, "level");
    auto* money = Entry(save, "currency:0");
    ASSERT_TRUE(levelEntry && money);
    nlohmann::ordered_json record = nlohmann::ordered_json::parse(levelEntry->json);
    auto& zone0 = record["ZoneSaves"][0];
    zone0["nurseSettings"]["openedNurses"] = 1000;
    zone0["_workerLevelSave"]["SpeedUpgradeLevel"] = INT_MAX;
    zone0["placedCurrencyAmount"] = -50;
    nlohmann::ordered_json stranger = zone0;
    stranger["id"] = 77;  // a zone this level does not have
    record["ZoneSaves"].push_back(stranger);
    levelEntry->json = record.dump();
    money->json = R"({"amount":-900})";
    Velmora::SavedDataContainer twin = *money;  // the same key twice: the first counts
    twin.json = R"({"amount":123})";
    save.saveObjects.push_back(twin);
    WriteSave(save);

    platform::Log::Clear();
    SessionOptions options;
    ASSERT_NO_FATAL_FAILURE(Boot(options));
    Zone& zone = *level->zones.at(0);
    const int offers = static_cast<int>(zone.nurseZoneSettings.nurseSettings.size());
    EXPECT_EQ(zone.nurseZoneSettings.openedNurses, offers);
    Step(1.0f);
    EXPECT_LE(static_cast<int>(zone.activeNurseBehaviours.size()), offers);
    const auto* speed = UpgradesController::GetUpgradeByType(Velmora::Upgrades::UpgradeType::NurseSpeed);
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(zone._NupgradeSave.SpeedUpgradeLevel, speed->UpgradesCount() - 1);
    EXPECT_EQ(CurrenciesController::Get(Currency::Type::Money), 0);
    for (const char* line :
         {"zone 0 openedNurses 1000 is outside 0..", "zone 0 SpeedUpgradeLevel 2147483647",
          "zone 0 placedCurrencyAmount -50", "currency:0 amount -900 is outside",
          "zone record with id 77 matches no zone", "the save holds 2 entries for key hash"})
        EXPECT_TRUE(Logged(line)) << line;

    // What the level does not know goes back to the file as it came.
    SaveController::ForceSave();
    GlobalSave again = ReadSave();
    const auto written = nlohmann::ordered_json::parse(Entry(again, "level")->json);
    ASSERT_EQ(written["ZoneSaves"].size(), record["ZoneSaves"].size());
    EXPECT_EQ(written["ZoneSaves"].back(), stranger);
    int twins = 0;
    for (const auto& entry : again.saveObjects)
        if (entry.hash == Velmora::StringHash("currency:0")) ++twins;
    EXPECT_EQ(twins, 2);
}

}  // namespace
