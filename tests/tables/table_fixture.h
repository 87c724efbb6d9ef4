#pragma once

// Shared by the pad and table suites: an engine with the tween scheduler, the save store and both
// currencies; a pool of real pad templates; a scripted payer that pays like the player's routine; and a
// stand-in zone that answers what objects ask of their zone.

#include <memory>
#include <string>
#include <vector>

#include "core/save/save_controller.h"
#include "core/tween/tween.h"
#include "economy/currencies_controller.h"
#include "economy/currencies_database.h"
#include "economy/i_purchase_object.h"
#include "economy/purchase_area_ad_trigger.h"
#include "economy/purchase_area_behaviour.h"
#include "economy/purchase_player.h"
#include "platform/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/routine.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "support/engine_fixture.h"
#include "tables/table_behaviour.h"
#include "tables/table_links.h"
#include "tables/table_zone.h"

namespace table_testing {

/// Pays like the player's routine: after 0.5 s, every 0.025 s, 1, 2, 3 … of the target's price currency
/// while the wallet holds any, then completes the target and lets go of it.
class ScriptedPayer : public platform::Component, public PurchasePlayer {
public:
    IPurchaseObject* active = nullptr;
    int setCalls = 0;
    int resetCalls = 0;
    int completions = 0;

    void SetPurchaseObject(IPurchaseObject& target, bool /*canSkip*/) override {
        ++setCalls;
        StopRoutine(routine);
        active = &target;
        routine = StartRoutine(Pay(&target));
    }
    void ResetPurchaseObject(IPurchaseObject& target) override {
        if (active != &target) return;
        ++resetCalls;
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
        ++completions;
        target->OnPurchaseCompleted();
        ResetPurchaseObject(*target);
    }

    platform::RoutineHandle routine;
};

/// The zone side of the objects of one zone, with its cases' pad unlocks counted.
class StandInZone : public TableZone {
public:
    int id = 0;
    std::vector<TableBehaviour*> tableBehave;
    int unlockableTables = 0;
    int activeNursesAmount = 0;
    platform::GameObject* tableLockZone = nullptr;
    std::vector<bool> canBeUnlock;
    std::vector<int> caseUnlocks;

    int ZoneID() const override { return id; }
    const std::vector<TableBehaviour*>& PurchaseOrder() const override { return tableBehave; }
    int& UnlockableTables() override { return unlockableTables; }
    int ActiveNursesAmount() const override { return activeNursesAmount; }
    platform::GameObject* TableLockZone() const override { return tableLockZone; }
    int PurchaseCasesCount() const override { return static_cast<int>(canBeUnlock.size()); }
    bool CanBeUnlock(int index) const override { return canBeUnlock[static_cast<std::size_t>(index)]; }
    platform::Transform* UnlockPurchaseCase(int index) override {
        canBeUnlock[static_cast<std::size_t>(index)] = true;
        ++caseUnlocks[static_cast<std::size_t>(index)];
        return nullptr;
    }
    void SetCases(int count) {
        canBeUnlock.assign(static_cast<std::size_t>(count), false);
        caseUnlocks.assign(static_cast<std::size_t>(count), 0);
    }
    /// What the zone does at level start: initialise in order, lock everything past the unlocked count.
    void InitialiseTables() {
        for (std::size_t i = 0; i < tableBehave.size(); ++i) {
            tableBehave[i]->Initialise(this, true);
            if (static_cast<int>(i) > unlockableTables)
                tableBehave[i]->Lock();
            else
                tableBehave[i]->Unlock();
        }
    }
};

class PurchaseFixture : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Boot();
    }
    void TearDown() override {
        Velmora::SaveController::WaitForWrites();
        EngineFixture::TearDown();
    }
    /// A restart of the game on the same data folder.
    void RestartGame() {
        Velmora::SaveController::WaitForWrites();
        pads.clear();
        Restart();
        Boot();
    }

    void Boot() {
        engine().CreateGameObject("Tweens").AddComponent<Velmora::Tween>();
        Velmora::Tween::Init(300, 30, 0, false);
        Velmora::SaveController::Initialise(0.0f, false, false);
        auto database = std::make_shared<CurrenciesDatabase>();
        database->currencies.push_back(std::make_shared<Currency>(Currency::Type::Money, "money", true));
        database->currencies.push_back(std::make_shared<Currency>(Currency::Type::SkipIt, "skipit", false));
        auto& currencies = engine().CreateGameObject("Currencies").AddComponent<CurrenciesController>();
        currencies.currenciesDatabase = database;
        currencies.Initialise();
        TableLinks::createTablePurchaseZone = [this] { return TakePad(); };
    }

    /// The first free pad, or a new one from the pad template (what the level's pad pool does).
    PurchaseAreaBehaviour* TakePad() {
        for (PurchaseAreaBehaviour* pad : pads)
            if (!pad->gameObject().activeSelf()) {
                pad->gameObject().SetActive(true);
                return pad;
            }
        platform::GameObject& object = engine().Instantiate(padTemplate);
        pads.push_back(object.GetComponent<PurchaseAreaBehaviour>());
        return pads.back();
    }

    /// A player standing far from everything, carrying the scripted payer.
    ScriptedPayer& CreatePlayer() {
        platform::GameObject& player = engine().CreateGameObject("Player");
        player.SetTag("Player");
        player.transform().SetPosition({500.0f, 0.0f, 500.0f});
        player.AddComponent<platform::SphereCollider>().radius = 0.5f;
        return player.AddComponent<ScriptedPayer>();
    }
    static void MoveTo(platform::Component& who, const platform::Vector3& position) {
        who.transform().SetPosition(position);
    }

    /// A table at `position` with a model child; its settings as the layout would give them.
    TableBehaviour& CreateTable(const std::string& name, const platform::Vector3& position, int price,
                                TableType type = TableType::None) {
        // Wired inside a build scope, as a layout builder does, so Awake sees the references.
        platform::Engine::BuildScope scope(engine());
        platform::GameObject& object = engine().CreateGameObject(name);
        object.transform().SetPosition(position);
        platform::GameObject& model = engine().CreateGameObject("Graphics", &object.transform());
        model.transform().SetLocalScale({2.0f, 1.0f, 2.0f});
        TableBehaviour& table = object.AddComponent<TableBehaviour>();
        table.graphicsObject = &model;
        table.priceAmount = price;
        table.tableType = type;
        table.objectName = name;
        return table;
    }

    static std::string AmountText(const PurchaseAreaBehaviour& pad) { return pad.amountText->text; }
    static float Fill(const PurchaseAreaBehaviour& pad) { return pad.fillSlider->value(); }

    platform::Prefab padTemplate = PurchaseAreaBehaviour::DefaultPrefab("TablePurchaseArea");
    std::vector<PurchaseAreaBehaviour*> pads;
};

}  // namespace table_testing
