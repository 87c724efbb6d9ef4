#include "content/level/level_tutorial_builder.h"

#include <string>
#include <vector>

#include "core/save/save_controller.h"
#include "customers/visitor_spawner.h"
#include "customers/zone_visitor_links.h"
#include "level/level.h"
#include "level/zone.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/transform.h"
#include "shop/dispenser_building.h"
#include "shop/store_stall_behaviour.h"
#include "shop/takeaway_counter_behaviour.h"
#include "shop/trash_bin_behaviour.h"
#include "staff/cashier_worker_behaviour.h"
#include "tables/table_behaviour.h"
#include "tutorial/level_tutorial_behaviour.h"
#include "tutorial/tutorial_save.h"
#include "ui/ui_controller.h"
#include "ui/ui_game.h"

namespace {

/// Sold during the tutorial: the object is no longer open from the start and gets `price` when it has none.
void SellDuringTutorial(TableBehaviour* table, int price) {
    if (!table || !table->isPermanentOpened) return;
    table->isPermanentOpened = false;
    if (table->priceAmount <= 0) table->priceAmount = price;
}

std::vector<std::string> GuidanceTexts(const Zone* zone) {
    std::vector<std::string> texts;
    if (!zone) return texts;
    for (const TableBehaviour* table : zone->tableBehave)
        texts.push_back(table ? "Unlock the " + table->gameObject().name() + "!" : std::string());
    return texts;
}

}  // namespace

LevelTutorialBehaviour* LevelTutorialBuilder::Build(Level& level) {
    if (level.zones.empty() || !level.zones.front()) return nullptr;
    Zone& shop = *level.zones.front();
    ZoneVisitorLinks* links = ZoneVisitorLinks::Of(&shop);
    auto& tutorial = level.gameObject().AddComponent<LevelTutorialBehaviour>();
    level.levelTutorialBehaviour = &tutorial;

    tutorial.firstZone = &shop;
    tutorial.firstMoneyStackBehaviour = shop.moneyStackBehaviour;
    StoreStallBehaviour* firstRack = nullptr;
    StoreStallBehaviour* secondRack = nullptr;
    if (links) {
        if (!links->storeStallBehaviours.empty())
            firstRack = dynamic_cast<StoreStallBehaviour*>(links->storeStallBehaviours[0]);
        if (links->storeStallBehaviours.size() > 1)
            secondRack = dynamic_cast<StoreStallBehaviour*>(links->storeStallBehaviours[1]);
        if (!links->takeawayCounter.empty())
            tutorial.takeawayCounterBehaviour =
                dynamic_cast<TakeawayCounterBehaviour*>(links->takeawayCounter.front().counter);
    }
    tutorial.firstTableBehaviour = firstRack;
    tutorial.secondTableBehaviour = secondRack;
    // The next rack is held back while the cash desk is bought and again while the first toys go out.
    tutorial.allTables = {firstRack, secondRack, secondRack};
    tutorial.FirstMachine = firstRack ? firstRack->dispenser : nullptr;
    if (TakeawayCounterBehaviour* counter = tutorial.takeawayCounterBehaviour) {
        tutorial.secondMoneyStackBehaviour = counter->moneyStackBehaviour;
        if (counter->CashierWorker())
            tutorial.hireZoneTransform = counter->CashierWorker()->purchaseZoneTransform;
    }
    if (!shop.secretaryBehaviours.empty()) {
        // The HR office sells the upgrades too: it is the upgrade office as well.
        tutorial.HrOffice = shop.secretaryBehaviours.front();
        tutorial.UpgradeOffice = shop.secretaryBehaviours.front();
    }
    if (auto* bin = shop.gameObject().GetComponentInChildren<TrashBinBehaviour>(true))
        tutorial.trashBin = &bin->transform();
    if (!shop.zonePurchaseCases.empty())
        tutorial.firstZonePurchaseTransform = shop.zonePurchaseCases[0].zonePurchaseTransform;
    if (shop.zonePurchaseCases.size() > 1)
        tutorial.secondZonePurchaseTransform = shop.zonePurchaseCases[1].zonePurchaseTransform;
    tutorial.UnlockStrings = GuidanceTexts(&shop);
    if (level.zones.size() > 1) tutorial.UnlockStringsZone2 = GuidanceTexts(level.zones[1]);
    // The HUD's floor power-ups: their search starts with the office stage, the skip-it gift comes at the
    // end.
    tutorial.searchPowerUps = [] {
        if (UIGame* hud = UIController::GamePage()) hud->SearchPowerUpFunc();
    };
    tutorial.spawnSkipItArea = [] {
        if (UIGame* hud = UIController::GamePage()) hud->SpawnSkipItArea();
    };

    // Customers of the first lesson come from a spawner of the tutorial's own at the shop's entrance,
    // so the shop's spawner can still be started for good once real play begins.
    if (links && !links->visitorSpawners.empty() && links->visitorSpawners.front()) {
        VisitorSpawner& shopSpawner = *links->visitorSpawners.front();
        platform::GameObject& object =
            level.gameObject().engine().CreateGameObject("TutorialVisitorSpawner", &shop.transform());
        object.transform().SetPosition(shopSpawner.transform().position());
        auto& spawner = object.AddComponent<VisitorSpawner>();
        spawner.spawnPoint = shopSpawner.spawnPoint;
        spawner.spawnRadius = shopSpawner.spawnRadius;
        tutorial.visitorSpawner = &spawner;
    }

    const auto* save = Velmora::SaveController::GetSaveObject<TutorialSave>("tutorial");
    if (!save || save->TutorialStage != TutorialStage::Done) {
        if (shop.price <= 0) shop.price = TUTORIAL_SHOP_PRICE;
        SellDuringTutorial(firstRack, TUTORIAL_FIRST_RACK_PRICE);
        SellDuringTutorial(tutorial.takeawayCounterBehaviour, TUTORIAL_CASH_DESK_PRICE);
    }
    return &tutorial;
}
