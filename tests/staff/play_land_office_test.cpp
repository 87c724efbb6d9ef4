// The shipped level's second zone has an HR desk of its own: its office sells the play-land's workers and
// the play-land's worker levels at the play-land's prices, its workers stock the play-land's racks, and a
// restart brings back every zone's hires and levels apart.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/save/save_controller.h"
#include "economy/base_upgrade.h"
#include "economy/currencies_controller.h"
#include "economy/purchase_area_behaviour.h"
#include "economy/upgrade_type.h"
#include "economy/upgrades_controller.h"
#include "level/level.h"
#include "level/zone.h"
#include "platform/game_object.h"
#include "platform/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "shop/dispenser_building.h"
#include "shop/store_stall_behaviour.h"
#include "staff/nurse_behaviour.h"
#include "staff/secretary_behaviour.h"
#include "staff/secretary_interaction_zone.h"
#include "support/shipped_level_fixture.h"
#include "ui/game_canvas_builder.h"
#include "ui/office_panel.h"
#include "ui/ui_controller.h"
#include "ui/ui_game.h"
#include "ui/ui_rate_us.h"

namespace {

using platform::Vector3;
using Velmora::Upgrades::UpgradeType;

// Serves both as an index into level->zones and as the zone id handed to GetZonePrice. Index 0 is
// the shop.
constexpr int PLAY_LAND = 1;
/// Where the player waits out of everyone's way: the shop's floor, far from the play-land's racks.
const Vector3 SHOP_FLOOR{0.0f, 0.0f, -18.0f};

// The helpers build on each other in a fixed order: OpenPlayLand before the play-land's desk can
// be bought, BuyOnItsPad before StandAtOffice, and StandAtOffice before Press on anything in the
// office panel. They check with ASSERT, which leaves only the helper itself, so tests wrap the
// calls in ASSERT_NO_FATAL_FAILURE to stop as well.
class PlayLandOfficeTest : public testing_support::ShippedLevelFixture {
protected:
    // Looks the zone up in the current level on every call. An id out of range, negative ones
    // included once cast, throws from at() instead of reading past the list.
    Zone& ZoneAt(int id) { return *level->zones.at(static_cast<std::size_t>(id)); }
    // Considers the zone's first desk alone. Null means either an empty list or an entry that is
    // not a SecretaryBehaviour, so callers check it before use.
    SecretaryBehaviour* DeskOf(Zone& zone) {
        return zone.secretaryBehaviours.empty()
                   ? nullptr
                   : dynamic_cast<SecretaryBehaviour*>(zone.secretaryBehaviours[0]);
    }
    // Paths are relative to the game page's safe area, so "WorkerCounter/Count" is enough for a
    // caller.
    static platform::Transform* Hud(const std::string& path) {
        return UIController::Instance()->transform().Find(std::string(GameCanvasBuilder::GAME_PAGE) + "/" +
                                                          GameCanvasBuilder::SAFE_AREA + "/" + path);
    }
    // A missing node or a node without Text gives a marker string holding the path, so a
    // comparison fails with a readable message instead of dereferencing null.
    static std::string HudText(const std::string& path) {
        platform::Transform* node = Hud(path);
        const auto* text = node ? node->gameObject().GetComponent<platform::Text>() : nullptr;
        return text ? text->text : "<none at " + path + ">";
    }
    // Demands that the button is visible through all its parents and interactable before pressing
    // it, so a button on a hidden tab or one that is greyed out fails the test.
    void Press(const std::string& path) {
        platform::Transform* node = Hud(path);
        ASSERT_NE(node, nullptr) << path;
        auto* button = node->gameObject().GetComponent<platform::Button>();
        ASSERT_NE(button, nullptr) << path;
        ASSERT_TRUE(button->gameObject().activeInHierarchy()) << path;
        ASSERT_TRUE(button->interactable) << path;
        button->Press();
        // Lets the game run for a tenth of a second, so callers read the HUD and the zones after
        // the press has taken effect.
        Step(0.1f);
    }
    // Finds the first active upgrade of this type and asks for its price in the given zone at the
    // level LevelFor(nullptr) reports. Gives -1 when no active upgrade has the type.
    static int ZonePrice(UpgradeType type, int zoneId) {
        for (const auto& upgrade : UpgradesController::ActiveUpgrades())
            if (upgrade->UpgradeType() == type)
                return upgrade->GetZonePrice(zoneId, upgrade->LevelFor(nullptr));
        return -1;
    }

    /// Opens the play-land as its pad would and waits for its walkable floor.
    void OpenPlayLand() {
        Zone& zone = ZoneAt(PLAY_LAND);
        // Callers must start from a closed play-land; opening it twice would make the later checks
        // meaningless.
        ASSERT_FALSE(zone.IsOpened());
        zone.OnPurchaseCompleted();
        Step(3.0f);
    }
    /// Buys `desk` the way a player does: money in the wallet, standing on its pad.
    void BuyOnItsPad(SecretaryBehaviour& desk) {
        // The pad is null while the desk's zone is closed and again once the desk is bought, so
        // this works only between those two moments.
        PurchaseAreaBehaviour* pad = desk.GetPurchaseAreaBehaviour();
        ASSERT_NE(pad, nullptr) << desk.objectName << " has no pad";
        ASSERT_TRUE(pad->gameObject().activeInHierarchy());
        ASSERT_FALSE(pad->IsBlocked()) << desk.objectName << "'s pad is locked";
        // Adds the full price on top of whatever the wallet holds, so the purchase can't stall for
        // lack of money.
        CurrenciesController::Add(Currency::Type::Money, desk.PriceAmount());
        MoveTo(pad->transform().position());
        // Waits at most 900 steps of 1/60 s, which is 15 s of game time, and stops as soon as the
        // desk opens.
        for (int i = 0; i < 900 && !desk.IsOpened(); ++i) Step(1.0f / 60.0f);
        ASSERT_TRUE(desk.IsOpened()) << desk.objectName;
    }
    /// Steps onto the desk's office spot, which opens the HUD's office panel for it.
    void StandAtOffice(SecretaryBehaviour& desk) {
        // Walking off first makes the player arrive at the spot anew, even when buying the desk
        // left them close to it.
        MoveTo(SHOP_FLOOR);
        Step(0.5f);
        // The rating page that follows a zone's purchase is closed first, as a player would: the office
        // panel waits its turn behind it.
        if (UIRateUs* rateUs = UIController::GetPage<UIRateUs>(); rateUs && rateUs->IsPageDisplayed()) {
            rateUs->CloseButton();
            Step(1.0f);
        }
        const Vector3 spot = desk.secretaryInteractionZone->transform().position();
        MoveTo(spot);
        // Compares x and z only, so a difference in height doesn't count. Checked before the
        // panel, it tells a spot that was never reached from a panel that failed to open.
        ASSERT_LT(
            std::hypot(player->transform().position().x - spot.x, player->transform().position().z - spot.z),
            1.0f)
            << "the player reaches " << desk.objectName << "'s spot";
        ASSERT_TRUE(Hud(OfficePanel::OBJECT)->gameObject().activeSelf());
    }
};

TEST_F(PlayLandOfficeTest, ThePlayLandsDeskSellsThePlayLandsWorkersAndWorkerLevelsAndHiresIntoItsIdleArea) {
    Zone& shop = ZoneAt(0);
    Zone& playLand = ZoneAt(PLAY_LAND);
    ASSERT_EQ(playLand.secretaryBehaviours.size(), 1u) << "the play-land has one HR desk";
    SecretaryBehaviour* desk = DeskOf(playLand);
    ASSERT_NE(desk, nullptr);
    EXPECT_FALSE(desk->gameObject().activeSelf()) << "a closed zone's desk waits unseen";
    EXPECT_EQ(desk->GetPurchaseAreaBehaviour(), nullptr) << "no pad before its zone opens";
    SecretaryBehaviour* shopDesk = DeskOf(shop);
    ASSERT_NE(shopDesk, nullptr);
    // The shop's desk is bought while the play-land is still closed, so the counter is already up
    // when the second zone opens and the check after that can see whether it gets hidden.
    ASSERT_NO_FATAL_FAILURE(BuyOnItsPad(*shopDesk));
    platform::GameObject* counter = UIController::GamePage()->workerIcon;
    ASSERT_NE(counter, nullptr);
    EXPECT_TRUE(counter->activeSelf()) << "an open office shows the HUD's worker counter";
    ASSERT_NO_FATAL_FAILURE(OpenPlayLand());
    EXPECT_TRUE(counter->activeSelf()) << "the play-land's desk behind its pad leaves the shop's counter up";
    ASSERT_NO_FATAL_FAILURE(BuyOnItsPad(*desk));

    ASSERT_NO_FATAL_FAILURE(StandAtOffice(*desk));
    EXPECT_EQ(HudText("WorkerCounter/Count"), "0 / 3");
    // The zone's own offers, which are not the shop's.
    const int hirePrice = playLand.nurseZoneSettings.nurseSettings.at(0).price;
    // With equal prices in both zones the HUD checks below could not tell whose offers are shown.
    // The same goes for the strength price, where this also rules out -1 on both sides.
    ASSERT_NE(hirePrice, shop.nurseZoneSettings.nurseSettings.at(0).price);
    const int strengthPrice = ZonePrice(UpgradeType::NurseStrength, PLAY_LAND);
    ASSERT_NE(strengthPrice, ZonePrice(UpgradeType::NurseStrength, 0));
    EXPECT_EQ(HudText("OfficePanel/Manager/NurseStrength/BuyButton/Price"), std::to_string(strengthPrice));
    EXPECT_EQ(HudText("OfficePanel/Manager/NurseSpeed/BuyButton/Price"),
              std::to_string(ZonePrice(UpgradeType::NurseSpeed, PLAY_LAND)));
    EXPECT_EQ(HudText("OfficePanel/Manager/PlayerStrength/BuyButton/Price"),
              std::to_string(ZonePrice(UpgradeType::PlayerStrength, PLAY_LAND)));

    // A worker level bought here is the play-land's alone.
    CurrenciesController::Add(Currency::Type::Money, strengthPrice);
    ASSERT_NO_FATAL_FAILURE(Press("OfficePanel/Manager/NurseStrength/BuyButton"));
    // The saved level counts from 0 and the HUD from 1: one purchase takes the field from 0 to 1
    // and the label reads "LVL 2".
    EXPECT_EQ(playLand._NupgradeSave.StrengthUpgradeLevel, 1);
    EXPECT_EQ(shop._NupgradeSave.StrengthUpgradeLevel, 0);
    EXPECT_EQ(HudText("OfficePanel/Manager/NurseStrength/Level"), "LVL 2");

    // The hire button sits under the other tab, and Press refuses a button that is not active in
    // the hierarchy, so the tab has to be switched first.
    ASSERT_NO_FATAL_FAILURE(Press("OfficePanel/Tabs/HireTab"));
    EXPECT_EQ(HudText("OfficePanel/Staff/Hire/BuyButton/Price"), std::to_string(hirePrice));
    CurrenciesController::Add(Currency::Type::Money, hirePrice);
    // Read after the money is added, so the difference is exactly the hire price whatever else the
    // wallet held.
    const int before = CurrenciesController::Get(Currency::Type::Money);
    ASSERT_NO_FATAL_FAILURE(Press("OfficePanel/Staff/Hire/BuyButton"));
    EXPECT_EQ(CurrenciesController::Get(Currency::Type::Money), before - hirePrice);
    EXPECT_EQ(playLand.nurseZoneSettings.openedNurses, 1);
    EXPECT_EQ(shop.nurseZoneSettings.openedNurses, 0);
    ASSERT_EQ(playLand.activeNurseBehaviours.size(), 1u);
    EXPECT_TRUE(shop.activeNurseBehaviours.empty());
    auto* worker = playLand.activeNurseBehaviours[0]->GetComponent<NurseBehaviour>();
    ASSERT_NE(worker, nullptr);
    EXPECT_EQ(worker->GetZone(), &playLand);
    EXPECT_EQ(worker->MAX_ITEMS_AMOUNT, playLand.NurseStrength()) << "the play-land's strength, raised above";
    EXPECT_GT(playLand.NurseStrength(), shop.NurseStrength());
    const Vector3 at = worker->transform().position();
    const Vector3 idle = playLand.nurseIdlePoint->position();
    // The idle zone is measured from its centre point to each side, and its y runs along the
    // world's z. The extra 0.5 leaves room for steps taken since the spawn, as Press has already
    // run the game for a moment.
    EXPECT_LE(std::abs(at.x - idle.x), playLand.nurseIdleZone.x + 0.5f)
        << "spawned in the play-land's idle area";
    EXPECT_LE(std::abs(at.z - idle.z), playLand.nurseIdleZone.y + 0.5f)
        << "spawned in the play-land's idle area";
    EXPECT_EQ(HudText("OfficePanel/Staff/Hire/BuyButton/Price"),
              std::to_string(playLand.nurseZoneSettings.nurseSettings.at(1).price));
    EXPECT_EQ(HudText("WorkerCounter/Count"), "1 / 3");

    // The shop's office still offers the shop's first worker, and the counter follows the office shown.
    ASSERT_NO_FATAL_FAILURE(StandAtOffice(*shopDesk));
    ASSERT_NO_FATAL_FAILURE(Press("OfficePanel/Tabs/HireTab"));
    EXPECT_EQ(HudText("OfficePanel/Staff/Hire/BuyButton/Price"),
              std::to_string(shop.nurseZoneSettings.nurseSettings.at(0).price));
    // The play-land's hire must not show here: the counter goes from "1 / 3" back to "0 / 3"
    // because the shop has hired nobody.
    EXPECT_EQ(HudText("WorkerCounter/Count"), "0 / 3");
}

TEST_F(PlayLandOfficeTest, APlayLandWorkerStocksAPlayLandRackFromThePlayLandsDispenser) {
    Zone& playLand = ZoneAt(PLAY_LAND);
    ASSERT_NO_FATAL_FAILURE(OpenPlayLand());
    ASSERT_FALSE(playLand.storeStallBehaviours.empty());
    auto* rack = dynamic_cast<StoreStallBehaviour*>(playLand.storeStallBehaviours.front());
    ASSERT_NE(rack, nullptr);
    // Opens the rack directly, without its pad or any money, since only the stocking is under
    // test.
    rack->OnPurchaseCompleted();
    Step(2.0f);
    ASSERT_TRUE(rack->IsRackOpened());
    ASSERT_NE(rack->dispenser, nullptr);
    // The rack's dispenser must be in the play-land's own list; otherwise fetching from it would
    // prove nothing about the zone.
    ASSERT_TRUE(std::find(playLand.dispensers.begin(), playLand.dispensers.end(), rack->dispenser) !=
                playLand.dispensers.end());
    // The player keeps to the shop, which has no worker: whoever stocks the rack is the play-land's.
    MoveTo(SHOP_FLOOR);
    ASSERT_TRUE(ZoneAt(0).activeNurseBehaviours.empty());
    playLand.UnlockNurse();
    ASSERT_EQ(playLand.activeNurseBehaviours.size(), 1u);
    auto* worker = playLand.activeNurseBehaviours[0]->GetComponent<NurseBehaviour>();
    ASSERT_NE(worker, nullptr);

    bool fetchedHere = false, stocked = false;
    // Allows up to 120 s of game time but ends with the first step that finds a toy on the rack.
    for (float t = 0.0f; t < 120.0f && !stocked; t += 1.0f / 60.0f) {
        Step(1.0f / 60.0f);
        // Sampled at every step and kept once true, because the worker's targets may have changed
        // by the time the toy is on the rack. Both targets have to match in the same step.
        fetchedHere =
            fetchedHere || (worker->targetDispenser == rack->dispenser && worker->targetStoreStall == rack);
        stocked = rack->itemCount > 0;
    }
    EXPECT_TRUE(fetchedHere) << "the worker fetched for the rack from its dispenser";
    EXPECT_TRUE(stocked) << "the worker put toys on the play-land's rack";
}

TEST_F(PlayLandOfficeTest, ARestartBringsBackEachZonesDeskHiresAndWorkerLevelsApart) {
    ASSERT_NO_FATAL_FAILURE(OpenPlayLand());
    SecretaryBehaviour* desk = DeskOf(ZoneAt(PLAY_LAND));
    ASSERT_NE(desk, nullptr);
    ASSERT_NO_FATAL_FAILURE(BuyOnItsPad(*desk));
    // The two zones get different numbers on purpose: 2 hires against 1, speed level 2 against 0
    // and strength level 0 against 1. Values that were swapped or shared between zones would fail
    // the checks after the restart.
    ZoneAt(PLAY_LAND).UnlockNurse();
    ZoneAt(PLAY_LAND).UnlockNurse();
    ZoneAt(0).UnlockNurse();
    ZoneAt(PLAY_LAND)._NupgradeSave.SpeedUpgradeLevel = 2;
    ZoneAt(0)._NupgradeSave.StrengthUpgradeLevel = 1;
    MoveTo(SHOP_FLOOR);
    // The levels above were written straight into the fields, so the save is asked for explicitly
    // before it is forced.
    Velmora::SaveController::MarkAsSaveIsRequired();
    Velmora::SaveController::ForceSave();

    SessionOptions options;
    options.skipTutorial = true;
    // Boot replaces the running game, so zones and desks fetched earlier must not be used
    // afterwards; everything below is looked up again.
    ASSERT_NO_FATAL_FAILURE(Boot(options));
    Step(2.0f);
    Zone& shop = ZoneAt(0);
    Zone& playLand = ZoneAt(PLAY_LAND);
    ASSERT_TRUE(playLand.IsOpened());
    desk = DeskOf(playLand);
    ASSERT_NE(desk, nullptr);
    EXPECT_TRUE(desk->IsOpened());
    EXPECT_TRUE(desk->gameObject().activeSelf());
    EXPECT_EQ(desk->GetPurchaseAreaBehaviour(), nullptr) << "a bought desk offers no pad again";
    EXPECT_EQ(playLand.nurseZoneSettings.openedNurses, 2);
    // The saved count alone is not enough: the workers themselves must have been spawned again, as
    // many as were hired.
    EXPECT_EQ(playLand.activeNurseBehaviours.size(), 2u);
    EXPECT_EQ(shop.nurseZoneSettings.openedNurses, 1);
    EXPECT_EQ(shop.activeNurseBehaviours.size(), 1u);
    EXPECT_EQ(playLand._NupgradeSave.SpeedUpgradeLevel, 2);
    EXPECT_EQ(playLand._NupgradeSave.StrengthUpgradeLevel, 0);
    EXPECT_EQ(shop._NupgradeSave.SpeedUpgradeLevel, 0);
    EXPECT_EQ(shop._NupgradeSave.StrengthUpgradeLevel, 1);
    // Checks that the loaded level also reaches the speed derived from it, beyond the stored
    // number.
    EXPECT_GT(playLand.NurseMovementSpeed(), shop.NurseMovementSpeed());
    // The shop's desk is still behind its pad; the play-land's open desk keeps the HUD's counter up.
    EXPECT_FALSE(DeskOf(shop)->IsOpened());
    // Looked up anew after the restart, and asserted so that a missing page or icon ends the test
    // before it is dereferenced.
    ASSERT_NE(UIController::GamePage(), nullptr);
    ASSERT_NE(UIController::GamePage()->workerIcon, nullptr);
    EXPECT_TRUE(UIController::GamePage()->workerIcon->activeSelf());
}

}  // namespace
