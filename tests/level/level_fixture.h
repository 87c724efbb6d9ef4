#pragma once

// A game scene cut down to what the level needs (tween scheduler, save store, both currencies, the level
// controller with real pad templates) and a two-zone test level built by the level-scene builder: zone 0
// with its own pad case and the case of zone 1, a row of tables in each, a walkable floor under both.

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/save/save_controller.h"
#include "core/tween/tween.h"
#include "economy/currencies_controller.h"
#include "economy/currencies_database.h"
#include "economy/i_purchase_object.h"
#include "economy/purchase_area_behaviour.h"
#include "economy/purchase_player.h"
#include "economy/upgrades_controller.h"
#include "economy/upgrades_database.h"
#include "level/level.h"
#include "level/level_controller.h"
#include "level/level_layout.h"
#include "level/level_player.h"
#include "level/level_save.h"
#include "level/nav_mesh_controller.h"
#include "level/zone.h"
#include "level/zone_worker.h"
#include "platform/engine.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/navigation/nav_mesh_walkable.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/routine.h"
#include "player/player_behavior.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"
#include "tables/table_behaviour.h"

namespace level_testing {

/// The player as far as the level sees it, paying into pads like the player's routine: after 0.5 s,
/// every 0.025 s, 1, 2, 3 … of the price currency while the wallet holds any, then completes the target.
class ScriptedPlayer : public platform::Component, public LevelPlayer, public PurchasePlayer {
public:
    bool initialised = false;
    bool hoverBoard = false;
    int character = 0;
    int carrying = 0;
    bool carryingTrash = false;
    int drops = 0;
    IPurchaseObject* active = nullptr;

    void Initialise(bool isHoverBoardPermaUnlocked, int selectedChar) override {
        initialised = true;
        hoverBoard = isHoverBoardPermaUnlocked;
        character = selectedChar;
        PlayerBehavior::currentZoneID = 0;
    }
    bool IsHoverBoardPermaUnlocked() const override { return hoverBoard; }
    int SelectedCharacter() const override { return character; }
    int CarryingItemsAmount() const override { return carrying; }
    bool IsCarryingTrash() const override { return carryingTrash; }
    void DropItems() override {
        ++drops;
        carrying = 0;
    }

    void SetPurchaseObject(IPurchaseObject& target, bool /*canSkip*/) override {
        StopRoutine(routine);
        active = &target;
        routine = StartRoutine(Pay(&target));
    }
    void ResetPurchaseObject(IPurchaseObject& target) override {
        if (active != &target) return;
        StopRoutine(routine);
        active = nullptr;
    }

private:
    platform::Routine Pay(IPurchaseObject* target) {
        co_await platform::WaitForSeconds{0.5f};
        int step = 1;
        while (target->PlacedCurrencyAmount() < target->PriceAmount()) {
            co_await platform::WaitForSeconds{0.025f};
            const int remaining = target->PriceAmount() - target->PlacedCurrencyAmount();
            const Currency::Type type = target->PriceCurrencyType();
            const int amount = std::min({step, remaining, CurrenciesController::Get(type)});
            if (amount <= 0) continue;
            CurrenciesController::Substract(type, amount);
            target->PlaceCurrency(amount);
            ++step;
        }
        IPurchaseObject* done = target;
        ResetPurchaseObject(*done);
        done->OnPurchaseCompleted();
    }

    platform::RoutineHandle routine;
};

/// A hired worker that records what its zone told it.
class TestWorker : public platform::Component, public ZoneWorker {
public:
    Zone* zone = nullptr;
    int strength = 0;
    int recalculations = 0;
    void Initialise(Zone& owner) override { zone = &owner; }
    void RecalculateStats(const Zone& owner) override {
        strength = owner.NurseStrength();
        ++recalculations;
    }
};

/// What the test level holds: table prices per zone, hiring prices per zone.
struct LevelShape {
    std::vector<std::vector<int>> tablePrices = {{10, 10, 10}, {20, 20}};
    std::vector<std::vector<int>> nursePrices = {{100, 100, 100}, {0, 0, 0}};
    int zone0Price = 5;
    int zone1Price = 30;
};

class LevelFixture : public testing_support::EngineFixture {
protected:
    static constexpr float ZONE_SPACING = 40.0f;

    void SetUp() override { EngineFixture::SetUp(); }
    void TearDown() override {
        Velmora::SaveController::WaitForWrites();
        EngineFixture::TearDown();
    }

    /// The game scene and the level controller; the level scene follows over the next frames.
    void Boot(const LevelShape& levelShape = {}) {
        shape = levelShape;
        engine().CreateGameObject("Tweens").AddComponent<Velmora::Tween>();
        Velmora::Tween::Init(300, 30, 0, false);
        Velmora::SaveController::Initialise(0.0f, false, false);
        auto database = std::make_shared<CurrenciesDatabase>();
        database->currencies.push_back(std::make_shared<Currency>(Currency::Type::Money, "money", true));
        database->currencies.push_back(std::make_shared<Currency>(Currency::Type::SkipIt, "skipit", false));
        auto& currencies = engine().CreateGameObject("Currencies").AddComponent<CurrenciesController>();
        currencies.currenciesDatabase = database;
        currencies.Initialise();

        if (!upgradesJson.empty()) {
            std::ofstream(upgradesDir.File("upgrades.json")) << upgradesJson;
            auto& upgrades = engine().CreateGameObject("Upgrades").AddComponent<UpgradesController>();
            upgrades.upgradesDatabase = Velmora::Upgrades::UpgradesDatabase::Load(upgradesDir.path());
            upgrades.Initialise();
        }

        platform::GameObject& root = engine().CreateGameObject("LevelController");
        controller = &root.AddComponent<LevelController>();
        controller->navMeshSurface = &root.AddComponent<platform::NavMeshSurface>();
        controller->levelsDatabase.levels = {LevelData{0, "TestLevel"}};
        controller->purchaseZoneObject = PurchaseAreaBehaviour::DefaultPrefab("ZonePurchaseArea");
        controller->tablePurchaseZoneObject = PurchaseAreaBehaviour::DefaultPrefab("TablePurchaseArea");
        controller->playerPrefabObject = platform::Prefab("Player", [](platform::GameObject& player) {
            player.SetTag("Player");
            player.AddComponent<platform::SphereCollider>().radius = 0.5f;
            player.AddComponent<platform::Rigidbody>().isKinematic = true;
            player.AddComponent<ScriptedPlayer>();
        });
        const platform::Prefab worker("Worker", [](platform::GameObject& object) {
            object.SetTag("Worker");
            object.AddComponent<TestWorker>();
        });
        controller->workerPrefabObject = {worker, worker};
        LevelController::SetLevelSceneBuilder(
            [this](platform::Scene&, const LevelData&) { BuildTestLevel(); });
        BeforeInitialise();
        controller->Initialise();
    }
    /// Runs before the controller initialises (tests fill the level record here).
    virtual void BeforeInitialise() {}

    /// Boots and steps until the level has reported itself and its first walkable mesh is built.
    void BootLevel(const LevelShape& levelShape = {}) {
        Boot(levelShape);
        bool loaded = false;
        LevelController::OnLevelLoaded.Add([&loaded](Level&) { loaded = true; });
        for (int i = 0; i < 120 && !loaded; ++i) Frames(1);
        ASSERT_TRUE(loaded) << "the level never reported itself loaded";
        level = LevelController::CurrentLevel();
        player = dynamic_cast<ScriptedPlayer*>(LevelController::Player());
        ASSERT_NE(player, nullptr);
    }

    /// A restart of the game on the same data folder, up to the loaded level.
    void RestartGame() {
        Velmora::SaveController::ForceSave();
        Velmora::SaveController::WaitForWrites();
        controller = nullptr;
        level = nullptr;
        player = nullptr;
        Restart();
        BootLevel(shape);
    }

    void BuildTestLevel() {
        LevelLayout layout;
        layout.spawnPoints = {platform::Vector3{0.0f, 0.0f, -25.0f}};
        for (int z = 0; z < 2; ++z) {
            ZoneLayout zone;
            zone.id = z;
            zone.objectName = "Zone " + std::to_string(z);
            zone.price = z == 0 ? shape.zone0Price : shape.zone1Price;
            zone.position = {z * ZONE_SPACING, 0.0f, 0.0f};
            zone.nursePrices = shape.nursePrices[static_cast<std::size_t>(z)];
            layout.zones.push_back(zone);
        }
        layout.zones[0].purchaseCases = {{{0.0f, 0.0f, -15.0f}, 0}, {{ZONE_SPACING / 2, 0.0f, -15.0f}, 1}};
        Level& built = BuildLevel(engine(), layout);
        platform::GameObject& floor = engine().CreateGameObject("Floor", &built.transform());
        floor.transform().SetPosition({ZONE_SPACING / 2, -0.5f, 0.0f});
        floor.transform().SetLocalScale({ZONE_SPACING * 2 + 20.0f, 1.0f, 60.0f});
        floor.AddComponent<platform::NavMeshWalkable>();
        for (int z = 0; z < 2; ++z) {
            Zone* zone = built.zones[static_cast<std::size_t>(z)];
            const auto& prices = shape.tablePrices[static_cast<std::size_t>(z)];
            for (std::size_t i = 0; i < prices.size(); ++i) {
                platform::GameObject& object = engine().CreateGameObject(
                    "Table " + std::to_string(z) + "." + std::to_string(i), &zone->transform());
                object.transform().SetPosition(
                    {z * ZONE_SPACING - 12.0f + 6.0f * static_cast<float>(i), 0.0f, 10.0f});
                platform::GameObject& model = engine().CreateGameObject("Graphics", &object.transform());
                TableBehaviour& table = object.AddComponent<TableBehaviour>();
                table.graphicsObject = &model;
                table.priceAmount = prices[i];
                table.objectName = object.name();
                table.purchaseZonePosition = {0.0f, 0.0f, -4.0f};
                zone->tableBehave.push_back(&table);
            }
        }
        if (decorateLevel) decorateLevel(built);
    }

    /// Adds to the built test level before it reports itself (looks, barriers, doors).
    std::function<void(Level&)> decorateLevel;

    Zone& ZoneAt(int index) { return *level->zones[static_cast<std::size_t>(index)]; }
    TableBehaviour& TableAt(int zone, int index) {
        return *ZoneAt(zone).tableBehave[static_cast<std::size_t>(index)];
    }
    static LevelSave& Record() { return *Velmora::SaveController::GetSaveObject<LevelSave>("level"); }

    /// Walks the player onto a pad and waits until the purchase is through (or `seconds` pass).
    void PayAt(PurchaseAreaBehaviour& pad, const IPurchaseObject& target, float seconds = 10.0f) {
        player->transform().SetPosition(pad.transform().position());
        for (float t = 0.0f; t < seconds && !target.IsOpened(); t += 1.0f / 60.0f) Frames(1);
        player->transform().SetPosition({0.0f, 0.0f, -25.0f});
        Frames(2);
    }
    /// Lets tweens and opening animations finish.
    void Settle(float seconds = 1.5f) { Step(seconds); }

    LevelShape shape;
    /// Upgrade data for the scene; none when empty.
    std::string upgradesJson;
    testing_support::TempDir upgradesDir;
    LevelController* controller = nullptr;
    Level* level = nullptr;
    ScriptedPlayer* player = nullptr;
};

}  // namespace level_testing
