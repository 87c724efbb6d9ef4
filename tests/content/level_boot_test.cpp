// The real game booted on a temporary folder into the first level: a scripted player runs the shop's
// loop (dispenser, rack, till, money pile, pads) for simulated minutes through the real stations.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "content/game_session.h"
#include "content/level/level_scene_layout.h"
#include "core/data/data_file.h"
#include "customers/stall_queue_manager.h"
#include "customers/visitor_behaviour.h"
#include "customers/zone_visitor_links.h"
#include "economy/currencies_controller.h"
#include "economy/money_stack_behaviour.h"
#include "economy/purchase_area_behaviour.h"
#include "level/level.h"
#include "level/level_controller.h"
#include "level/nav_mesh_controller.h"
#include "level/zone.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/transform.h"
#include "player/player_behavior.h"
#include "shop/dispenser_building.h"
#include "shop/interactable_zone_behaviour.h"
#include "shop/store_stall_behaviour.h"
#include "shop/takeaway_counter_behaviour.h"
#include "staff/cashier.h"
#include "support/shipped_level_fixture.h"
#include "support/temp_dir.h"
#include "tutorial/tutorial_controller.h"

namespace {

using platform::Vector3;

// Fixture that plays the level through its stations. SetUp stores the first zone and its links,
// and Rack, Counter and ServeRound dereference them unchecked, so they work only once SetUp has
// passed.
class LevelBootTest : public testing_support::ShippedLevelFixture {
protected:
    void SetUp() override {
        ShippedLevelFixture::SetUp();
        // A fatal assertion returns only from the function it stands in, so a failure in the base
        // SetUp has to be tested here before level is dereferenced.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(Velmora::LevelSystem::NavMeshController::IsNavMeshCalculated());
        ASSERT_NE(player, nullptr);
        zone = level->zones.at(0);
        links = ZoneVisitorLinks::Of(zone);
        ASSERT_NE(links, nullptr);
    }
    // ServeRound comes here between stops, so the player has left one station before going to the
    // next.
    void Away() { MoveTo({0.0f, 0.0f, -18.0f}); }

    // The index must be in range and the entry must be a StoreStallBehaviour, because the cast
    // result is dereferenced at once. A bad index throws from at(); -1 turns into a huge size_t
    // and throws too.
    StoreStallBehaviour& Rack(int index) {
        return *dynamic_cast<StoreStallBehaviour*>(
            links->storeStallBehaviours.at(static_cast<std::size_t>(index)));
    }
    TakeawayCounterBehaviour& Counter() {
        return *dynamic_cast<TakeawayCounterBehaviour*>(links->takeawayCounter.at(0).counter);
    }
    // The offset is in the rack's own space, so it turns with the rack. An unscaled rack at (5, 0,
    // 3) gives (5, 0, 0.6) when unrotated and (5, 0, 5.4) when turned half round.
    static Vector3 FrontOf(const StoreStallBehaviour& rack) {
        return rack.transform().TransformPoint({0.0f, 0.0f, -2.4f});
    }

    /// One round of the shop's loop: fill the hands, stock the rack whose first customer asks, serve at
    /// the till, collect the piles.
    void ServeRound(StoreStallBehaviour& rack) {
        // The rack must have a dispenser with a pick-up zone. The waits of one round add up to 2 +
        // 1.5 + 5 + 1 + 1 = 10.5 simulated seconds when both piles exist.
        MoveTo(rack.dispenser->interactableZoneBehaviour->transform().position());
        Step(2.0f);
        Away();
        MoveTo(FrontOf(rack));
        Step(1.5f);
        Away();
        MoveTo(Counter().cashier->transform().position());
        Step(5.0f);
        Away();
        // Either pile may be null and is then skipped without a stop.
        for (MoneyStackBehaviour* pile : {Counter().moneyStackBehaviour, rack.moneyStackBehaviour}) {
            if (!pile) continue;
            MoveTo(pile->transform().position());
            Step(1.0f);
            Away();
        }
    }

    // Visitors switched off, directly or through a parent, do not count.
    int ActiveCustomers() const {
        int count = 0;
        for (VisitorBehaviour* visitor : session->engine().FindObjectsOfType<VisitorBehaviour>())
            if (visitor->gameObject().activeInHierarchy()) ++count;
        return count;
    }

    Zone* zone = nullptr;
    ZoneVisitorLinks* links = nullptr;
};

TEST_F(LevelBootTest, ANewGameOpensTheShopWithItsFirstRackDispenserAndCashDeskAndOffersTheNextRack) {
    EXPECT_EQ(TutorialController::CurrentTutorialStage(), TutorialStage::Done);
    // Fatal, because the next lines index zones 1 and 2.
    ASSERT_EQ(level->zones.size(), 3u);
    EXPECT_TRUE(zone->IsOpened());
    EXPECT_FALSE(level->zones[1]->IsOpened());
    EXPECT_FALSE(level->zones[2]->IsOpened());
    // Fatal as well: the loops below reach up to Rack(11).
    ASSERT_EQ(links->storeStallBehaviours.size(), 12u);
    EXPECT_EQ(links->stallQueuePoints.size(), 12u);
    EXPECT_TRUE(Rack(0).IsOpened());
    ASSERT_NE(Rack(0).dispenser, nullptr);
    EXPECT_TRUE(Rack(0).dispenser->IsOpened());
    EXPECT_TRUE(Counter().IsOpened());
    for (int i = 1; i < 12; ++i) EXPECT_FALSE(Rack(i).IsOpened()) << "rack " << i;
    ASSERT_NE(Rack(1).GetPurchaseAreaBehaviour(), nullptr) << "the next rack in the order is on sale";
    EXPECT_FALSE(Rack(1).GetPurchaseAreaBehaviour()->IsBlocked());
    // Every rack's queue sends customers who ask for that rack's toy.
    for (std::size_t i = 0; i < links->stallQueuePoints.size(); ++i) {
        Item::Type order = Item::Type::None;
        // No queue index is negative, so a rackIndex left unset fails the comparison below.
        int rackIndex = -1;
        ASSERT_TRUE(VisitorBehaviour::OrderFor(0, links->stallQueuePoints[i]->Type(), order, rackIndex));
        // Queue points and racks are parallel lists: queue i has to lead to rack i, and the order
        // has to match what that rack's dispenser makes.
        EXPECT_EQ(rackIndex, static_cast<int>(i));
        EXPECT_EQ(order, Rack(static_cast<int>(i)).dispenser->ItemType());
    }
}

// The floor of a zone is drawn with the zone's own material, so the zone's tint reaches the screen: the open
// shop fades from its locked grey to its open colour over its 3-second opening, the locked zones stay grey.
TEST_F(LevelBootTest, TheShopFloorTakesItsOpenColourWithinItsOpeningAndLockedZonesStayGrey) {
    // The 3-second fade plus a tenth of a second of slack.
    Step(3.1f);
    for (Zone* each : level->zones) {
        // Reset for each zone, so a zone without a floor fails instead of being judged by the
        // previous zone's.
        const platform::MeshRenderer* floor = nullptr;
        for (const platform::Transform* child : each->transform().children())
            if (child->gameObject().name() == "Floor")
                floor = child->gameObject().GetComponent<platform::MeshRenderer>();
        ASSERT_NE(floor, nullptr) << "zone " << each->id;
        // Compares pointers, not looks: a floor with its own copy of the material would miss later
        // changes to the zone's tint.
        EXPECT_EQ(floor->sharedMaterial(), each->zoneMaterial) << "zone " << each->id;
        const platform::Color expected = each->IsOpened() ? each->openedColor : each->closedColor;
        const platform::Color shown = floor->sharedMaterial()->color();
        EXPECT_NEAR(shown.r, expected.r, 0.01f) << "zone " << each->id;
        EXPECT_NEAR(shown.g, expected.g, 0.01f) << "zone " << each->id;
        EXPECT_NEAR(shown.b, expected.b, 0.01f) << "zone " << each->id;
    }
}

TEST_F(LevelBootTest, AScriptedPlayerSellsToysCollectsTheMoneyAndBuysTheNextObjectsInOrder) {
    const int startMoney = CurrenciesController::Get(Currency::Type::Money);
    int mostCustomers = 0;
    bool counterPaid = false;
    // At 10.5 seconds of waiting a round, twenty rounds give the shop about 210 simulated seconds.
    for (int round = 0; round < 20; ++round) {
        ServeRound(Rack(0));
        // Sampled once after each round and kept as a maximum, since the shop may happen to be
        // empty at the last sample.
        mostCustomers = std::max(mostCustomers, ActiveCustomers());
        // ServeRound ends by collecting, so a payment may already have moved from the counter's
        // pile to the player's balance. Either place counts, and the flag stays set once true.
        counterPaid = counterPaid || Counter().MoneyStackAmount() > 0 ||
                      CurrenciesController::Get(Currency::Type::Money) > startMoney;
    }
    EXPECT_GT(mostCustomers, 0) << "customers came to the shop";
    EXPECT_TRUE(counterPaid) << "customers paid at the till";
    // Taken before the top-up below, so the granted money does not count as earned.
    const int earned = CurrenciesController::Get(Currency::Type::Money) - startMoney;
    EXPECT_GT(earned, 0) << "the player collected money from the piles";

    PurchaseAreaBehaviour* pad = Rack(1).GetPurchaseAreaBehaviour();
    ASSERT_NE(pad, nullptr);
    // Grants the full price, so the purchase does not depend on how much the rounds earned.
    CurrenciesController::Add(Currency::Type::Money, Rack(1).PriceAmount());
    MoveTo(pad->transform().position());
    // Waits at most 600 steps of 1/60 second, that is 10 seconds, and stops as soon as the rack
    // opens.
    for (int i = 0; i < 600 && !Rack(1).IsOpened(); ++i) Step(1.0f / 60.0f);
    Away();
    EXPECT_TRUE(Rack(1).IsOpened()) << "the second rack was bought on its pad";
    Step(3.0f);
    EXPECT_TRUE(Rack(1).dispenser->IsOpened()) << "its dispenser opened with it";
    // An index into tableBehave, a different list from the one Rack() uses.
    TableBehaviour* next = zone->tableBehave.at(3);
    ASSERT_NE(next->GetPurchaseAreaBehaviour(), nullptr) << "the chain offers the next object";
    EXPECT_FALSE(next->GetPurchaseAreaBehaviour()->IsBlocked());
}

TEST(LevelLayoutData, TheShippedLevelReadsAndABadRackQueueIsRefusedWithItsPath) {
    const LevelSceneLayout layout = LevelSceneLayout::Load(TOYSHOP_DEFAULT_ASSETS, "levels/level_0.json");
    ASSERT_EQ(layout.zones.size(), 3u);
    EXPECT_EQ(layout.level.zones.size(), 3u);
    // The first shop's racks sell what its customers have always asked for, at the same racks.
    const auto tables = layout.OrderTables();
    for (int zone = 0; zone < 2; ++zone) {
        auto built = VisitorBehaviour::FirstShopOrders(zone);
        auto fromFile = tables.at(static_cast<std::size_t>(zone));
        auto byRack = [](const VisitorBehaviour::OrderRow& a, const VisitorBehaviour::OrderRow& b) {
            return a.rack < b.rack;
        };
        // The file's rows are compared by position, so they must already be in rack order.
        // Resizing drops the built-in rows beyond them: with 14 built and 12 in the file, the last
        // two are not compared.
        std::sort(built.begin(), built.end(), byRack);
        built.resize(fromFile.size());
        for (std::size_t r = 0; r < fromFile.size(); ++r) {
            EXPECT_EQ(fromFile[r].type, built[r].type) << "zone " << zone << " rack " << r;
            EXPECT_EQ(fromFile[r].order, built[r].order) << "zone " << zone << " rack " << r;
        }
    }

    testing_support::TempDir dir;
    std::ifstream in(std::string(TOYSHOP_DEFAULT_ASSETS) + "/levels/level_0.json");
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string from = "\"queueType\": \"Octopus\"";
    ASSERT_NE(text.find(from), std::string::npos);
    // Replaces the first match only, so a single rack changes its queue.
    text.replace(text.find(from), from.size(), "\"queueType\": \"Duck\"");
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // reads it.
    std::ofstream(dir.File("level.json")) << text;
    try {
        LevelSceneLayout::Load(dir.path(), "level.json");
        ADD_FAILURE() << "two racks of one zone with the same queue were accepted";
    } catch (const DataError& e) {
        // The Duck rack comes later in the zone's list: it is the one named.
        const std::string message = e.what();
        EXPECT_NE(message.find("level.json"), std::string::npos) << message;
        // Station indexes count from zero, so this is the ninth station of the first zone.
        EXPECT_NE(message.find("zones[0].stations[8].queueType"), std::string::npos) << message;
    }
}

}  // namespace
