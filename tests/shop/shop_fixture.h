#pragma once

// Shared by the shop-station suites: the pad fixture with an item controller whose items carry their
// type, a scripted player and worker that carry stacks the way the real carriers promise to, and
// helpers to build stations.

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_controller.h"
#include "platform/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/routine.h"
#include "platform/transform.h"
#include "platform/ui/text.h"
#include "player/item_storage_case.h"
#include "player/player_behavior.h"
#include "shop/dispenser_building.h"
#include "shop/item_controller.h"
#include "shop/item_details.h"
#include "shop/shop_links.h"
#include "tables/table_fixture.h"
#include "ui/floating_text_behaviour.h"
#include "ui/floating_text_controller.h"

namespace shop_testing {

/// A carried stack kept as a list: items fly in for 0.1 s, leave at once.
struct ScriptedStack {
    std::vector<CarriedItem> items;
    int capacity = 3;
    bool carryingTrash = false;

    bool Room() const { return !carryingTrash && static_cast<int>(items.size()) < capacity; }
    /// Takes the topmost item of `type` out; false when there is none.
    bool TakeOut(Item::Type type, platform::GameObject** object = nullptr) {
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            if (it->type != type) continue;
            if (object) *object = it->object;
            items.erase(std::next(it).base());
            return true;
        }
        return false;
    }
};

/// Stands in for the player character: picks like it (0.1 s flight, the dispenser asked again 0.1 s
/// after an arrival while the player is in its zone and has room, "MAX" when full).
class ScriptedPlayer : public platform::Component, public ShopPlayer {
public:
    ScriptedStack stack;
    bool pickingItem = false;
    int maxTexts = 0;
    int picks = 0;
    std::vector<platform::GameObject*> handedOver;
    platform::Transform* dropped = nullptr;

    platform::Transform& PlayerTransform() override { return transform(); }
    bool HasFreeSpace() const override { return stack.Room(); }
    bool IsCarryingTrash() const override { return stack.carryingTrash; }
    bool IsPickingItem() const override { return pickingItem; }
    std::vector<CarriedItem> CarriedItems() const override { return stack.items; }
    bool PickItem(Item::Type type, const platform::Vector3& /*from*/, DispenserBuilding* dispenser,
                  platform::GameObject& itemObject) override {
        if (pickingItem) return false;
        pickingItem = true;
        itemObject.transform().SetParent(nullptr, true);
        StartRoutine(Arrive(type, dispenser, &itemObject));
        return true;
    }
    platform::GameObject* PlaceItem(const platform::Vector3& placePos,
                                    platform::Transform* placeTransform) override {
        if (stack.items.empty()) return nullptr;
        platform::GameObject* object = stack.items.back().object;
        stack.items.pop_back();
        object->transform().SetPosition(placePos);
        object->transform().SetParent(placeTransform, true);
        return object;
    }
    void RemoveOrder(Item::Type type) override {
        platform::GameObject* object = nullptr;
        if (stack.TakeOut(type, &object)) handedOver.push_back(object);
    }
    void DropTrash(platform::Transform& container) override {
        dropped = &container;
        stack.items.clear();
        stack.carryingTrash = false;
    }
    void ShowMaxText() override { ++maxTexts; }

    /// Puts an item object of `type` into the hands at once.
    void Give(Item::Type type, platform::GameObject* object) { stack.items.push_back({type, object}); }

private:
    platform::Routine Arrive(Item::Type type, DispenserBuilding* dispenser, platform::GameObject* object) {
        co_await platform::WaitForSeconds{0.1f};
        pickingItem = false;
        object->transform().SetParent(&transform(), true);
        stack.items.push_back({type, object});
        ++picks;
        if (!stack.Room()) {
            ShowMaxText();
            co_return;
        }
        co_await platform::WaitForSeconds{0.1f};
        if (dispenser && dispenser->IsPlayerEnteredZone()) dispenser->EnableDispenser();
    }
};

/// Stands in for a worker: takes items at once (0.2 s flight), asks the dispenser again on arrival
/// while it has room, else goes delivering.
class ScriptedWorker : public platform::Component, public ShopWorker {
public:
    ScriptedStack stack;
    int stops = 0;
    int deliveringSwitches = 0;
    int foodCleared = 0;
    bool refuseHandOver = false;

    platform::Transform& CarrierTransform() override { return transform(); }
    bool HasItem(Item::Type type) const override {
        for (const CarriedItem& item : stack.items)
            if (item.type == type) return true;
        return false;
    }
    std::shared_ptr<ItemStorageCase> AddItem(Item::Type type, DispenserBuilding* dispenser,
                                             platform::GameObject* itemObject) override {
        if (refuseHandOver || !itemObject) return nullptr;
        itemObject->transform().SetParent(&transform(), true);
        stack.items.push_back({type, itemObject});
        StartRoutine(Arrive(dispenser));
        return std::make_shared<ItemStorageCase>(itemObject, type, nullptr, nullptr);
    }
    void RemoveItem(Item::Type type) override { stack.TakeOut(type); }
    bool HasFreeSpace() const override { return stack.Room(); }
    bool IsCarryingTrash() const override { return stack.carryingTrash; }
    std::vector<CarriedItem> CarriedItems() const override { return stack.items; }
    void StopMoving() override { ++stops; }
    void SwitchToDelivering() override { ++deliveringSwitches; }
    void ClearFoodItems() override { ++foodCleared; }

private:
    platform::Routine Arrive(DispenserBuilding* dispenser) {
        co_await platform::WaitForSeconds{0.2f};
        if (dispenser) dispenser->PickItem(this, this);
    }
};

/// The game's plain floating text, remembering every sign it was asked to show.
class RecordedText : public FloatingTextBehaviour {
public:
    struct Shown {
        std::string text;
        platform::Vector3 position;
        /// Shown in the mode that stays up until its owner takes it down.
        bool stays = false;
        RecordedText* sign = nullptr;
    };
    inline static std::vector<Shown> shown;

    void Activate(const std::string& text) override {
        shown.push_back({text, transform().position(), false, this});
        FloatingTextBehaviour::Activate(text);
    }
    void ActivateDispenserText(const std::string& text) override {
        shown.push_back({text, transform().position(), true, this});
        FloatingTextBehaviour::ActivateDispenserText(text);
    }
    /// The signs shown in one mode.
    static std::vector<Shown> Signs(bool stays) {
        std::vector<Shown> out;
        for (const Shown& s : shown)
            if (s.stays == stays) out.push_back(s);
        return out;
    }
};

class ShopFixture : public table_testing::PurchaseFixture {
protected:
    void SetUp() override {
        PurchaseFixture::SetUp();
        BootItems();
        RecordedText::shown.clear();
    }
    /// The floating texts with a recorded `Max` style.
    void BootFloatingTexts() {
        auto& controller = engine().CreateGameObject("FloatingTexts").AddComponent<FloatingTextController>();
        controller.floatingTextCases.emplace_back(
            FloatingTextStyle::Max, platform::Prefab("Max", [](platform::GameObject& root) {
                auto& behaviour = root.AddComponent<RecordedText>();
                behaviour.floatingText = &root.AddComponent<platform::Text>();
            }));
        controller.Inititalise();
    }
    /// The real player character, far from everything, with `capacity` item room.
    PlayerBehavior& CreateRealPlayer(int capacity = 3) {
        platform::GameObject& object = engine().CreateGameObject("Player");
        object.SetTag("Player");
        object.transform().SetPosition({500.0f, 0.0f, 500.0f});
        object.AddComponent<platform::BoxCollider>().size = {1.0f, 1.0f, 1.0f};
        PlayerBehavior& player = object.AddComponent<PlayerBehavior>();
        player.Initialise(false, 0);
        player.maxItemsAmount = capacity;
        return player;
    }
    void BootItems() {
        auto database = std::make_shared<ItemsDatabase>();
        for (Item::Type type : {Item::Type::DuckToy, Item::Type::PikachuToy, Item::Type::TeaSet,
                                Item::Type::CoffeeSet, Item::Type::Trash})
            database->items.push_back(std::make_shared<Item>(type, "icon", ItemPrefab(type), 0.5f, 10));
        auto& controller = engine().CreateGameObject("Items").AddComponent<ItemController>();
        controller.itemsDatabase = database;
        controller.Initialise();
    }
    static platform::Prefab ItemPrefab(Item::Type type) {
        return platform::Prefab(ItemTypeName(type),
                                [type](platform::GameObject& root) { root.AddComponent<ItemDetails>(type); });
    }

    /// A loose item object of `type`, as one from its pool.
    platform::GameObject* MakeItem(Item::Type type) { return ShopLinks::TakeItem(type); }

    ScriptedPlayer& CreateShopPlayer(int capacity = 3) {
        platform::GameObject& object = engine().CreateGameObject("Player");
        object.SetTag("Player");
        object.transform().SetPosition({500.0f, 0.0f, 500.0f});
        object.AddComponent<platform::BoxCollider>().size = {1.0f, 1.0f, 1.0f};
        ScriptedPlayer& player = object.AddComponent<ScriptedPlayer>();
        player.stack.capacity = capacity;
        return player;
    }
    ScriptedWorker& CreateWorker(const std::string& name, int capacity = 2) {
        ScriptedWorker& worker = engine().CreateGameObject(name).AddComponent<ScriptedWorker>();
        worker.stack.capacity = capacity;
        return worker;
    }

    /// A dispenser of DuckToy with `points` spawn points and an interaction zone in front of it.
    DispenserBuilding& CreateDispenser(const platform::Vector3& position, int points, bool opened = true,
                                       Item::Type type = Item::Type::DuckToy) {
        platform::GameObject& object = engine().CreateGameObject("Dispenser");
        object.transform().SetPosition(position);
        platform::GameObject& model = engine().CreateGameObject("Graphics", &object.transform());
        platform::GameObject& spawn = engine().CreateGameObject("Spawn", &object.transform());
        for (int i = 0; i < points; ++i)
            engine()
                .CreateGameObject("Point", &spawn.transform())
                .transform()
                .SetLocalPosition({0.0f, 0.5f * static_cast<float>(i), 0.0f});
        platform::GameObject& zoneObject = engine().CreateGameObject("Zone", &object.transform());
        auto& box = zoneObject.AddComponent<platform::BoxCollider>();
        box.isTrigger = true;
        box.size = {4.0f, 4.0f, 4.0f};
        DispenserBuilding& dispenser = object.AddComponent<DispenserBuilding>();
        dispenser.graphicsObject = &model;
        dispenser.itemSpawnPosition = &spawn.transform();
        dispenser.interactableZoneBehaviour = &zoneObject.AddComponent<InteractableZoneBehaviour>();
        dispenser.itemType = type;
        dispenser.isPermanentOpened = opened;
        dispenser.priceAmount = 30;
        return dispenser;
    }
};

}  // namespace shop_testing
