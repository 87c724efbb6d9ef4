/*
 * Builds the office's hiring and upgrade boxes by hand, presses their buttons and compares the
 * wallet, labels, fill bars and visible parts after each purchase. The fixture supplies a canvas
 * that holds the widgets and a zone that supplies the prices. A box is filled in before its
 * script's Initialize, because the script works on the widgets the box points to. Wallet changes
 * made outside the box are followed by a Redraw before the new look is checked.
 */
#include <gtest/gtest.h>

#include "economy/character_strength_upgrade.h"
#include "economy/custom_upgrade.h"
#include "economy/profit_up_upgrade.h"
#include "economy/upgrade_btn_script.h"
#include "economy/upgrades_controller.h"
#include "economy_fixture.h"
#include "level/zone.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"

namespace {

using namespace Velmora::Upgrades;
using platform::GameObject;
using Type = Currency::Type;

class OfficePanelTest : public economy_testing::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        canvas = &platform::UIFactory::CreateCanvas("Office");
        zone = &engine().CreateGameObject("Zone").AddComponent<Zone>();
        // The id picks this zone's row in an upgrade's zoneUpgradePrices, counted from 0, so 2
        // means the third row.
        zone->id = 2;
    }
    // The box holds plain pointers to widgets created under the canvas, so it can be returned and
    // assigned by value while the widgets stay where they are.
    UpgradeBox Box(UpgradeBox::Staff_Properties type) {
        UpgradeBox box;
        box.type = type;
        platform::Transform& parent = canvas->transform();
        box.upgradefill = &platform::UIFactory::CreateImage("Fill", parent);
        box.upgradefill->type = platform::Image::Type::Filled;
        box.upgradeIcon = &platform::UIFactory::CreateImage("Icon", parent, "icon_box");
        box.price = &platform::UIFactory::CreateText("Price", parent, "");
        box.skipIts = &platform::UIFactory::CreateButton("SkipIt", parent, "", "");
        box._videoBtn = &platform::UIFactory::CreateButton("Video", parent, "", "");
        box._moneyBuyBtn = &platform::UIFactory::CreateButton("Money", parent, "", "");
        box.Max = &platform::UIFactory::CreateImage("Max", parent);
        return box;
    }
    // Reads the object's own active flag, which says nothing about whether a parent is hidden.
    static bool Shown(const platform::Component* part) { return part->gameObject().activeSelf(); }
    static int Money() { return CurrenciesController::Get(Type::Money); }

    GameObject* canvas = nullptr;
    Zone* zone = nullptr;
};

TEST_F(OfficePanelTest, EachHireChargesThatWorkersOwnPriceAndShowsTheNext) {
    zone->nurseZoneSettings.nurseSettings = {{100}, {150}, {225}};
    auto& hiring = engine().CreateGameObject("Hire").AddComponent<CustomUpgrade>();
    hiring._hiringBox = Box(UpgradeBox::Staff_Properties::Hire);
    CurrenciesController::Add(Type::Money, 1000, true);
    // The settings passed in are the last worker's, priced 225, yet the label must read 100: the
    // price follows the zone's list and the number of nurses opened so far.
    hiring.Initialize(3, &zone->nurseZoneSettings.nurseSettings.back(), zone);
    EXPECT_EQ(hiring._hiringBox.price->text, "100");

    // Wallet and label after each press: 1000 - 100 = 900, then 900 - 150 = 750, then 750 - 225 =
    // 525. There is no fourth worker to price, so the last label stays at 225.
    const std::vector<std::pair<int, std::string>> afterEachHire = {{900, "150"}, {750, "225"}, {525, "225"}};
    for (const auto& [money, label] : afterEachHire) {
        hiring._hiringBox._moneyBuyBtn->Press();
        EXPECT_EQ(Money(), money);
        EXPECT_EQ(hiring._hiringBox.price->text, label);
    }
    EXPECT_EQ(zone->nurseZoneSettings.openedNurses, 3);
    EXPECT_TRUE(Shown(hiring._hiringBox.Max));
    EXPECT_FALSE(Shown(hiring._hiringBox._moneyBuyBtn));
    // The bar moves by a fifth per hire, so three hires give 0.6 even though the zone has no more
    // workers to offer.
    EXPECT_FLOAT_EQ(hiring._hiringBox.upgradefill->fillAmount(), 0.6f);
    EXPECT_EQ(platform::AudioController::PlayCount("moneySpendSound"), 3);
}

TEST_F(OfficePanelTest, AnUpgradeBoxPricesTheNextLevelFromItsZonesListAndFillsByFifths) {
    auto profit = std::make_shared<ProfitUpUpgrade>();
    profit->title = "Profit";
    profit->upgrades.resize(4);
    profit->upgrades[1].price = 1;  // the stage's own price is not what the office asks
    // Rows are zones and columns are the level being bought. Zone 2 asks 500 for level 1, 900 for
    // level 2 and 1500 for level 3.
    profit->zoneUpgradePrices = {{{0, 10, 20, 30}}, {{0, 11, 21, 31}}, {{0, 500, 900, 1500}}};
    auto single = std::make_shared<CharacterStrengthUpgrade>();
    // With a single stage, level 0 is already the last one, so this upgrade starts out maxed.
    single->upgrades.resize(1);
    auto database = std::make_shared<UpgradesDatabase>();
    database->upgrades = {profit, single};
    auto& registry = engine().CreateGameObject("Upgrades").AddComponent<UpgradesController>();
    registry.upgradesDatabase = database;
    registry.Initialise();

    auto& button = engine().CreateGameObject("ProfitBox").AddComponent<UpgradeBtnScript>();
    button._upgradeBox = Box(UpgradeBox::Staff_Properties::Upgrade);
    // One short of the 500 asked, which puts the test right at the edge of being able to pay.
    CurrenciesController::Add(Type::Money, 499, true);
    button.Initialize(profit.get(), zone, 0);
    EXPECT_EQ(button._upgradeBox.price->text, "500");
    EXPECT_FALSE(button._upgradeBox._moneyBuyBtn->interactable);
    EXPECT_TRUE(Shown(button._upgradeBox._videoBtn)) << "no skip-it held: the video pays";
    EXPECT_FALSE(Shown(button._upgradeBox.skipIts));
    button._upgradeBox._moneyBuyBtn->interactable =
        true;  // a press that slips through still checks the wallet
    button._upgradeBox._moneyBuyBtn->Press();
    EXPECT_EQ(profit->UpgradeLevel(), 0);
    EXPECT_EQ(platform::AudioController::PlayCount("buttonSound"), 0);

    // 499 + 901 = 1400, so buying level 1 for 500 leaves 900.
    CurrenciesController::Add(Type::Money, 901, true);
    CurrenciesController::Add(Type::SkipIt, 1, true);
    button.Redraw();  // the office redraws its boxes when the wallet changes
    EXPECT_TRUE(Shown(button._upgradeBox.skipIts));
    EXPECT_FALSE(Shown(button._upgradeBox._videoBtn));
    button._upgradeBox._moneyBuyBtn->Press();
    EXPECT_EQ(Money(), 900);
    EXPECT_EQ(button._upgradeBox.price->text, "900");
    // The skip-it pays for level 2 in place of money: the wallet keeps its 900, the label moves on
    // to 1500 as "1.5G", and two levels fill 2/5 of the bar.
    button._upgradeBox.skipIts->Press();
    EXPECT_EQ(profit->UpgradeLevel(), 2);
    EXPECT_EQ(CurrenciesController::Get(Type::SkipIt), 0);
    EXPECT_EQ(Money(), 900);
    EXPECT_EQ(button._upgradeBox.price->text, "1.5G");
    EXPECT_FLOAT_EQ(button._upgradeBox.upgradefill->fillAmount(), 0.4f);

    auto& maxed = engine().CreateGameObject("StrengthBox").AddComponent<UpgradeBtnScript>();
    maxed._upgradeBox = Box(UpgradeBox::Staff_Properties::Upgrade);
    maxed.Initialize(single.get(), zone, 1);
    EXPECT_TRUE(Shown(maxed._upgradeBox.Max));
    EXPECT_FALSE(Shown(maxed._upgradeBox.price));
    EXPECT_FALSE(maxed._upgradeBox._moneyBuyBtn->interactable);
    // Calls the ad purchase directly, without a button, to show that a maxed upgrade keeps its
    // level on this route too.
    maxed.UpgradePurchaseAdButton();
    EXPECT_EQ(single->UpgradeLevel(), 0);
}

}  // namespace
