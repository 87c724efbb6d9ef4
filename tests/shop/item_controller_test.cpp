/*
 * Registers two definitions of one item type and checks that the static lookup keeps the first,
 * that unknown types give null, and that item objects come from a pool which grows on demand and
 * reuses inactive ones.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/game_object.h"
#include "platform/log.h"
#include "shop/item_controller.h"
#include "shop/item_details.h"
#include "support/engine_fixture.h"

namespace {

class ItemRegistry : public testing_support::EngineFixture {};

TEST_F(ItemRegistry, FirstDefinitionOfATypeWinsAndEachGetsAGrowingPool) {
    auto database = std::make_shared<ItemsDatabase>();
    // The builder adds nothing, so the ItemDetails found on the taken objects further down, with
    // the right type, must come from the controller.
    const platform::Prefab model("Bear", [](platform::GameObject&) {});
    database->items.push_back(std::make_shared<Item>(Item::Type::BearToy, "first", model, 2.0f, 5));
    database->items.push_back(std::make_shared<Item>(Item::Type::BearToy, "second", model, 3.0f, 7));
    auto& controller = engine().CreateGameObject("Items").AddComponent<ItemController>();
    controller.itemsDatabase = database;
    controller.Initialise();

    ASSERT_NE(ItemController::GetItem(Item::Type::BearToy), nullptr);
    EXPECT_EQ(ItemController::GetItem(Item::Type::BearToy)->icon, "first");
    EXPECT_TRUE(platform::Log::Contains("[Item System]: Item BearToy already exists in database!"));
    EXPECT_EQ(ItemController::GetItem(Item::Type::DuckToy), nullptr);
    EXPECT_EQ(ItemController::TakeItemObject(Item::Type::DuckToy), nullptr) << "unknown types make nothing";

    // Neither object is deactivated before the next is asked for, so the pool has to make a second
    // one.
    platform::GameObject* a = ItemController::TakeItemObject(Item::Type::BearToy);
    platform::GameObject* b = ItemController::TakeItemObject(Item::Type::BearToy);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    ASSERT_NE(a->GetComponent<ItemDetails>(), nullptr);
    EXPECT_EQ(a->GetComponent<ItemDetails>()->itemType, Item::Type::BearToy);
    // Deactivating is all it takes to give an item back; whoever still holds the pointer shares it
    // with the next taker.
    a->SetActive(false);
    EXPECT_EQ(ItemController::TakeItemObject(Item::Type::BearToy), a) << "a deactivated item is reused";
}

}  // namespace
