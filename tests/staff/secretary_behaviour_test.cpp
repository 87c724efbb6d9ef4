// The HR desk on a two-zone test level with the real HUD and the shipped upgrades: its spot opens the
// office panel bound to the desk's zone, the boxes sell levels at that zone's prices, and the desk's
// record goes through the zone's save.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "economy/base_upgrade.h"
#include "economy/currencies_helper.h"
#include "economy/custom_upgrade.h"
#include "economy/upgrade_btn_script.h"
#include "level/level_fixture.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "staff/secretary_behaviour.h"
#include "staff/secretary_interaction_zone.h"
#include "tutorial/tutorial_controller.h"
#include "ui/game_canvas_builder.h"
#include "ui/office_panel.h"
#include "ui/ui_controller.h"
#include "ui/ui_game.h"

namespace {

using Velmora::Upgrades::BaseUpgrade;
using Velmora::Upgrades::UpgradeType;
using Staff = UpgradeBox::Staff_Properties;

// Reads the whole file into a string. A file that can't be opened gives an empty string rather
// than an error, which SetUp's assertion then catches.
std::string ShippedUpgrades() {
    std::ifstream file(std::string(TOYSHOP_DEFAULT_ASSETS) + "/upgrades.json");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Each test prepares `restore` if it wants sold desks, boots the level, then moves the player on
// and off a desk's spot and reads the result from the panel, the wallet and the zones.
class OfficeTest : public level_testing::LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        upgradesJson = ShippedUpgrades();
        ASSERT_FALSE(upgradesJson.empty());
        // Only stored here, so no desk exists until a level is built. A built level must have at
        // least two zones.
        decorateLevel = [this](Level& built) {
            for (int z = 0; z < 2; ++z) AddDesk(*built.zones[static_cast<std::size_t>(z)], z);
        };
    }
    // The tutorial is put to Done first, so its stages don't hold anything back in these tests.
    // `restore` replaces the recorded zones only when a test filled it; with it empty, as in the
    // restart test, the record keeps what it already holds.
    void BeforeInitialise() override {
        TutorialController::EnableTutorial(TutorialStage::Done);
        UIController& ui = GameCanvasBuilder::Build();
        ui.Initialise();
        ui.InitialisePages();
        if (!restore.empty()) Record().ZoneSaves = restore;
    }

    /// A desk in front of the zone's tables, its spot where its pad lies.
    void AddDesk(Zone& zone, int index) {
        // The scope stays open to the end of the function, so the desk, its spot and all their
        // fields are set up within one build.
        platform::Engine::BuildScope scope(engine());
        platform::GameObject& object =
            engine().CreateGameObject("HR Desk " + std::to_string(index), &zone.transform());
        // The desks stand ZONE_SPACING apart along x: zone 0's at 12, zone 1's at ZONE_SPACING +
        // 12.
        object.transform().SetPosition({static_cast<float>(index) * ZONE_SPACING + 12.0f, 0.0f, -5.0f});
        platform::GameObject& model = engine().CreateGameObject("Graphics", &object.transform());
        platform::GameObject& spotObject = engine().CreateGameObject("OfficeSpot", &object.transform());
        spotObject.transform().SetLocalPosition(SPOT_OFFSET);
        auto& trigger = spotObject.AddComponent<platform::BoxCollider>();
        trigger.isTrigger = true;
        trigger.size = {3.6f, 3.0f, 3.6f};
        // Half the height of 3, so the box reaches from the ground of the spot to 3 units above it
        // instead of sinking half into the floor.
        trigger.center = {0.0f, 1.5f, 0.0f};
        auto& spot = spotObject.AddComponent<SecretaryInteractionZone>();
        spot.fillTransform = &engine().CreateGameObject("Fill", &spotObject.transform()).transform();
        spot.lockObject = &engine().CreateGameObject("Lock", &spotObject.transform());
        spot.upgradeText = &engine().CreateGameObject("UpgradeText", &spotObject.transform());
        auto& desk = object.AddComponent<SecretaryBehaviour>();
        desk.graphicsObject = &model;
        desk.priceAmount = DESK_PRICE;
        desk.objectName = object.name();
        // The same offset as the spot's, so a player who has just paid on the pad is already
        // standing on the spot when the desk opens. The restart test depends on this.
        desk.purchaseZonePosition = SPOT_OFFSET;
        desk.secretaryInteractionZone = &spot;
        desk.Upgradetype = Staff::Upgrade;
        zone.secretaryBehaviours.push_back(&desk);
    }

    // The zone's list is typed more broadly than the desk, hence the cast. `at(0)` throws when the
    // zone has no desk, so this works only once AddDesk has run for that zone.
    SecretaryBehaviour& Desk(int zone) {
        return *dynamic_cast<SecretaryBehaviour*>(ZoneAt(zone).secretaryBehaviours.at(0));
    }
    SecretaryInteractionZone& Spot(int zone) { return *Desk(zone).secretaryInteractionZone; }
    // Sets the position outright instead of walking, then runs three frames so the trigger can
    // notice the player and the panel can open.
    void StandOn(int zone) {
        player->transform().SetPosition(Spot(zone).transform().position());
        Frames(3);
    }
    // Moves the player far from both desks and waits slightly longer than the panel's animation,
    // so a test can check right afterwards that the panel is hidden.
    void StepOff() {
        player->transform().SetPosition({0.0f, 0.0f, -25.0f});
        Step(OfficePanel::ANIMATION_TIME + 0.1f);
    }
    static OfficePanel& Panel() { return *UIController::GamePage()->_upgradePanel; }
    /// The box of `type`, found by the names a bot looks for.
    static platform::Transform& Box(UpgradeType type) {
        platform::Transform* box = Panel().transform().Find(std::string(OfficePanel::MANAGER) + "/" +
                                                            Velmora::Upgrades::UpgradeTypeName(type));
        EXPECT_NE(box, nullptr) << Velmora::Upgrades::UpgradeTypeName(type);
        return *box;
    }
    static platform::Button& BuyButton(UpgradeType type) {
        return *Box(type).Find(OfficePanel::BUY_BUTTON)->gameObject().GetComponent<platform::Button>();
    }
    // A part may hang directly on the box or on its buy button, so both places are tried in that
    // order. A part found in neither gives "<missing>", which makes a comparison fail with
    // readable text instead of crashing on a null node.
    static std::string Label(UpgradeType type, const char* part) {
        platform::Transform* node = Box(type).Find(part);
        if (!node) node = Box(type).Find(std::string(OfficePanel::BUY_BUTTON) + "/" + part);
        return node ? node->gameObject().GetComponent<platform::Text>()->text : "<missing>";
    }
    static int Money() { return CurrenciesController::Get(Currency::Type::Money); }
    /// Both zones open with their desks bought.
    void RestoreOpenDesks() {
        // Only fills `restore`, which BeforeInitialise copies into the record, so this has to be
        // called before BootLevel.
        for (int z = 0; z < 2; ++z) {
            ZoneSave save;
            save.id = z;
            save.isOpened = true;
            // One default entry for each table price of the zone, so the tables stay unsold and
            // only the desk's record below says opened.
            save.tableBehave.resize(shape.tablePrices[static_cast<std::size_t>(z)].size());
            TableSaveData desk;
            desk.isOpened = true;
            desk.isUnlocked = true;
            save.secretaryBehvaior = {desk};
            restore.push_back(save);
        }
    }

    static constexpr platform::Vector3 SPOT_OFFSET{0.0f, 0.0f, -4.0f};
    static constexpr int DESK_PRICE = 50;
    std::vector<ZoneSave> restore;
};

TEST_F(OfficeTest, TheSpotOpensTheDesksHalfOfThePanelBoundToItsZoneAndSteppingOffClosesIt) {
    RestoreOpenDesks();
    BootLevel();
    // AddDesk makes both desks of the Upgrade kind. Changing desk 0 after the boot is enough
    // because the half to show is chosen when the panel opens, and so one level covers both
    // halves.
    Desk(0).Upgradetype = Staff::Hire;
    ASSERT_EQ(UpgradesController::ActiveUpgrades().size(), 5u);
    EXPECT_FALSE(Panel().gameObject().activeSelf());

    StandOn(1);
    ASSERT_TRUE(Panel().IsOpened());
    EXPECT_TRUE(Panel().managerUpgrade->activeSelf());
    EXPECT_FALSE(Panel().staffUpgrade->activeSelf());
    // GetZonePrice takes the zone and then the level already reached, so (1, 0) is zone 1's price
    // for the first purchase. The check that zone 0's price differs matters: with equal lists, a
    // panel bound to the wrong zone would pass unnoticed.
    for (const auto& upgrade : UpgradesController::ActiveUpgrades()) {
        const UpgradeType type = upgrade->UpgradeType();
        SCOPED_TRACE(Velmora::Upgrades::UpgradeTypeName(type));
        EXPECT_EQ(Label(type, OfficePanel::PRICE), CurrenciesHelper::Format(upgrade->GetZonePrice(1, 0)));
        EXPECT_NE(upgrade->GetZonePrice(1, 0), upgrade->GetZonePrice(0, 0)) << "the zones' lists differ";
        // The label counts from one while UpgradeLevel counts from zero, so level 0 reads "LVL 1".
        EXPECT_EQ(Label(type, OfficePanel::LEVEL), "LVL 1");
        EXPECT_EQ(Label(type, OfficePanel::TITLE), upgrade->Title());
        EXPECT_EQ(Box(type).Find(OfficePanel::ICON)->gameObject().GetComponent<platform::Image>()->sprite,
                  upgrade->Icon());
    }
    // A fixed number beside the computed ones above, so the test also notices when the shipped
    // price itself changes. The buying test is built around this 400.
    EXPECT_EQ(Label(UpgradeType::PlayerStrength, OfficePanel::PRICE), "400");

    StepOff();
    EXPECT_FALSE(Panel().gameObject().activeSelf()) << "the panel pops out and hides";
    EXPECT_EQ(Spot(1).fillTransform->localScale(), platform::Vector3(0.0f)) << "the ring is emptied";

    // Zone 0's desk shows the hiring half, bound to zone 0's worker offers.
    StandOn(0);
    ASSERT_TRUE(Panel().IsOpened());
    EXPECT_TRUE(Panel().staffUpgrade->activeSelf());
    EXPECT_FALSE(Panel().managerUpgrade->activeSelf());
    // The hiring half keeps its own zone pointer, so it is checked apart from the upgrade boxes.
    // This test adds no money, which is why the offer at 100 can't be bought.
    CustomUpgrade& hiring = *UIController::GamePage()->_Cupgrade;
    EXPECT_EQ(hiring.zone, &ZoneAt(0));
    EXPECT_EQ(hiring._hiringBox.price->text, "100");
    EXPECT_FALSE(hiring._hiringBox._moneyBuyBtn->interactable);
    StepOff();
    EXPECT_FALSE(Panel().gameObject().activeSelf());
}

TEST_F(OfficeTest, BuyingALevelChargesTheZonesPriceOnlyWithEnoughMoneyAndRedrawsEveryBox) {
    RestoreOpenDesks();
    BootLevel();
    BaseUpgrade& strength = *UpgradesController::GetUpgradeByType(UpgradeType::PlayerStrength);
    // One short of the 400 that strength costs in zone 1, to test the edge of what is affordable.
    CurrenciesController::Add(Currency::Type::Money, 399);
    StandOn(1);
    ASSERT_TRUE(Panel().IsOpened());

    EXPECT_FALSE(BuyButton(UpgradeType::PlayerStrength).interactable);
    // Pressing a button that isn't interactable must do nothing: the level stays 0 and the 399
    // stay in the wallet.
    BuyButton(UpgradeType::PlayerStrength).Press();
    EXPECT_EQ(strength.UpgradeLevel(), 0);
    EXPECT_EQ(Money(), 399);
    EXPECT_TRUE(BuyButton(UpgradeType::PlayerMovementSpeed).interactable) << "speed costs 320 in zone 1";

    // No frame runs between this and the next check, so the open panel must redraw its buttons as
    // part of the wallet's change. 399 + 1 is exactly the price, which shows that an equal amount
    // is enough.
    CurrenciesController::Add(Currency::Type::Money, 1);
    ASSERT_TRUE(BuyButton(UpgradeType::PlayerStrength).interactable) << "the panel follows the wallet";
    BuyButton(UpgradeType::PlayerStrength).Press();
    EXPECT_EQ(strength.UpgradeLevel(), 1);
    EXPECT_EQ(Money(), 0) << "zone 1's price of the first level";
    EXPECT_EQ(Label(UpgradeType::PlayerStrength, OfficePanel::LEVEL), "LVL 2");
    // One level is now bought, so the box must offer the second entry of zone 1's list.
    EXPECT_EQ(Label(UpgradeType::PlayerStrength, OfficePanel::PRICE),
              CurrenciesHelper::Format(strength.GetZonePrice(1, 1)));
    EXPECT_FALSE(BuyButton(UpgradeType::PlayerMovementSpeed).interactable)
        << "the other boxes see the wallet too";

    // A worker upgrade bought at zone 1's desk raises zone 1's level only.
    StepOff();
    // Exactly zone 1's price for the first nurse speed level, since the purchase below leaves the
    // wallet at 0.
    CurrenciesController::Add(Currency::Type::Money, 480);
    StandOn(1);
    BuyButton(UpgradeType::NurseSpeed).Press();
    EXPECT_EQ(Money(), 0);
    // Worker levels are kept in each zone's own save, unlike the player's strength, which is read
    // from the upgrade itself. Checking both zones shows that the purchase went to the zone the
    // panel was bound to.
    EXPECT_EQ(ZoneAt(1)._NupgradeSave.SpeedUpgradeLevel, 1);
    EXPECT_EQ(ZoneAt(0)._NupgradeSave.SpeedUpgradeLevel, 0);
}

TEST_F(OfficeTest, ABlockedSpotIgnoresThePlayerAndSteppingOffFreesIt) {
    RestoreOpenDesks();
    BootLevel();
    // Blocking swaps the spot's signs: the lock appears and the upgrade text goes away.
    Spot(1).SetBlockState(true);
    EXPECT_TRUE(Spot(1).lockObject->activeSelf());
    EXPECT_FALSE(Spot(1).upgradeText->activeSelf());

    StandOn(1);
    // Half a second more on the spot, so a panel that merely opened late would be caught as well.
    Step(0.5f);
    EXPECT_FALSE(Panel().gameObject().activeSelf());
    // Leaving the spot is what clears the block, so the player has to step off and come back
    // before the panel opens.
    StepOff();
    EXPECT_FALSE(Spot(1).IsBlocked());
    EXPECT_FALSE(Spot(1).lockObject->activeSelf());
    EXPECT_TRUE(Spot(1).upgradeText->activeSelf());
    StandOn(1);
    EXPECT_TRUE(Panel().IsOpened());
}

TEST_F(OfficeTest, ADeskBoughtOnItsPadOpensThePanelAndStaysBoughtAcrossARestart) {
    BootLevel();
    ASSERT_TRUE(ZoneAt(0).isOpened) << "a finished tutorial opens the first zone";
    SecretaryBehaviour& desk = Desk(0);
    EXPECT_FALSE(desk.gameObject().activeSelf()) << "an unsold desk is hidden behind its pad";
    PurchaseAreaBehaviour* pad = desk.GetPurchaseAreaBehaviour();
    ASSERT_NE(pad, nullptr);
    EXPECT_FALSE(pad->IsBlocked());

    // 57 in all: the desk takes 50 and 7 stay, the amount looked for again after the restart.
    CurrenciesController::Add(Currency::Type::Money, DESK_PRICE + 7);
    player->transform().SetPosition(pad->transform().position());
    // Payment runs over many frames, so this ticks until the desk opens and gives up after 600
    // frames rather than hanging.
    for (int i = 0; i < 600 && !desk.IsOpened(); ++i) Frames(1);
    ASSERT_TRUE(desk.IsOpened());
    // The player isn't moved here. The panel opens because the spot lies under the place where the
    // payment was made.
    Frames(3);
    EXPECT_TRUE(Panel().IsOpened()) << "the spot lies where the pad lay";
    StepOff();
    Settle();

    RestartGame();
    // Looked up again, because the earlier reference belongs to the level from before the restart.
    SecretaryBehaviour& restored = Desk(0);
    EXPECT_TRUE(restored.IsOpened());
    EXPECT_TRUE(restored.gameObject().activeSelf());
    EXPECT_EQ(restored.GetPurchaseAreaBehaviour(), nullptr);
    EXPECT_FALSE(Desk(1).IsOpened()) << "the closed zone's desk stays unsold";
    EXPECT_EQ(CurrenciesController::Get(Currency::Type::Money), 7);
    // Checks the record as well as the live desk, so the state is known to sit in zone 0's save.
    const LevelSave& record = Record();
    ASSERT_GE(record.ZoneSaves.size(), 1u);
    ASSERT_EQ(record.ZoneSaves[0].secretaryBehvaior.size(), 1u);
    EXPECT_TRUE(record.ZoneSaves[0].secretaryBehvaior[0].isOpened);
    StandOn(0);
    EXPECT_TRUE(Panel().IsOpened());
}

}  // namespace
