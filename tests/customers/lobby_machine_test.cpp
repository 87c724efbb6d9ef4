/*
 * Checks a lobby machine's stock through its whole round: filling, handing items out, refilling
 * and coming back from a saved record. The fixture builds a machine with two item groups and a
 * transform that stands in for the taker's hands. Tests set the machine's options and any record
 * first and call Initialize after that, because it is the step that turns them into stock. The
 * later tests attach a table and a zone, whose record then holds the stock in place of the
 * machine's own save data.
 */
#include "customers/lobby_machine.h"

#include <gtest/gtest.h>

#include "core/tween/tween.h"
#include "level/zone.h"
#include "platform/camera/camera.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/transform.h"
#include "platform/ui/rect_transform.h"
#include "shop/repair_popup_behaviour.h"
#include "support/engine_fixture.h"
#include "tables/table_behaviour.h"

namespace {

class LobbyMachineTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine().CreateGameObject("Tweens").AddComponent<Velmora::Tween>();
        Velmora::Tween::Init(300, 30, 0, false);
        // Every item is a plain new object, whatever its type, so no item pool or prefab is
        // needed.
        LobbyMachine::takeItemObject = [this](Item::Type) { return &engine().CreateGameObject("Item"); };
        machineObject = &engine().CreateGameObject("Machine");
        machine = &machineObject->AddComponent<LobbyMachine>();
        effects = &engine().CreateGameObject("Effects", &machineObject->transform());
        machine->EffectsParent = effects;
        // Four popcorn slots and three candy slots, each slot a child of its group, give the total
        // of 7 used below. The order counts: candy is filled last, and the first test expects it
        // as the picked item.
        for (auto [type, slots] : {std::pair{Item::Type::PopCorn, 4}, std::pair{Item::Type::LongCandy, 3}}) {
            auto& group = engine().CreateGameObject("Group", &machineObject->transform());
            group.AddComponent<ItemDetails>().itemType = type;
            for (int k = 0; k < slots; ++k) engine().CreateGameObject("Slot", &group.transform());
            machine->itemGroupList.push_back(group.GetComponent<ItemDetails>());
        }
        holder = &engine().CreateGameObject("Hands").transform();
    }

    platform::GameObject* machineObject = nullptr;
    platform::GameObject* effects = nullptr;
    LobbyMachine* machine = nullptr;
    platform::Transform* holder = nullptr;
};

TEST_F(LobbyMachineTest, SlotMachineOfFourAndThreeEmptiesAfterSevenTakesAndRefillsEverySlot) {
    machine->Initialize(true);
    EXPECT_EQ(machine->totalItems, 7);
    EXPECT_EQ(machine->maxItems, 2);
    EXPECT_EQ(machine->itemsAvail.size(), 7u);
    EXPECT_EQ(machine->pickedItem, Item::Type::LongCandy) << "the group filled last prices every take";
    int completed = 0;
    // All seven takes happen with no frame in between, so the checks that follow show that the
    // stock drops at once, not when an item arrives.
    for (int i = 0; i < 7; ++i) machine->GetItem(holder, [&] { ++completed; });
    EXPECT_TRUE(machine->IsEmptyCheck());
    EXPECT_FALSE(machine->IsAnimating());
    EXPECT_FALSE(effects->activeSelf());
    // Gives the items time to travel to the hands; the callbacks and the child count are checked
    // only after this.
    Step(2.0f);
    EXPECT_EQ(completed, 7);
    EXPECT_EQ(holder->childCount(), 7) << "every item reached the taker's hands";
    // No step follows this take, so the callback has to run inside the call itself.
    machine->GetItem(holder, [&] { ++completed; });
    EXPECT_EQ(completed, 8) << "an empty machine completes at once, giving nothing";

    machine->Refill();
    EXPECT_EQ(machine->itemsAvail.size(), 7u);
    EXPECT_TRUE(effects->activeSelf());
    EXPECT_EQ(machine->Save().itemsAvailCount, 7);
}

TEST_F(LobbyMachineTest, RestoresTheDisplayedCountFromItsRecord) {
    // Five of seven left: the first two slots of the first group were taken, so the other five come back
    // and are handed out in the order they were before.
    machine->Load(LobbyMachineSaveData{5, 0});
    // The record was loaded first, so passing false makes the machine fill from it: five items,
    // not seven.
    machine->Initialize(false);
    ASSERT_EQ(machine->itemsAvail.size(), 5u) << "a restart shows what was left, no more";
    const platform::Transform* firstGroup =
        machine->itemGroupList.front() ? &machine->itemGroupList.front()->transform() : nullptr;
    ASSERT_NE(firstGroup, nullptr);
    // Slots 0 and 1 stay bare. Slots 2 and 3 of this group and the three candy slots make up the
    // five, and slot 2 is first in line.
    EXPECT_EQ(firstGroup->GetChild(0)->childCount(), 0);
    EXPECT_EQ(firstGroup->GetChild(1)->childCount(), 0);
    EXPECT_EQ(machine->itemsAvail.front()->transform().parent(), firstGroup->GetChild(2)) << "next in line";
}

}  // namespace

namespace {

using platform::GameObject;

// The zone's automatic machine: its stock lives in the zone's record and its refill pop-up, found among
// its children, hangs over it on screen and offers a refill while it is empty.
TEST_F(LobbyMachineTest, TheAutomaticMachineKeepsItsStockInTheZoneRecordAndOffersARefillWhenEmpty) {
    Zone& zone = engine().CreateGameObject("Zone").AddComponent<Zone>();
    auto& table = machineObject->AddComponent<TableBehaviour>();
    table.isAutoMachine = true;
    table.zone = &zone;
    machine->tableBehavior = &table;
    machine->singleItem = true;
    machine->singleItemType = Item::Type::PopCorn;
    // Drops the candy group, leaving one group to match the single popcorn type.
    machine->itemGroupList.resize(1);
    // A camera that sees the machine and the player beside it: the offer shows over the machine, near it.
    GameObject& camera = engine().CreateGameObject("Main Camera");
    camera.SetTag(platform::Camera::MAIN_CAMERA_TAG);
    camera.transform().SetPosition({0.0f, 20.0f, -20.0f});
    camera.transform().LookAt(machineObject->transform().position());
    camera.AddComponent<platform::Camera>();
    engine().CreateGameObject("Player").SetTag("Player");
    GameObject& popupObject = engine().CreateGameObject("Popup", &machineObject->transform());
    popupObject.AddComponent<platform::RectTransform>();
    GameObject& refillPanel = engine().CreateGameObject("Refill", &popupObject.transform());
    auto& popup = popupObject.AddComponent<RepairPopupBehaviour>();
    popup.refillPanel = &refillPanel;
    // Written before Initialize, which reads it. In this set-up the stock is itemCount, so the
    // machine starts with 2 although itemsAvailCount is 0.
    zone.SavedLobbyMachine().json = nlohmann::ordered_json{{"itemsAvailCount", 0}, {"itemCount", 2}};

    machine->Initialize(false);
    EXPECT_EQ(machine->itemCount, 2) << "restored from the zone's record";
    EXPECT_EQ(machine->refillBehavior, &popup);
    EXPECT_EQ(popup.worldTransform, &machineObject->transform());
    EXPECT_EQ(popup.offset, (platform::Vector2{0.0f, LobbyMachine::REFILL_POPUP_OFFSET}));
    // The pop-up is judged after a frame has passed. Two items are left, so the offer must stay
    // hidden.
    Frames(1);
    EXPECT_FALSE(refillPanel.activeSelf());

    // Two takes use up the two restored items; a null callback is accepted.
    for (int i = 0; i < 2; ++i) machine->GetItem(holder, nullptr);
    Frames(1);
    EXPECT_TRUE(refillPanel.activeSelf()) << "empty: the refill is offered";
    // The fallback of -1 makes a missing key fail the check instead of passing for an empty stock.
    EXPECT_EQ(zone.SavedLobbyMachine().json.value("itemCount", -1), 0) << "the record follows every take";
    machine->Refill();
    Frames(1);
    EXPECT_FALSE(refillPanel.activeSelf());
    // The refill brings the single-item stock to 10 and writes it to the record as well.
    EXPECT_EQ(zone.SavedLobbyMachine().json.value("itemCount", -1), 10);
}

TEST_F(LobbyMachineTest, ABrokenZoneRecordIsLoggedAndTheMachineStartsFromItsDefaults) {
    Zone& zone = engine().CreateGameObject("Zone").AddComponent<Zone>();
    auto& table = machineObject->AddComponent<TableBehaviour>();
    table.isAutoMachine = true;
    table.zone = &zone;
    machine->tableBehavior = &table;
    // A word where a number belongs spoils the first field, while the second is well formed. The
    // count of 0 expected below, not 1, shows that the good field is not taken over either.
    zone.SavedLobbyMachine().json = nlohmann::ordered_json{{"itemsAvailCount", "seven"}, {"itemCount", 1}};
    machine->Initialize(false);
    EXPECT_TRUE(platform::Log::Contains("[Lobby Machine]: save: zone 0 lobbMachine"));
    EXPECT_TRUE(machine->itemsAvail.empty());
    EXPECT_EQ(machine->itemCount, 0);
}

}  // namespace
