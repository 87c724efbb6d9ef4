// The real game booted into the first level: the HR desk bought on its pad opens the office panel
// when the player stands on its spot, and a level bought there reaches the player.

#include <gtest/gtest.h>

#include <string>

#include "content/game_session.h"
#include "economy/currencies_controller.h"
#include "economy/purchase_area_behaviour.h"
#include "level/level.h"
#include "level/level_controller.h"
#include "level/nav_mesh_controller.h"
#include "level/zone.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "player/player_behavior.h"
#include "staff/secretary_behaviour.h"
#include "staff/secretary_interaction_zone.h"
#include "support/shipped_level_fixture.h"
#include "ui/game_canvas_builder.h"
#include "ui/office_panel.h"
#include "ui/ui_controller.h"

namespace {

using platform::Vector3;

class HrOfficeLevelTest : public testing_support::ShippedLevelFixture {
protected:
    void SetUp() override {
        ShippedLevelFixture::SetUp();
        // An ASSERT_ that fails in the base SetUp returns only from that function, so without this
        // check the setup would go on with a half-built level.
        if (HasFatalFailure()) return;
        ASSERT_NE(player, nullptr);
    }
    /// A node of the HUD by the path a bot uses.
    static platform::Transform* Hud(const std::string& path) {
        // The given path is relative to the safe area of the game page, with child names parted by
        // slashes.
        return UIController::Instance()->transform().Find(std::string(GameCanvasBuilder::GAME_PAGE) + "/" +
                                                          GameCanvasBuilder::SAFE_AREA + "/" + path);
    }
};

TEST_F(HrOfficeLevelTest, TheBoughtHrDeskOpensTheUpgradesPanelOnItsSpotAndALevelBoughtThereReachesThePlayer) {
    Zone& zone = *LevelController::CurrentLevel()->zones.at(0);
    ASSERT_EQ(zone.secretaryBehaviours.size(), 1u);
    // The zone's list holds a more general type; the cast gives null if the entry is not a
    // SecretaryBehaviour.
    auto* desk = dynamic_cast<SecretaryBehaviour*>(zone.secretaryBehaviours[0]);
    ASSERT_NE(desk, nullptr);
    EXPECT_EQ(desk->Upgradetype, UpgradeBox::Staff_Properties::Upgrade);
    PurchaseAreaBehaviour* pad = desk->GetPurchaseAreaBehaviour();
    ASSERT_NE(pad, nullptr);

    // Adds the full price, so the purchase does not depend on what the player starts with.
    CurrenciesController::Add(Currency::Type::Money, desk->PriceAmount());
    MoveTo(pad->transform().position());
    // At most 900 frames of 1/60 s, 15 seconds of play, and fewer if the desk opens sooner.
    for (int i = 0; i < 900 && !desk->IsOpened(); ++i) Step(1.0f / 60.0f);
    ASSERT_TRUE(desk->IsOpened());
    // The player is moved off the pad first, so the closed panel checked below is the starting
    // point for showing that the spot opens it.
    MoveTo({0.0f, 0.0f, -18.0f});
    Step(1.0f);
    platform::Transform* panel = Hud(OfficePanel::OBJECT);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->gameObject().activeSelf());

    const Vector3 spot = desk->secretaryInteractionZone->transform().position();
    MoveTo(spot);
    ASSERT_TRUE(player->agent->isOnNavMesh()) << "the spot is on the walkable floor";
    // Standing on the walkable floor does not prove the player is at the spot, so the distance is
    // checked as well.
    EXPECT_LT(glm::length(player->transform().position() - spot), 1.0f) << "the player reaches the spot";
    ASSERT_TRUE(panel->gameObject().activeSelf());
    // This desk's type is Upgrade, so the Manager page shows and the Staff page stays hidden.
    EXPECT_TRUE(Hud("OfficePanel/Manager")->gameObject().activeSelf());
    EXPECT_FALSE(Hud("OfficePanel/Staff")->gameObject().activeSelf());

    platform::Transform* buy = Hud("OfficePanel/Manager/PlayerStrength/BuyButton");
    ASSERT_NE(buy, nullptr);
    // The price label is checked first, as the 100 added below is meant to pay exactly this.
    EXPECT_EQ(buy->Find("Price")->gameObject().GetComponent<platform::Text>()->text, "100");
    // Read before the press, so the check below compares the capacity on either side of the
    // purchase and asks only that it grew.
    const int capacity = player->MaxItemsAmount();
    CurrenciesController::Add(Currency::Type::Money, 100);
    buy->gameObject().GetComponent<platform::Button>()->Press();
    EXPECT_GT(player->MaxItemsAmount(), capacity);
    EXPECT_EQ(
        Hud("OfficePanel/Manager/PlayerStrength/Level")->gameObject().GetComponent<platform::Text>()->text,
        "LVL 2");

    // Back to the place where the panel was closed before: leaving the spot must hide it again,
    // with half a second allowed for that.
    MoveTo({0.0f, 0.0f, -18.0f});
    Step(0.5f);
    EXPECT_FALSE(panel->gameObject().activeSelf());
}

}  // namespace
