#include "customers/lobby_machine.h"

#include <gtest/gtest.h>

#include "core/tween/tween.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/transform.h"
#include "support/engine_fixture.h"

namespace {

class LobbyMachineTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine().CreateGameObject("Tweens").AddComponent<Velmora::Tween>();
        Velmora::Tween::Init(300, 30, 0, false);
        LobbyMachine::takeItemObject = [this](Item::Type) { return &engine().CreateGameObject("Item"); };
        machineObject = &engine().CreateGameObject("Machine");
        machine = &machineObject->AddComponent<LobbyMachine>();
        effects = &engine().CreateGameObject("Effects", &machineObject->transform());
        machine->EffectsParent = effects;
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
    for (int i = 0; i < 7; ++i) machine->GetItem(holder, [&] { ++completed; });
    EXPECT_TRUE(machine->IsEmptyCheck());
    EXPECT_FALSE(machine->IsAnimating());
    EXPECT_FALSE(effects->activeSelf());
    Step(2.0f);
    EXPECT_EQ(completed, 7);
    EXPECT_EQ(holder->childCount(), 7) << "every item reached the taker's hands";
    machine->GetItem(holder, [&] { ++completed; });
    EXPECT_EQ(completed, 8) << "an empty machine completes at once, giving nothing";

    machine->Refill();
    EXPECT_EQ(machine->itemsAvail.size(), 7u);
    EXPECT_TRUE(effects->activeSelf());
    EXPECT_EQ(machine->Save().itemsAvailCount, 7);
}

TEST_F(LobbyMachineTest, RestoresTheDisplayedCountFromItsRecord) {
    machine->Load(LobbyMachineSaveData{5, 0});
    machine->Initialize(false);
    EXPECT_EQ(machine->itemsAvail.size(), 7u) << "whole groups are filled until the saved count is reached";
}

}  // namespace
