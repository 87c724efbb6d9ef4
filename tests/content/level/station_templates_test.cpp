/*
 * Checks the level's racks, machines, self-service shelf and display machine as the player and
 * customers meet them. Most of the work follows one path: buy everything, find the stations
 * through the zones or the engine, use them by moving the player or calling the machine, and step
 * the engine until the result shows. Upgrade pads are compared as flat rectangles on the floor,
 * and items are followed by position and parent from the machine to the hands. Order matters
 * throughout, since pads, stock and signs appear with purchases and with time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "customers/lobby_machine.h"
#include "economy/currencies_controller.h"
#include "economy/purchase_area_behaviour.h"
#include "level/zone.h"
#include "platform/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/transform.h"
#include "shop/dispenser_building.h"
#include "shop/product_counter.h"
#include "shop/store_stall_behaviour.h"
#include "support/shipped_level_fixture.h"
#include "tables/table_behaviour.h"
#include "tables/waiting_indicator_behaviour.h"

namespace {

using platform::Vector3;

/// The footprint (x, z) of a box volume in the world, as an axis-aligned rectangle.
struct Footprint {
    float minX, maxX, minZ, maxZ;
    // Two rectangles overlap when their ranges cross on both axes. The comparisons are strict, so
    // touching edges are clear: x ranges 0 to 2 and 2 to 4 fail on 2 < 2. Height plays no part.
    bool Overlaps(const Footprint& o) const {
        return minX < o.maxX && o.minX < maxX && minZ < o.maxZ && o.minZ < maxZ;
    }
};

Footprint FootprintOf(const platform::BoxCollider& box) {
    const platform::Transform& t = box.transform();
    // The limits start inside out, so the first corner replaces all four of them.
    Footprint f{1e9f, -1e9f, 1e9f, -1e9f};
    for (float sx : {-0.5f, 0.5f})
        for (float sz : {-0.5f, 0.5f}) {
            // Corners go through the full transform, so scale and rotation count. A turned box
            // gets the rectangle around it, which is larger than the box: 2 by 2 turned by 45
            // degrees becomes about 2.83 by 2.83.
            const Vector3 corner =
                t.TransformPoint(box.center + Vector3(box.size.x * sx, 0.0f, box.size.z * sz));
            f.minX = std::min(f.minX, corner.x);
            f.maxX = std::max(f.maxX, corner.x);
            f.minZ = std::min(f.minZ, corner.z);
            f.maxZ = std::max(f.maxZ, corner.z);
        }
    return f;
}

class ShippedRacks : public testing_support::ShippedLevelFixture {
protected:
    std::vector<StoreStallBehaviour*> Racks() {
        std::vector<StoreStallBehaviour*> racks;
        for (Zone* zone : level->zones)
            racks.insert(racks.end(), zone->storeStallBehaviours.begin(), zone->storeStallBehaviours.end());
        return racks;
    }
    /// Waits on the rack's upgrade pad until the wallet has paid the level in full.
    void PayUpgrade(StoreStallBehaviour& rack) {
        PurchaseAreaBehaviour* pad = rack.GetUpgradeAreaBehaviour();
        ASSERT_NE(pad, nullptr);
        const int level = rack.upgradeLevel;
        // Adds the full price on top of what the wallet holds, so the payment cannot stall for
        // lack of money.
        CurrenciesController::Add(Currency::Type::Money, rack.UpgradePriceAmount());
        MoveTo(pad->transform().position());
        // Allows up to 600 frames, ten seconds, and stops on the frame the level rises, so the
        // player does not linger on the pad after paying.
        for (int i = 0; i < 600 && rack.upgradeLevel == level; ++i) Step(1.0f / 60.0f);
        ASSERT_EQ(rack.upgradeLevel, level + 1)
            << rack.name() << " paid " << rack.upgradePlacedCurrencyAmount << " player at "
            << player->transform().position().x << "," << player->transform().position().z << " pad at "
            << pad->transform().position().x << "," << pad->transform().position().z << " blocked "
            << pad->IsBlocked() << " money " << CurrenciesController::Get(Currency::Type::Money);
        // Steps 12 units away from the rack, so that the wait for the next level's pad is not
        // spent standing at this one.
        MoveTo(rack.transform().position() + Vector3(0.0f, 0.0f, -12.0f));
    }
};

TEST_F(ShippedRacks, RacksWithLevelsHaveALookForEachAndOfferTheFirst) {
    // Opens the racks but leaves their levels unbought; the checks for look 0 and price 0 below
    // rely on that.
    BuyEverything(false);
    int withLevels = 0;
    for (StoreStallBehaviour* rack : Racks()) {
        SCOPED_TRACE(rack->name());
        // A rack without prices cannot be upgraded, so it must carry neither extra looks nor a
        // pad.
        if (rack->upgradePrices.empty()) {
            EXPECT_TRUE(rack->upModel.empty());
            EXPECT_EQ(rack->GetUpgradeAreaBehaviour(), nullptr);
            continue;
        }
        ++withLevels;
        EXPECT_EQ(rack->maxUpgradeLevel, static_cast<int>(rack->upgradePrices.size()));
        // One look more than there are prices, because look 0 is the rack before any upgrade.
        // Three prices need four looks, and look i belongs to level i.
        ASSERT_EQ(rack->upModel.size(), rack->upgradePrices.size() + 1);
        EXPECT_TRUE(rack->upModel[0]->activeSelf());
        for (std::size_t i = 1; i < rack->upModel.size(); ++i) EXPECT_FALSE(rack->upModel[i]->activeSelf());
        ASSERT_NE(rack->GetUpgradeAreaBehaviour(), nullptr) << "an opened rack offers its first level";
        EXPECT_EQ(rack->UpgradePriceAmount(), rack->upgradePrices[0]);
    }
    // Keeps the test from passing on a level where the loop found few or no racks with prices.
    EXPECT_GE(withLevels, 12);
}

// A pad that overlaps a volume the player walks into for something else takes money unasked.
TEST_F(ShippedRacks, UpgradePadsLieClearOfEveryOtherTriggerThePlayerUses) {
    // The pads of what is still for sale exist at the start; piles, stations and upgrade pads once it is
    // bought: both sets are checked.
    std::vector<std::pair<Footprint, std::string>> others;
    // Appends to the list and stores footprints and names by value, so entries from the first pass
    // stay usable after a purchase removes their pads. A volume present in both passes is listed
    // twice, which merely repeats its check.
    const auto collect = [&] {
        for (platform::BoxCollider* box : session->engine().FindObjectsOfType<platform::BoxCollider>()) {
            const platform::GameObject& body = box->gameObject();
            // Solid, disabled or inactive boxes cannot react to the player walking in, so they are
            // no rivals to a pad.
            if (!box->isTrigger || !box->enabled() || !body.activeInHierarchy()) continue;
            if (body.CompareTag("Player") || body.CompareTag("Visitor") || body.CompareTag("VIP") ||
                body.CompareTag("Worker") || body.name() == "ZoneDetect" || body.name() == "Door" ||
                body.GetComponent<Zone>())
                continue;  // people, the whole floor, the doorways
            others.emplace_back(FootprintOf(*box), body.name());
        }
    };
    collect();
    BuyEverything(false);
    collect();
    for (StoreStallBehaviour* rack : Racks()) {
        PurchaseAreaBehaviour* pad = rack->GetUpgradeAreaBehaviour();
        if (!pad) continue;
        SCOPED_TRACE(rack->name());
        ASSERT_TRUE(pad->triggerCollider);
        const Footprint padArea = FootprintOf(*pad->triggerCollider);
        EXPECT_NEAR(padArea.maxX - padArea.minX, 2.4f, 0.01f);
        for (const auto& [area, name] : others) {
            const Footprint self = area;
            // The second pass has collected the upgrade pads as well. The same box yields the same
            // numbers, so exact equality of the minimum corner is enough to recognise the pad
            // itself.
            if (self.minX == padArea.minX && self.minZ == padArea.minZ) continue;  // the pad itself
            EXPECT_FALSE(padArea.Overlaps(self)) << "overlaps " << name;
        }
    }
}

TEST_F(ShippedRacks, BuyingEachLevelShowsItsLookAndTheLastRemovesThePad) {
    BuyEverything(false);
    StoreStallBehaviour* rack = nullptr;
    // There is no early exit, so the last rack with prices is the one tested.
    for (StoreStallBehaviour* candidate : Racks())
        if (!candidate->upgradePrices.empty()) rack = candidate;
    ASSERT_NE(rack, nullptr);
    const int levels = rack->maxUpgradeLevel;
    for (int level = 1; level <= levels; ++level) {
        // Already offered for the first level; from the second on the pad has to be waited for,
        // and six seconds leave one to spare.
        if (!rack->GetUpgradeAreaBehaviour()) Step(6.0f);  // the next level's pad comes 5 s after a purchase
        PayUpgrade(*rack);
        // Exactly the look with the level's own index may be active, so the previous look must
        // have been hidden too.
        for (std::size_t i = 0; i < rack->upModel.size(); ++i)
            EXPECT_EQ(rack->upModel[i]->activeSelf(), static_cast<int>(i) == level) << "level " << level;
    }
    // Waits as long as a further pad would have needed, otherwise its absence would prove nothing.
    Step(6.0f);
    EXPECT_EQ(rack->GetUpgradeAreaBehaviour(), nullptr) << "no pad once the last level is bought";
}

using ShippedMachines = testing_support::ShippedLevelFixture;

// The item a customer takes comes out of the machine it uses and flies to the customer's hands, however
// far from the world's origin the machine stands.
TEST_F(ShippedMachines, EveryMachinesItemAppearsAtTheMachine) {
    BuyEverything(false);
    std::vector<TableBehaviour*> machines;
    for (Zone* zone : level->zones) {
        for (TableBehaviour* table : zone->tableBehave)
            if (table && table->lobbyMachine) machines.push_back(table);
        // The zone's AutoMachine has a field of its own, so it is added separately from the
        // tables.
        if (zone->AutoMachine) machines.push_back(zone->AutoMachine);
    }
    ASSERT_GE(machines.size(), 8u);
    for (TableBehaviour* table : machines) {
        SCOPED_TRACE(table->name());
        auto* machine = dynamic_cast<LobbyMachine*>(table->lobbyMachine);
        ASSERT_NE(machine, nullptr);
        // An empty machine has nothing to hand out, so it is filled before the take.
        if (machine->IsEmptyCheck()) machine->Refill();
        const Vector3 at = table->transform().position();
        platform::GameObject& hands = session->engine().CreateGameObject("Hands");
        // The hands hang 7 units to the machine's side and 2.4 up, inside the 8-unit limits below.
        // A direct hop passes, while an item starting at the world's origin would exceed them for
        // a distant machine.
        hands.transform().SetPosition(at + table->transform().right() * 7.0f + Vector3(0.0f, 2.4f, 0.0f));
        platform::GameObject* taken = nullptr;
        const auto original = LobbyMachine::takeItemObject;
        // Wraps the shared item hook: the original still makes the item, and the wrapper notes
        // which object it was so that its flight can be followed.
        LobbyMachine::takeItemObject = [&](Item::Type type) { return taken = original(type); };
        // A machine with display slots hands out the first item it shows; the others make theirs.
        if (!machine->singleItem && !machine->itemsAvail.empty()) taken = machine->itemsAvail.front();
        bool done = false;
        machine->GetItem(&hands.transform(), [&] { done = true; });
        // Put back before the next assertion, because a failed ASSERT leaves the test at once and
        // the static hook would go on referring to this loop's dead variables.
        LobbyMachine::takeItemObject = original;
        ASSERT_NE(taken, nullptr);
        // Distance over the floor from the machine; height is tracked on its own.
        const auto flat = [&](const Vector3& p) { return std::hypot(p.x - at.x, p.z - at.z); };
        EXPECT_LT(flat(taken->transform().position()), 3.0f) << "appears at the machine";
        float highest = 0.0f, farthest = 0.0f;
        // Watches for at most three seconds and keeps the extremes of the whole flight, since the
        // end position alone would not reveal a detour.
        for (int frame = 0; frame < 180 && !done; ++frame) {
            Step(1.0f / 60.0f);
            highest = std::max(highest, taken->transform().position().y - at.y);
            farthest = std::max(farthest, flat(taken->transform().position()));
        }
        ASSERT_TRUE(done) << "the take completes";
        EXPECT_EQ(taken->transform().parent(), &hands.transform()) << "ends in the customer's hands";
        EXPECT_LT(highest, 8.0f) << "a short hop, not a flight across the level";
        EXPECT_LT(farthest, 8.0f);
        platform::Destroy(hands);
    }
}

}  // namespace

namespace {

using ShippedSelfService = testing_support::ShippedLevelFixture;

// The play-land's self-service shelf: standing at it with toys, the player sets them down one per fill of its
// sign, up to its capacity; walking off hides the sign and leaves the toys where they lie.
TEST_F(ShippedSelfService, ThePlayerSetsCarriedToysDownOnTheShelfUpToItsCapacity) {
    BuyEverything(false);
    std::vector<ProductCounter*> counters = session->engine().FindObjectsOfType<ProductCounter>();
    ASSERT_EQ(counters.size(), 1u);
    ProductCounter& counter = *counters.front();
    ASSERT_TRUE(counter.gameObject().activeInHierarchy()) << "shown with its open zone";
    ASSERT_NE(counter.waitingIndicatorBehaviour, nullptr);

    DispenserBuilding* dispenser = nullptr;
    for (StoreStallBehaviour* rack : level->zones.at(1)->storeStallBehaviours)
        if (rack->dispenser && !dispenser) dispenser = rack->dispenser;
    ASSERT_NE(dispenser, nullptr);
    // Filling the shelf may take more than one load, so the player goes back and forth up to three
    // times and stops as soon as the capacity is reached.
    for (int trip = 0; trip < 3 && counter.CupsAvailable().size() < static_cast<std::size_t>(counter.maxCups);
         ++trip) {
        MoveTo(dispenser->interactableZoneBehaviour->transform().position());
        Step(4.0f);
        ASSERT_GT(player->CarryingItemsAmount(), 0) << "picked up toys, trip " << trip;
        MoveTo(counter.transform().position() + Vector3(-2.6f, 0.0f, 0.0f));
        // Looks at the sign just after arrival, while it is filling; the four seconds after that
        // give the toys time to go down one by one.
        Step(0.05f);
        EXPECT_TRUE(counter.waitingIndicatorBehaviour->gameObject().activeSelf()) << "the sign fills";
        Step(4.0f);
    }
    EXPECT_EQ(counter.CupsAvailable().size(), static_cast<std::size_t>(counter.maxCups));
    // Toys must lie at least 2.2 units above the counter's origin and, by the check below, within
    // 0.5 of its centre over the floor.
    const float top = counter.transform().position().y + 2.2f;
    for (platform::GameObject* toy : counter.CupsAvailable()) {
        EXPECT_EQ(toy->transform().parent(), &counter.transform()) << "set down on the shelf";
        EXPECT_GE(toy->transform().position().y, top);
        EXPECT_LT(glm::length(Vector3(toy->transform().position().x - counter.transform().position().x, 0.0f,
                                      toy->transform().position().z - counter.transform().position().z)),
                  0.5f);
    }
    const int carried = player->CarryingItemsAmount();
    // The player is still at the shelf here, so an unchanged load shows that the capacity stops
    // the transfer and not the distance.
    Step(2.0f);
    EXPECT_EQ(player->CarryingItemsAmount(), carried) << "nothing more once full";
    MoveTo(counter.transform().position() + Vector3(-10.0f, 0.0f, 0.0f));
    Step(1.0f);
    EXPECT_FALSE(counter.isPlayerEnteredZone);
    EXPECT_EQ(counter.CupsAvailable().size(), static_cast<std::size_t>(counter.maxCups)) << "the toys stay";
}

}  // namespace

namespace {

using ShippedSlotMachine = testing_support::ShippedLevelFixture;

// The arcade's display machine shows its stock behind the glass, a row per item type; customers take the
// shown items until none is left, its refill fills every slot again, and a restart shows what was left.
TEST_F(ShippedSlotMachine, ItsStockIsShownInItsSlotsTakenOneByOneAndRefilled) {
    BuyEverything(false);
    LobbyMachine* machine = nullptr;
    // A machine with singleItem set has no display slots; the remaining kind is the one wanted.
    for (LobbyMachine* each : session->engine().FindObjectsOfType<LobbyMachine>())
        if (!each->singleItem) machine = each;
    ASSERT_NE(machine, nullptr) << "the level has a machine with display slots";
    EXPECT_EQ(machine->totalItems, 7);
    EXPECT_EQ(machine->maxItems, 2) << "two item types";
    ASSERT_EQ(machine->itemsAvail.size(), 7u) << "full once bought";
    for (platform::GameObject* item : machine->itemsAvail) {
        const platform::Transform* slot = item->transform().parent();
        ASSERT_NE(slot, nullptr);
        // The hierarchy is machine, a level in between, slot, item, hence two parents up from the
        // slot.
        EXPECT_EQ(slot->parent()->parent(), &machine->transform()) << "in a slot of the machine";
        EXPECT_LT(glm::length(item->transform().position() - slot->position()), 0.01f);
    }

    platform::GameObject& hand = session->engine().CreateGameObject("Hand");
    for (int take = 0; take < 3; ++take) {
        // The callback writes to this local by reference, so the take has to finish within the
        // step below, before the variable goes out of scope.
        bool done = false;
        machine->GetItem(&hand.transform(), [&done] { done = true; });
        Step(1.5f);
        EXPECT_TRUE(done);
    }
    // Seven shown less three taken leaves four, the number the restart has to bring back.
    EXPECT_EQ(machine->itemsAvail.size(), 4u);
    EXPECT_FALSE(machine->IsEmptyCheck());
    Step(5.0f);  // the save takes the change
    // Boots without asking for a new game, so the saved stock is loaded.
    Boot([] {
        SessionOptions options;
        options.skipTutorial = true;
        return options;
    }());
    // The machine is looked up again and a new hand is made, because the earlier objects belong to
    // the level from before the restart.
    machine = nullptr;
    for (LobbyMachine* each : session->engine().FindObjectsOfType<LobbyMachine>())
        if (!each->singleItem) machine = each;
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->itemsAvail.size(), 4u) << "a restart shows what was left";

    platform::GameObject& again = session->engine().CreateGameObject("Hand");
    // Four takes use up exactly the four restored items, so the machine must report empty and the
    // refill starts from zero.
    for (int take = 0; take < 4; ++take) {
        machine->GetItem(&again.transform(), [] {});
        Step(1.5f);
    }
    EXPECT_TRUE(machine->IsEmptyCheck());
    machine->Refill();
    EXPECT_EQ(machine->itemsAvail.size(), 7u);
}

}  // namespace
