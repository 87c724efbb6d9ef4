/*
 * Loads and checks the level list with its scene layouts, then connects the game's systems to that
 * content. Register is the entry point: it calls Load and gives LevelController two callbacks, one
 * that builds a level's scene from its layout and one that fills the controller through Setup and
 * adds the worker prefabs. Setup also assigns the static hooks through which customers, tables,
 * the shop and purchase areas reach one another. Data errors come out of Register before either
 * callback is installed.
 */
#include "content/level/level_content.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "content/level/character_templates.h"
#include "content/level/level_scene_builder.h"
#include "content/level/level_scene_layout.h"
#include "content/level/level_tutorial_builder.h"
#include "content/level/worker_template.h"
#include "core/data/data_file.h"
#include "core/save/save_controller.h"
#include "customers/customer_links.h"
#include "customers/lobby_machine.h"
#include "customers/visitor_behaviour.h"
#include "customers/visitor_spawner.h"
#include "customers/zone_visitor_links.h"
#include "economy/purchase_area_ad_trigger.h"
#include "economy/purchase_area_behaviour.h"
#include "level/level.h"
#include "level/level_controller.h"
#include "level/zone.h"
#include "platform/audio/audio_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "player/player_behavior.h"
#include "shop/dispenser_building.h"
#include "shop/item_color_behaviour.h"
#include "shop/item_controller.h"
#include "shop/item_indicator_behaviour.h"
#include "shop/shop_links.h"
#include "tables/table_links.h"
#include "tables/table_zone.h"
#include "tutorial/tutorial_save.h"

namespace {

/// The order bubble as customers see it, over the item system's bubble on the same object.
class OrderBubble final : public platform::Component, public ICustomerIndicator {
public:
    ItemIndicatorBehaviour* bubble = nullptr;
    platform::GameObject& IndicatorObject() override { return gameObject(); }
    void ChangeQuantity(int quantity) override {
        if (bubble) bubble->ChangeQuantity(quantity);
    }
    // Without a bubble to close, the object itself is switched off, so the indicator does not stay
    // on screen.
    void Disable() override {
        if (bubble)
            bubble->Disable();
        else
            gameObject().SetActive(false);
    }
};

ICustomerIndicator* SpawnOrderBubble(const platform::Vector3& position, Item::Type type, int quantity,
                                     bool noSeat) {
    ItemIndicatorBehaviour* indicator = ItemController::SpawnIndicator(position, type, quantity, noSeat);
    if (!indicator) return nullptr;
    // An indicator that already carries an adapter keeps it; adding one without this check would
    // pile up components on an object that is used again.
    auto* bubble = indicator->GetComponent<OrderBubble>();
    if (!bubble) bubble = &indicator->gameObject().AddComponent<OrderBubble>();
    bubble->bubble = indicator;
    return bubble;
}

void StartFirstSpawner(TableZone* zone) {
    Zone* owner = zone ? zone->AsZone() : nullptr;
    ZoneVisitorLinks* links = ZoneVisitorLinks::Of(owner);
    // Tests run from left to right, so front() is reached only on a non-empty list. Only the
    // zone's first spawner is started; a zone without links or spawners is passed over.
    if (links && !links->visitorSpawners.empty() && links->visitorSpawners.front())
        links->visitorSpawners.front()->StartAutoSpawn(3.0f, false);
}

}  // namespace

LevelContent::Data LevelContent::Load(const std::string& assetsDir) {
    const DataNode list = LoadDataFile(assetsDir, "levels.json");
    Data data;
    data.database = LevelsDatabase::FromData(list);
    if (data.database.levels.empty()) list["levels"].Fail("the level list is empty");
    // The same index is used for the database and the raw list, so both must keep file order. The
    // raw entry supplies the layout name and lets an error point at its place in the file.
    for (std::size_t i = 0; i < data.database.levels.size(); ++i) {
        const DataNode entry = list["levels"][i];
        const int id = data.database.levels[i].id;
        // emplace would keep the first layout and silently drop the second, so a repeated id is
        // refused beforehand.
        if (data.layouts.count(id)) entry["id"].Fail("two levels have id " + std::to_string(id));
        const std::string file = entry.String("layout");
        // The empty test comes first because front() is undefined on an empty string. The two dots
        // are looked for anywhere in the text, so a name such as a..b.json is refused too.
        if (file.empty() || file.find("..") != std::string::npos || file.front() == '/')
            entry["layout"].Fail("expected a file inside the assets folder");
        data.layouts.emplace(id, LevelSceneLayout::Load(assetsDir, file));
    }
    // Every level but the last leads on to the next one of the list, by its own pad.
    for (std::size_t i = 0; i < data.database.levels.size(); ++i) {
        const bool last = i + 1 == data.database.levels.size();
        const LevelSceneLayout& layout = data.layouts.at(data.database.levels[i].id);
        // A level passes when having a pad and being last disagree: an earlier level with a pad
        // gives true == true, the last one without a pad gives false == false. This needs its own
        // loop, after all layouts are in the map.
        if (layout.level.nextLocation.present == !last) continue;
        const DataNode entry = list["levels"][i]["layout"];
        entry.Fail(entry.AsString() +
                   (last ? " has a \"nextLocation\", but no level follows it"
                         : " needs a \"nextLocation\" pad leading to the level that follows"));
    }
    return data;
}

void LevelContent::Register(const std::string& assetsDir, bool skipTutorial) {
    Data loaded = Load(assetsDir);
    // Held by shared pointer because the scene callback outlives this call; copies of the callback
    // then share one map instead of duplicating the layouts.
    auto layouts = std::make_shared<std::map<int, LevelSceneLayout>>(std::move(loaded.layouts));
    const LevelsDatabase database = std::move(loaded.database);

    // Finds the layout by the level's id, not by its place in the list. An id without a layout is
    // logged and nothing is built.
    LevelController::SetLevelSceneBuilder([layouts](platform::Scene&, const LevelData& data) {
        auto it = layouts->find(data.id);
        if (it == layouts->end()) {
            platform::Log::Error("[LevelContent]: level " + std::to_string(data.id) + " has no layout");
            return;
        }
        // This level's racks say what its customers ask for.
        VisitorBehaviour::SetOrderTables(it->second.OrderTables());
        // The scene is built first, because the tutorial builder works on its result.
        LevelTutorialBuilder::Build(LevelSceneBuilder::Build(platform::Engine::Current(), it->second));
    });
    std::size_t zones = 0;
    // The largest zone count of the levels: with 2, 4 and 3 zones the result is 4, enough worker
    // entries for the level with the most.
    for (const auto& [id, layout] : *layouts) zones = std::max(zones, layout.zones.size());
    LevelController::SetLevelContentSetup([database, zones, skipTutorial](LevelController& controller) {
        // A level list already on the controller wins over the loaded one.
        if (controller.levelsDatabase.levels.empty()) controller.levelsDatabase = database;
        Setup(controller, skipTutorial);
        // One worker pool per zone index, all from the one worker template.
        if (controller.workerPrefabObject.empty())
            controller.workerPrefabObject.assign(zones, WorkerTemplate::Worker());
    });
}

// Fills only the slots that are still empty, so prefabs and looks set on the controller beforehand
// are kept; the hooks assigned further down are overwritten regardless. With skipTutorial set,
// only a save whose stage is None is moved to Done, so a tutorial already begun keeps its stage.
void LevelContent::Setup(LevelController& controller, bool skipTutorial) {
    using platform::Prefab;
    if (!controller.navMeshSurface)
        controller.navMeshSurface = &controller.gameObject().AddComponent<platform::NavMeshSurface>();
    if (!controller.purchaseZoneObject.valid())
        controller.purchaseZoneObject = PurchaseAreaBehaviour::DefaultPrefab("ZonePurchaseArea");
    if (!controller.tablePurchaseZoneObject.valid())
        controller.tablePurchaseZoneObject = PurchaseAreaBehaviour::DefaultPrefab("TablePurchaseArea");
    if (!controller.dispenserUpgradePurchaseObject.valid())
        controller.dispenserUpgradePurchaseObject = PurchaseAreaBehaviour::DefaultPrefab("StallUpgradeArea");
    if (!controller.purchaseAreaAdTriggerObject.valid())
        controller.purchaseAreaAdTriggerObject = Prefab(
            "PurchaseAreaAdTrigger", [](platform::GameObject& root) { PurchaseAreaAdTrigger::Build(root); });
    if (!controller.playerPrefabObject.valid()) controller.playerPrefabObject = CharacterTemplates::Player();
    // Taken by reference, so the looks filled in here land in the controller's own database.
    AnimalsDatabase& looks = controller.animalsDatabase;
    if (looks.customerModels.empty()) looks.customerModels = CharacterTemplates::CustomerLooks();
    if (looks.vipModels.empty()) looks.vipModels = CharacterTemplates::VipLooks();
    if (looks.playerGraphicsModels.empty()) looks.playerGraphicsModels = CharacterTemplates::PlayerModels();

    CustomerLinks::getItem = [](Item::Type type) -> const Item* { return ItemController::GetItem(type); };
    CustomerLinks::spawnIndicator = &SpawnOrderBubble;
    CustomerLinks::changeToBag = [](platform::GameObject& item) {
        if (auto* look = item.GetComponentInChildren<ItemColorBehaviour>(true)) look->ChangeToBag();
    };
    CustomerLinks::playMoneyParticle = [] {
        if (PlayerBehavior* player = PlayerBehavior::GetBehavior()) player->PlayMoneyPickUpParticle();
    };
    TableLinks::takeTrashPiece = [] { return ItemController::TakeItemObject(Item::Type::Trash); };
    LobbyMachine::takeItemObject = [](Item::Type type) { return ItemController::TakeItemObject(type); };
    // The player's pick chain asks the dispenser again after each arrival; only a player still inside gets
    // more.
    PlayerBehavior::continueDispenser = [](DispenserBuilding* dispenser) {
        if (dispenser && dispenser->IsPlayerEnteredZone()) dispenser->EnableDispenser();
    };
    // The result is null when the controller makes no trigger or the object lacks the component.
    PurchaseAreaBehaviour::createAdTrigger = []() -> PurchaseAreaAdTrigger* {
        platform::GameObject* trigger = LevelController::CreatePurchaseAreaAdTrigger();
        return trigger ? trigger->GetComponent<PurchaseAreaAdTrigger>() : nullptr;
    };
    // The first rack of a later zone brings that zone's customers.
    ShopLinks::OnFirstRackOfZoneOpened.Add(&StartFirstSpawner);
    // A rack's new level is celebrated with its zone's tune.
    ShopLinks::OnRackUpgraded.Add([](TableZone* zone) {
        // Level, drummer and zone may each be missing, and then no tune is played.
        Level* level = LevelController::CurrentLevel();
        if (level && level->drummer && zone) level->drummer->PlayZoneTune(zone->ZoneID());
    });
    // The sound the drummer plays its tunes on, handed to it once the level is up.
    if (!controller.gameplaySound) {
        // The volume and the registration as music apply only to a source made here; one set
        // beforehand is left alone.
        controller.gameplaySound = &controller.gameObject().AddComponent<platform::AudioSource>();
        controller.gameplaySound->volume = 0.8f;
        platform::AudioController::AddMusic(controller.gameplaySound);
    }

    // Asked to skip the tutorial, a new game begins where the tutorial ends: the shop open with its
    // first rack, that rack's dispenser and the cash desk.
    if (skipTutorial)
        if (auto* tutorial = Velmora::SaveController::GetSaveObject<TutorialSave>("tutorial");
            tutorial && tutorial->TutorialStage == TutorialStage::None)
            tutorial->TutorialStage = TutorialStage::Done;
}
