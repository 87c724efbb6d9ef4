/*
 * Runs one area of the shop from its saved state into play and back, along with the pad that sells
 * it. Load fills the fields first; Initialise then brings up an open zone or leaves a closed one
 * tinted. A paid pad leads through OnPurchaseCompleted to ActivateWithAnimation, which sets up the
 * same contents with the opening effects. Zones are chained by their purchase cases: an open zone
 * puts out the pad of a closed linked zone and blocks or frees it. Delayed work sits in one tween
 * list that OnDestroy stops, and upgrade events refresh the worker figures.
 */
#include "level/zone.h"

#include <algorithm>
#include <limits>

#include "analytics/analytics_manager.h"
#include "core/particles/particles_controller.h"
#include "core/save/loaded_value.h"
#include "core/save/record_json.h"
#include "core/save/save_controller.h"
#include "core/tween/scene_tweens.h"
#include "core/tween/transform_tweens.h"
#include "core/tween/tween.h"
#include "core/tween/tween_cases.h"
#include "customers/customer_links.h"
#include "customers/visitor_spawner.h"
#include "customers/zone_visitor_links.h"
#include "economy/currencies_controller.h"
#include "economy/money_stack_behaviour.h"
#include "economy/nurse_movement_speed_upgrade.h"
#include "economy/nurse_strength_upgrade.h"
#include "economy/purchase_area_behaviour.h"
#include "economy/upgrades_controller.h"
#include "economy/upgrades_events_handler.h"
#include "level/level_controller.h"
#include "level/level_player.h"
#include "level/nav_mesh_controller.h"
#include "level/physics_door_behaviour.h"
#include "level/shop_open_animation.h"
#include "level/zone_links.h"
#include "level/zone_open_animation.h"
#include "level/zone_worker.h"
#include "platform/audio/audio_controller.h"
#include "platform/audio/haptics.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/render/material.h"
#include "platform/transform.h"
#include "shop/dispenser_building.h"
#include "shop/store_stall_behaviour.h"
#include "shop/takeaway_counter_behaviour.h"
#include "staff/cashier_worker_behaviour.h"
#include "tables/table_behaviour.h"
#include "tutorial/tutorial_controller.h"

using platform::Vector3;
using Velmora::LevelSystem::NavMeshController;
using Velmora::Upgrades::UpgradesEventsHandler;
using Velmora::Upgrades::UpgradeType;

namespace {
constexpr float HAPTIC_INTENSITY = 0.5f;
constexpr float HAPTIC_SHARPNESS = 0.7f;
}  // namespace

int Zone::PARTICLE_CONFETTI_HASH() {
    static const int hash = Velmora::ParticlesController::GetHash("Table Confetti");
    return hash;
}

bool Zone::TutorialFinished() {
    return TutorialController::CurrentTutorialStage() == TutorialStage::Done;
}

// The pending tweens hold plain pointers to the door and the barriers, and the upgrade listener
// holds this zone, so they must be stopped before the objects go.
void Zone::OnDestroy() {
    for (const Velmora::TweenCasePtr& tween : tweens_) Velmora::Tween::KillActive(tween);
    tweens_.clear();
    upgradeListener_.Reset();
}

// ---------------------------------------------------------------------------------------------
// Life cycle

void Zone::Initialise(LevelPlayer* /*player*/) {
    isInitialised = true;
    // Zone 0 counts as open once the tutorial is done, whatever the save says. This has to come
    // before the look is initialised and before the branch below, since both go by the zone's
    // state.
    if (TutorialFinished() && id == 0) isOpened = true;
    zoneOpenAnimation = GetComponent<ZoneOpenAnimation>();
    if (zoneOpenAnimation) zoneOpenAnimation->OnZoneInitialised(*this);

    if (isOpened || isPermanentOpened) {
        InitialiseSpawners();
        InitialiseTables(true);
        for (TableBehaviour* desk : secretaryBehaviours) {
            if (!desk) continue;
            desk->Initialise(this, false);
            // During the tutorial a desk starts locked; afterwards it keeps the state its own
            // Initialise gave it.
            if (!TutorialFinished()) desk->Lock();
        }
        if (AutoMachine) {
            AutoMachine->Initialise(this, false);
            if (TutorialFinished())
                AutoMachine->Unlock();
            else
                AutoMachine->Lock();
        }
        if (moneyStackBehaviour) moneyStackBehaviour->Initialise(this);
        nurseZoneSettings.Initialise(*this);
        OpenDoorNextFrame();

        for (ZonePurchaseCase& purchaseCase : zonePurchaseCases) {
            Zone* linked = purchaseCase.linkedZone;
            if (!linked) continue;
            // A neighbour that is already open needs no pad; its case is only marked, so that
            // CanBeUnlock answers true for it.
            if (linked->isOpened || linked->isPermanentOpened) {
                purchaseCase.canBeUnlock = true;
                continue;
            }
            linked->CreatePurchaseZone(purchaseCase.zonePurchaseTransform
                                           ? purchaseCase.zonePurchaseTransform->position()
                                           : Vector3{0.0f});
            // The rule the zone's tables apply when one of them opens: a restart offers what play offered.
            if (BoughtTablesPercentage() > TableBehaviour::NextZoneUnlockPercentage(id)) {
                linked->Unlock();
                purchaseCase.canBeUnlock = true;
            } else {
                linked->Lock();
            }
        }
        TintFloor(3.0f);
        waitingCustomersAmount = 0;
        // Customers come once the zone's first rack is open; a rack bought later starts them itself.
        if (ZoneVisitorLinks* links = ZoneVisitorLinks::Of(this)) {
            const bool firstRackOpen = !links->storeStallBehaviours.empty() &&
                                       links->storeStallBehaviours.front() &&
                                       links->storeStallBehaviours.front()->IsRackOpened();
            if (firstRackOpen && !links->visitorSpawners.empty() && links->visitorSpawners.front())
                links->visitorSpawners.front()->StartAutoSpawn(3.0f, false);
        }
    } else {
        if (zoneMaterial) zoneMaterial->SetColor(platform::Material::COLOR, closedColor);
        // While zone 0 is still closed it offers only its first purchase case, and the pad is
        // neither blocked nor freed here.
        if (id == 0 && !zonePurchaseCases.empty()) {
            const ZonePurchaseCase& first = zonePurchaseCases.front();
            if (first.linkedZone)
                first.linkedZone->CreatePurchaseZone(
                    first.zonePurchaseTransform ? first.zonePurchaseTransform->position() : Vector3{0.0f});
        }
    }

    // Done for closed zones too, so their worker figures are already up to date when they are
    // bought later in the same session.
    ListenToUpgrades();
    RecalculateNurseSpeed();
    RecalculateNurseStrength();
}

// Initialises the tables in list order and locks those beyond unlockableTables. With
// `applyNextTableRule` the table after the last unlocked one may be offered as well; a freshly
// bought zone passes false and gets only the plain rule.
void Zone::InitialiseTables(bool applyNextTableRule) {
    const int count = static_cast<int>(tableBehave.size());
    for (int i = 0; i < count; ++i) {
        TableBehaviour* table = tableBehave[static_cast<std::size_t>(i)];
        if (!table) continue;
        table->Initialise(this, true);  // a bought table raises unlockableTables
        // Compared after the table's own Initialise, because a bought table may just have raised
        // the limit. If the limit stands at 2 in a list of six, tables 0 to 2 are unlocked and 3
        // to 5 are locked.
        if (i > unlockableTables)
            table->Lock();
        else
            table->Unlock();
    }
    if (!applyNextTableRule) return;
    // Decided once all tables are in, so that a later table's own Lock() cannot undo the offer of a big
    // table next to the last unlocked one (the live unlock chain makes the same offer).
    const int u = unlockableTables;
    // Stops when the limit already reaches the last table: with six tables and a limit of 5 there
    // is no index 6 to offer.
    if (u < 0 || u + 1 >= count) return;
    TableBehaviour* current = tableBehave[static_cast<std::size_t>(u)];
    TableBehaviour* next = tableBehave[static_cast<std::size_t>(u + 1)];
    if (!current || !next) return;
    // Compares the enum values as numbers, so this relies on the table types being declared in
    // order of size.
    const bool nextIsBig = static_cast<int>(next->tableType) >= static_cast<int>(TableType::FourChairs);
    if (nextIsBig && current->tableType != TableType::TwoChairs) {
        // The lock marker is hidden together with the offer, otherwise it would still stand over
        // tables that can now be bought.
        if (tableLockZone && tableLockZone->activeSelf()) tableLockZone->SetActive(false);
        next->Unlock();
    } else if (next->isMachine && TutorialFinished()) {
        next->Unlock();
    }
}

void Zone::InitialiseSpawners() {
    if (ZoneVisitorLinks* links = ZoneVisitorLinks::Of(this))
        for (VisitorSpawner* spawner : links->visitorSpawners)
            if (spawner) spawner->Initialise(this);
}

void Zone::CreatePurchaseZone(const Vector3& position) {
    if (zonePurchaseBehaviour) {
        // A second open neighbour asking for the same pad moves it instead of taking another from the pool.
        zonePurchaseBehaviour->transform().SetPosition(position);
        return;
    }
    PurchaseAreaBehaviour* pad = LevelController::CreatePurchaseZone();
    // Without a pad the pointer stays null. Locking, unlocking and payments then pass over the
    // pad, and the next call here asks the pool again.
    if (!pad) {
        platform::Log::Warning("[Zone]: zone " + std::to_string(id) + " got no purchase pad from the pool");
        return;
    }
    zonePurchaseBehaviour = pad;
    pad->transform().SetPosition(position);
    // The zone hands itself over as the object for sale, so payments and the completed purchase
    // come back to PlaceCurrency and OnPurchaseCompleted.
    pad->Initialise(this, false, false, false, false, false);
}

// Blocks only the pad: the zone's own state is not touched, and without a pad the call does
// nothing. A block set before the pad exists is therefore not remembered, which is why callers
// create the pad first.
void Zone::Lock() {
    if (zonePurchaseBehaviour) zonePurchaseBehaviour->SetBlockState(true);
}

void Zone::Unlock() {
    if (zonePurchaseBehaviour) zonePurchaseBehaviour->SetBlockState(false);
}

void Zone::PlaceCurrency(int amount) {
    // An open zone takes no more money, so the paid amount stays as it was when the zone opened.
    if (isOpened) return;
    Velmora::SaveController::MarkAsSaveIsRequired();
    placedCurrencyAmount += amount;
    // The pad shows the rest to pay: with a price of 1000 and 300 already placed, 200 more makes
    // 500 and leaves 500 on the pad.
    if (zonePurchaseBehaviour) zonePurchaseBehaviour->SetAmount(price - placedCurrencyAmount);
}

// Turns a full payment into an open zone. The contents are activated before the tutorial and the
// purchase listeners are told, so that they find the zone already open and its tables initialised.
void Zone::OnPurchaseCompleted() {
    isOpened = true;
    ActivateWithAnimation();

    platform::AudioController::PlaySound("locationOpenSound");
    if (platform::GameObject* player = LevelController::PlayerObject())
        Velmora::ParticlesController::PlayParticle(PARTICLE_CONFETTI_HASH(), player->transform().position());
    Velmora::SaveController::MarkAsSaveIsRequired();

    if (zonePurchaseBehaviour) {
        zonePurchaseBehaviour->Disable();
        // Cleared so that later calls do not move, block or refill a pad this zone has given up.
        zonePurchaseBehaviour = nullptr;
    }
    TutorialController::OnZoneOpened(this);
    ZoneLinks::OnZoneBought.Invoke(*this);
    // Zone 0 never triggers the rating prompt. The call is kept with the other tweens, so it is
    // dropped if the zone is destroyed within the five seconds.
    if (id != 0)
        tweens_.push_back(Velmora::Tween::DelayedCall(5.0f, [] { ZoneLinks::OnRateUsDue.Invoke(); }));
    Velmora::SaveController::MarkAsSaveIsRequired();
    platform::Haptics::Pulse(HAPTIC_INTENSITY, HAPTIC_SHARPNESS);
}

void Zone::ActivateWithAnimation() {
    // Runs once per zone object. Initialise does not set this flag, so a zone it has already
    // brought up can still pass through here; the steps below have to bear a second set-up.
    if (isActivated) return;
    isActivated = true;
    isOpened = true;

    InitialiseSpawners();
    InitialiseTables(false);
    for (TableBehaviour* desk : secretaryBehaviours) {
        if (!desk) continue;
        // A desk that is also listed among the tables was initialised by InitialiseTables just
        // above; a second call with the other flag would set it up again.
        if (std::find(tableBehave.begin(), tableBehave.end(), desk) != tableBehave.end()) continue;
        desk->Initialise(this, false);
    }
    if (AutoMachine) {
        AutoMachine->Initialise(this, false);
        if (TutorialFinished())
            AutoMachine->Unlock();
        else
            AutoMachine->Lock();
    }
    if (moneyStackBehaviour) moneyStackBehaviour->Initialise(this);
    nurseZoneSettings.Initialise(*this);

    OpenDoorNextFrame();
    // The first zone's look plays its opening too: without it the shop's walls kept their locked
    // colour until the next start.
    if (zoneOpenAnimation) zoneOpenAnimation->OnZoneOpened();

    for (ZonePurchaseCase& purchaseCase : zonePurchaseCases) {
        Zone* linked = purchaseCase.linkedZone;
        if (!linked || linked->isOpened || linked->isPermanentOpened) continue;
        linked->CreatePurchaseZone(purchaseCase.zonePurchaseTransform
                                       ? purchaseCase.zonePurchaseTransform->position()
                                       : Vector3{0.0f});
        // Neighbours of a newly opened zone are shown but blocked; UnlockPurchaseCase frees them
        // later, and on a restart Initialise decides by the share of tables.
        linked->Lock();
    }
    TintFloor(1.0f);
    if (id == 0)
        if (ShopOpenAnimation* shop = GetComponent<ShopOpenAnimation>()) shop->Animation();
    ShrinkBarriers();

    // Asks for a walkable surface at once, while the barriers may still be shrinking;
    // ShrinkBarriers asks again when they are gone.
    NavMeshController::RecalculateNavMesh(nullptr);
    platform::Haptics::Pulse(HAPTIC_INTENSITY, HAPTIC_SHARPNESS);
    AnalyticsManager::SendGameEvent("Zone_" + std::to_string(id + 1) + "_Start");
}

void Zone::OpenDoorNextFrame() {
    if (!physicsDoorBehaviour) return;
    // The callback takes the door pointer rather than the zone, and goes into the tween list so
    // that it cannot run after the zone is destroyed.
    PhysicsDoorBehaviour* door = physicsDoorBehaviour;
    tweens_.push_back(Velmora::Tween::NextFrame([door] { door->SetState(true); }));
}

void Zone::TintFloor(float duration) {
    if (!zoneMaterial) return;
    // The colour is put back to closed first, so the fade starts from the same colour even if the
    // material still holds the open one.
    zoneMaterial->SetColor(platform::Material::COLOR, closedColor);
    tweens_.push_back(Velmora::DOColor(zoneMaterial, platform::Material::COLOR, openedColor, duration));
}

// Flattens the barriers one by one and switches off their parent after the last. Only a zone with
// the SecondZoneOpenAnimation look has barriers to shrink.
void Zone::ShrinkBarriers() {
    auto* look = GetComponent<SecondZoneOpenAnimation>();
    if (!look || !look->disabledEnvironmentObject) return;
    platform::GameObject* barriers = look->disabledEnvironmentObject;
    const std::vector<platform::Transform*> children = barriers->transform().children();
    // With no children no tween would ever finish, so the parent is switched off here directly.
    if (children.empty()) {
        barriers->SetActive(false);
        NavMeshController::RecalculateNavMesh(nullptr);
        return;
    }
    // All the shrink tweens share this counter. With three children it goes 3, 2, 1, 0, and only
    // the callback that brings it to 0 hides the parent and rebuilds the surface, so that happens
    // once whichever tween ends last.
    auto remaining = std::make_shared<int>(static_cast<int>(children.size()));
    for (platform::Transform* child : children) {
        Velmora::TweenCasePtr shrink = Velmora::DOScaleY(*child, 0.0f, 0.4f);
        shrink->SetEasing(Velmora::Ease::Type::Linear);
        shrink->OnComplete([remaining, barriers] {
            if (--*remaining > 0) return;
            barriers->SetActive(false);
            NavMeshController::RecalculateNavMesh(nullptr);
        });
        tweens_.push_back(shrink);
    }
}

// Copies a save record into the zone before Initialise runs. Entries are matched to objects by
// their place in the list, so reordering a list in the scene would hand saved states to other
// objects.
void Zone::Load(const ZoneSave& zoneSave) {
    const std::string where = "zone " + std::to_string(id) + " ";
    isOpened = zoneSave.isOpened;
    // Only the lower ends of what is paid in: the prices come with the purchase chain, after this.
    placedCurrencyAmount = Velmora::LoadedInRange(
        zoneSave.placedCurrencyAmount, 0, std::numeric_limits<int>::max(), where + "placedCurrencyAmount");
    // The shorter list sets the limit: a save of four tables read into a zone of six fills the
    // first four and leaves the other two at their defaults.
    const std::size_t tables = std::min(zoneSave.tableBehave.size(), tableBehave.size());
    for (std::size_t i = 0; i < tables; ++i)
        if (TableBehaviour* table = tableBehave[i]) table->Load(zoneSave.tableBehave[i]);
    const std::size_t desks = std::min(zoneSave.secretaryBehvaior.size(), secretaryBehaviours.size());
    for (std::size_t i = 0; i < desks; ++i)
        if (TableBehaviour* desk = secretaryBehaviours[i]) desk->Load(zoneSave.secretaryBehvaior[i]);
    if (AutoMachine) AutoMachine->Load(zoneSave.autoMachine);
    // The machines read their stock from here when they are initialised.
    savedLobbyMachine_ = zoneSave.lobbMachine;
    savedLobbyMachines_ = zoneSave.lobbyMachines;
    LoadDispensers(zoneSave.dispenserSettings);
    const std::vector<CashierWorkerBehaviour*> cashiers = Cashiers();
    for (std::size_t i = 0; i < std::min(cashiers.size(), zoneSave.cashiers.size()); ++i)
        cashiers[i]->Load(zoneSave.cashiers[i]);
    for (std::size_t i = 0; i < std::min(storeStallBehaviours.size(), zoneSave.rackStock.size()); ++i)
        if (StoreStallBehaviour* rack = storeStallBehaviours[i]) rack->LoadStock(zoneSave.rackStock[i]);
    // The number of hires is not checked against the offers here; NurseZoneSettings::Initialise
    // does that.
    nurseZoneSettings.Load(zoneSave.nurseSettings);
    _NupgradeSave = zoneSave._workerLevelSave;
    // Level L selects stage L of the upgrade (and L + 1 is asked for): no further than its last stage.
    const auto highestLevel = [](Velmora::Upgrades::UpgradeType type) {
        const auto* upgrade = UpgradesController::FindUpgrade(type);
        // An upgrade with five stages allows levels 0 to 4. Without upgrade data the bound stays
        // one below the largest int, so that adding 1 to a level cannot overflow.
        return upgrade ? upgrade->UpgradesCount() - 1 : std::numeric_limits<int>::max() - 1;
    };
    _NupgradeSave.SpeedUpgradeLevel = Velmora::LoadedInRange(
        _NupgradeSave.SpeedUpgradeLevel, 0, highestLevel(Velmora::Upgrades::UpgradeType::NurseSpeed),
        where + "SpeedUpgradeLevel");
    _NupgradeSave.StrengthUpgradeLevel = Velmora::LoadedInRange(
        _NupgradeSave.StrengthUpgradeLevel, 0, highestLevel(Velmora::Upgrades::UpgradeType::NurseStrength),
        where + "StrengthUpgradeLevel");
}

// Each dispenser record is read on its own, so one unreadable entry costs only that dispenser its
// saved state. A missing dispenser or an empty entry is passed over without a warning.
void Zone::LoadDispensers(const std::vector<RawSaveEntry>& entries) {
    for (std::size_t i = 0; i < std::min(entries.size(), dispensers.size()); ++i) {
        if (!dispensers[i] || entries[i].Empty()) continue;
        DispenserBuilding::SaveData record;
        Velmora::RecordReadReport report;
        Velmora::RecordJson::FromJson(entries[i].json, record, report);
        if (!report.Ok()) {
            platform::Log::Warning("[Zone]: save: zone " + std::to_string(id) + " dispenserSettings[" +
                                   std::to_string(i) + "]: " + report.Summary() +
                                   "; the dispenser starts from its defaults");
            continue;
        }
        dispensers[i]->Load(record);
    }
}

// Collects the cashiers in table order, leaving out counters without one. Load and Save both go
// through this list, which is what makes their indices agree.
std::vector<CashierWorkerBehaviour*> Zone::Cashiers() const {
    std::vector<CashierWorkerBehaviour*> cashiers;
    for (TableBehaviour* table : tableBehave)
        if (auto* counter = dynamic_cast<TakeawayCounterBehaviour*>(table))
            if (counter->cashierWorker) cashiers.push_back(counter->cashierWorker);
    return cashiers;
}

// Builds the record that Load reads back. Null slots among the tables, desks, dispensers and racks
// still write an entry, because Load matches by index and a skipped slot would shift those after
// it.
ZoneSave Zone::Save() const {
    ZoneSave save;
    save.id = id;
    save.placedCurrencyAmount = placedCurrencyAmount;
    save.isOpened = isOpened;
    save.tableBehave.reserve(tableBehave.size());
    for (TableBehaviour* table : tableBehave)
        // Machine tables are saved like the others: a bought claw machine must still be there after a
        // restart. Saves that hold empty entries for them read back as not bought, as before.
        save.tableBehave.push_back(table ? table->Save() : TableSaveData{});
    if (AutoMachine) save.autoMachine = AutoMachine->Save();
    save.lobbMachine = savedLobbyMachine_;
    save.lobbyMachines = savedLobbyMachines_;
    // Brought to one entry per table, whatever length the loaded list had: two saved entries in a
    // zone of six tables are written back as six.
    save.lobbyMachines.resize(tableBehave.size());
    for (TableBehaviour* desk : secretaryBehaviours)
        save.secretaryBehvaior.push_back(desk ? desk->Save() : TableSaveData{});
    save.nurseSettings = nurseZoneSettings.Save();
    for (DispenserBuilding* dispenser : dispensers)
        save.dispenserSettings.push_back(
            RawSaveEntry{dispenser ? Velmora::RecordJson::ToJson(dispenser->SaveRecord())
                                   : nlohmann::ordered_json::object()});
    save._workerLevelSave = _NupgradeSave;
    for (CashierWorkerBehaviour* cashier : Cashiers()) save.cashiers.push_back(cashier->Save());
    for (StoreStallBehaviour* rack : storeStallBehaviours)
        save.rackStock.push_back(rack ? rack->Stock() : std::vector<Item::Type>{});
    return save;
}

// ---------------------------------------------------------------------------------------------
// Purchase-object answers a zone does not support

int Zone::UpgradePriceAmount() const {
    // A zone is bought once and has no upgrade, so a call here is a mistake in the caller; it is
    // logged and answered with 0 instead of stopping the game.
    platform::Log::Error("[Zone]: zone " + std::to_string(id) + " has no upgrade price");
    return 0;
}

int Zone::UpgradePlacedCurrencyAmount() const {
    platform::Log::Error("[Zone]: zone " + std::to_string(id) + " has no upgrade payment");
    return 0;
}

void Zone::FillRewardedAdSlider(float /*percentage*/) {
    platform::Log::Error("[Zone]: zone " + std::to_string(id) + " is not bought on a rewarded ad");
}

platform::Transform& Zone::PurchaseTransform() {
    return transform();
}

// ---------------------------------------------------------------------------------------------
// Workers

void Zone::UnlockNurse() {
    // The hire is counted before the worker appears and stays counted if none can be created; the
    // next start then tries again from the saved number.
    ++nurseZoneSettings.openedNurses;
    SpawnNurse();
    Velmora::SaveController::MarkAsSaveIsRequired();
    platform::Haptics::Pulse(HAPTIC_INTENSITY, HAPTIC_SHARPNESS);
}

void Zone::SpawnNurse() {
    platform::GameObject* worker = LevelController::SpawnNurse(GetNurseSpawnPosition(), id);
    // On failure the counter of active workers stays unchanged; the loop in
    // NurseZoneSettings::Initialise relies on that to stop.
    if (!worker) return;
    if (auto* zoneWorker = worker->GetComponent<ZoneWorker>()) {
        zoneWorker->Initialise(*this);
        zoneWorker->RecalculateStats(*this);
    }
    activeNurseBehaviours.push_back(worker);
    ++activeNursesAmount;
    ZoneLinks::OnWorkerCountShown.Invoke(*this);
}

Vector3 Zone::GetNurseSpawnPosition() const {
    // Picks a random spot in a rectangle around the idle point, or around the zone itself when
    // none is set. The idle size holds half-widths and its y runs along world z: a size of (2, 3)
    // gives up to 2 either way in x and 3 in z.
    const Vector3 centre = nurseIdlePoint ? nurseIdlePoint->position() : transform().position();
    return centre + Vector3{platform::Random::Range(-nurseIdleZone.x, nurseIdleZone.x), 0.0f,
                            platform::Random::Range(-nurseIdleZone.y, nurseIdleZone.y)};
}

const NurseSettings* Zone::GetNextNurseSettings() const {
    const int next = nurseZoneSettings.openedNurses;
    // The number of hires is also the index of the next offer: with three offers, 2 hires give the
    // third one and 3 hires give null. The result points into the vector, so it must not be kept
    // across a change of that list.
    if (next < 0 || next >= static_cast<int>(nurseZoneSettings.nurseSettings.size())) return nullptr;
    return &nurseZoneSettings.nurseSettings[static_cast<std::size_t>(next)];
}

void Zone::RecalculateNurses() {
    for (platform::GameObject* worker : activeNurseBehaviours)
        if (worker)
            if (auto* zoneWorker = worker->GetComponent<ZoneWorker>()) zoneWorker->RecalculateStats(*this);
}

void Zone::ListenToUpgrades() {
    // Initialise may run again on the same zone; a second subscription would repeat each
    // recalculation.
    if (upgradeListener_.Active()) return;
    upgradeListener_ = UpgradesEventsHandler::OnUpgraded.Subscribe(
        [this](UpgradeType type, Velmora::Upgrades::BaseUpgrade*) {
            if (type == UpgradeType::NurseSpeed) RecalculateNurseSpeed();
            if (type == UpgradeType::NurseStrength) RecalculateNurseStrength();
        });
}

// Takes the figures from the stage that this zone's own saved levels select. Without upgrade data
// or a stage, the earlier values stay. Workers already out are refreshed separately, by
// RecalculateNurses.
void Zone::RecalculateNurseSpeed() {
    if (UpgradesController::ActiveUpgrades().empty()) return;  // a scene without upgrade data
    auto* upgrade =
        UpgradesController::GetUpgrade<Velmora::Upgrades::NurseMovementSpeedUpgrade>(UpgradeType::NurseSpeed);
    if (!upgrade) return;
    if (const auto* stage = upgrade->GetCurrentStage(&_NupgradeSave)) {
        nurseMovementSpeed = stage->NurseMovementSpeed();
        nurseAngularSpeed = stage->NurseAngularSpeed();
        nurseAcceleration = stage->NurseAcceleration();
        nurseBlendTreeMultiplier = stage->NurseBlendTreeMultiplier();
    }
}

void Zone::RecalculateNurseStrength() {
    if (UpgradesController::ActiveUpgrades().empty()) return;
    auto* upgrade =
        UpgradesController::GetUpgrade<Velmora::Upgrades::NurseStrengthUpgrade>(UpgradeType::NurseStrength);
    if (!upgrade) return;
    if (const auto* stage = upgrade->GetCurrentStage(&_NupgradeSave)) nurseStrength = stage->NurseStrength();
}

// ---------------------------------------------------------------------------------------------
// Queries and registry

bool Zone::CheckIfNeedItems(Item::Type orderType, StoreStallBehaviour*& targetStoreStall) const {
    // Each match gets a random key and the list is sorted by it, which shuffles the racks;
    // otherwise the first rack in the zone would be served before the others every time.
    std::vector<std::pair<float, StoreStallBehaviour*>> candidates;
    for (StoreStallBehaviour* rack : storeStallBehaviours)
        if (rack && rack->currentRequiredOrder == orderType)
            candidates.emplace_back(platform::Random::Range(0.0f, 1.0f), rack);
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, rack] : candidates)
        if (rack->NeedItems()) {
            targetStoreStall = rack;
            return true;
        }
    return false;
}

std::vector<MoneyStackBehaviour*> Zone::GetAllMoneyStacks() const {
    std::vector<MoneyStackBehaviour*> stacks;
    for (TableBehaviour* table : tableBehave)
        if (table && table->IsOpened())
            if (MoneyStackBehaviour* stack = table->GetMoneyStack()) stacks.push_back(stack);
    return stacks;
}

std::vector<TableBehaviour*> Zone::GetAllTrashTables() const {
    std::vector<TableBehaviour*> tables;
    for (TableBehaviour* table : tableBehave)
        if (table && table->IsOpened() && table->HasTrash()) tables.push_back(table);
    return tables;
}

int Zone::CollectedMoney() const {
    // Counts the stacks of opened tables only; the zone's own money stack is not part of the sum.
    int sum = 0;
    for (TableBehaviour* table : tableBehave)
        if (table && table->IsOpened() && table->GetMoneyStack()) sum += table->MoneyStackAmount();
    return sum;
}

bool Zone::CanBeUnlock(int index) const {
    return index >= 0 && index < static_cast<int>(zonePurchaseCases.size()) &&
           zonePurchaseCases[static_cast<std::size_t>(index)].canBeUnlock;
}

platform::Transform* Zone::UnlockPurchaseCase(int index) {
    if (index < 0 || index >= static_cast<int>(zonePurchaseCases.size())) return nullptr;
    ZonePurchaseCase& purchaseCase = zonePurchaseCases[static_cast<std::size_t>(index)];
    if (purchaseCase.linkedZone) purchaseCase.linkedZone->Unlock();
    // Marked even when the case has no linked zone. The returned place may be null, both for a bad
    // index and for a case without a transform, so the caller has to check it.
    purchaseCase.canBeUnlock = true;
    return purchaseCase.zonePurchaseTransform;
}

float Zone::BoughtTablesPercentage() const {
    if (tableBehave.empty()) return 0.0f;
    // With 3 unlockable tables out of 8 this gives 37.5. Null slots count in the total, and an
    // empty list gives 0 above rather than a division by zero.
    return static_cast<float>(unlockableTables) / static_cast<float>(tableBehave.size()) * 100.0f;
}

void Zone::AddTableCustomer(platform::GameObject& customer) {
    // A customer is listed once, compared by address. The public count is taken from the list
    // after each change, so the two cannot drift apart.
    if (std::find(tableCustomersList.begin(), tableCustomersList.end(), &customer) !=
        tableCustomersList.end())
        return;
    tableCustomersList.push_back(&customer);
    tableCustomersAmount = static_cast<int>(tableCustomersList.size());
}

void Zone::RemoveTableCustomer(platform::GameObject& customer) {
    auto it = std::find(tableCustomersList.begin(), tableCustomersList.end(), &customer);
    if (it == tableCustomersList.end()) return;
    tableCustomersList.erase(it);
    tableCustomersAmount = static_cast<int>(tableCustomersList.size());
}

// ---------------------------------------------------------------------------------------------

void NurseZoneSettings::Initialise(Zone& owner) {
    zone = &owner;
    // Each hire is a worker walking the zone: never more than the office offers (a save of 1 000 hires
    // would fill the shop with 3 000 workers). The offers are known here, not yet when the save is read.
    if (!nurseSettings.empty())
        openedNurses = Velmora::LoadedInRange(openedNurses, 0, static_cast<int>(nurseSettings.size()),
                                              "zone " + std::to_string(owner.id) + " openedNurses");
    // Workers already out (a zone initialised and then activated) are not spawned twice.
    while (owner.activeNursesAmount < openedNurses) {
        // With 2 hires and nobody out, the loop spawns two workers; called again with both out, it
        // does not run.
        const int before = owner.activeNursesAmount;
        owner.SpawnNurse();
        if (owner.activeNursesAmount == before) break;  // no worker template for this zone
    }
}

bool NurseSettings::EnoughMoney() const {
    return CurrenciesController::HasAmount(Currency::Type::Money, price);
}
