/*
 * Carries a table or machine from its purchase pad to use by customers. Initialise either shows an
 * opened object or hides it and places a pad; a completed purchase then runs
 * ActivateWithAnimation, whose tween ends in RunUnlockChain, which unlocks the next objects and
 * may offer the next zone. The zone's UnlockableTables counter links these steps: it counts opened
 * listed tables and serves as the index of the next one to buy. Once open, the chairs are given
 * out by FreeChair and freed by LeaveChair, and trash closes the table until it is cleared.
 */
#include "tables/table_behaviour.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/data/data_file.h"
#include "core/particles/particles_controller.h"
#include "core/save/loaded_value.h"
#include "core/save/save_controller.h"
#include "core/tween/ease.h"
#include "core/tween/transform_tweens.h"
#include "economy/money_stack_behaviour.h"
#include "economy/purchase_area_behaviour.h"
#include "level/nav_mesh_controller.h"
#include "platform/audio/audio_controller.h"
#include "platform/audio/haptics.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/random.h"
#include "platform/services/outside_services.h"
#include "platform/transform.h"
#include "player/camera_controller.h"
#include "tables/table_links.h"
#include "tables/table_machine.h"
#include "tables/table_player.h"
#include "tables/table_zone.h"
#include "tutorial/tutorial_controller.h"

using platform::Vector3;

namespace {
// Does nothing when no outside services are running, so callers need no check of their own.
void SendAnalyticsEvent(const std::string& name) {
    if (platform::OutsideServices* services = platform::OutsideServices::Current())
        services->GetAnalytics().LogEvent(name);
}

Vector3 ReadVector3(const DataNode& node, FloatRange range) {
    if (!node.IsArray() || node.size() != 3) node.Fail("expected an array of 3 numbers");
    return Vector3(node[0].AsFloat(range), node[1].AsFloat(range), node[2].AsFloat(range));
}

platform::Vector2 ReadVector2(const DataNode& node, FloatRange range) {
    if (!node.IsArray() || node.size() != 2) node.Fail("expected an array of 2 numbers");
    return platform::Vector2(node[0].AsFloat(range), node[1].AsFloat(range));
}

// fmod keeps the sign of its input, so a negative remainder is lifted by a full turn: -90 becomes
// 270, and 450 becomes 90.
float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    return wrapped;
}
}  // namespace

int TableBehaviour::PARTICLE_CONFETTI_HASH() {
    // The name is hashed on the first call and the result kept for the later ones.
    static const int hash = Velmora::ParticlesController::GetHash("Table Confetti");
    return hash;
}

void TableBehaviour::Awake() {
    EnsureCreated();
}

// Reached from both Awake and Initialise, whichever comes first; the flag makes later calls do
// nothing. A second run would rebuild the chairs, losing their busy flags, and could record a
// scale taken in the middle of the opening tween.
void TableBehaviour::EnsureCreated() {
    if (created) return;
    created = true;
    // Must be read before the opening animation sets the scale to zero; both ShowOpened and the
    // tween return to this value.
    if (graphicsObject) graphicsObjectScale = graphicsObject->transform().localScale();
    chairs.clear();
    // FreeChair hands out pointers into this vector, so chairs must not be added or removed once
    // customers use them.
    chairs.reserve(chairPositions.size());
    for (std::size_t i = 0; i < chairPositions.size(); ++i) {
        // A chair without an item node is still made, with a null container, so the chair indices
        // keep matching chairPositions.
        platform::Transform* container = i < itemContainers.size() ? itemContainers[i] : nullptr;
        if (!container)
            platform::Log::Warning("[Table]: " + name() + " has no item node for chair " + std::to_string(i));
        chairs.emplace_back(chairPositions[i], this, container);
    }
}

// ---- Lifecycle -------------------------------------------------------------------------------------

void TableBehaviour::Initialise(TableZone* owner, bool /*openingAnimation*/) {
    EnsureCreated();
    zone = owner;
    // An auto machine takes its own path and never moves the zone's counter, neither here nor in
    // RunUnlockChain.
    if (isAutoMachine) {
        if (!disableLobbyMachine) lobbyMachine = GetComponent<TableMachine>();
        InitialiseAutoMachine();
        return;
    }
    // Replaces the flag restored by Load, so a table still to be bought gets its pad in the
    // unlocked state; holding it back takes a Lock call afterwards.
    isUnlocked = true;
    isBusy = false;
    isCashierOpened = false;
    if (isOpened || isPermanentOpened) {
        ShowOpened();
        ++tablesOpened;
        // Only tables in the purchase order may raise the counter, because RunUnlockChain uses it
        // as an index into that order.
        if (zone && ZoneListsThis()) ++zone->UnlockableTables();
        // A machine opened in an earlier session works again: stocked and known to the customers.
        if (lobbyMachine && !disableLobbyMachine) {
            lobbyMachine->Initialize(false);
            RegisterUnlockedLobbyMachine();
        }
    } else {
        gameObject().SetActive(false);
        CreatePurchaseArea(true);
    }
    if (moneyStackBehaviour) moneyStackBehaviour->Initialise(static_cast<IMoneyStackOwner&>(*this));
}

// Has the same two outcomes as Initialise, an opened object or a pad, but leaves both the zone's
// counter and tablesOpened alone.
void TableBehaviour::InitialiseAutoMachine() {
    if (moneyStackBehaviour) moneyStackBehaviour->Initialise(static_cast<IMoneyStackOwner&>(*this));
    isUnlocked = true;
    isBusy = false;
    if (!isOpened && !isPermanentOpened) {
        gameObject().SetActive(false);
        CreatePurchaseArea(true);
        return;
    }
    RegisterUnlockedLobbyMachine();
    ShowOpened();
    if (!disableLobbyMachine && lobbyMachine) lobbyMachine->Initialize(false);
}

// Shows the object at full size without a tween, as for one bought in an earlier session. It also
// sets isOpened, so a permanently opened object whose flag was still false refuses payments from
// here on and is saved as opened.
void TableBehaviour::ShowOpened() {
    gameObject().SetActive(true);
    if (graphicsObject) {
        graphicsObject->SetActive(true);
        graphicsObject->transform().SetLocalScale(graphicsObjectScale);
    }
    isOpened = true;
    isUnlocked = true;
}

void TableBehaviour::RegisterUnlockedLobbyMachine() {
    if (lobbyMachine) TableLinks::OnLobbyMachineUnlocked.Invoke(*this);
}

bool TableBehaviour::ZoneListsThis() const {
    if (!zone) return false;
    const std::vector<TableBehaviour*>& tables = zone->PurchaseOrder();
    return std::find(tables.begin(), tables.end(), this) != tables.end();
}

void TableBehaviour::CreatePurchaseArea(bool withAnimation) {
    // The table keeps one purchase pad at a time, so an earlier one is switched off before another
    // is requested.
    if (purchaseAreaBehaviour) {
        purchaseAreaBehaviour->Disable();
        purchaseAreaBehaviour = nullptr;
    }
    PurchaseAreaBehaviour* pad =
        TableLinks::createTablePurchaseZone ? TableLinks::createTablePurchaseZone() : nullptr;
    if (!pad) {
        platform::Log::Warning("[Table]: no purchase pad for " + name() + "; it cannot be bought");
        return;
    }
    purchaseAreaBehaviour = pad;
    // The offset is added along the world axes, not turned with the table: a table at (10, 0, 5)
    // with offset (0, 0, -2) gets its pad at (10, 0, 3) whichever way it faces. The pad's
    // rotation, by contrast, is added to the table's own angles.
    const Vector3 position = transform().position() + purchaseZonePosition;
    const Vector3 own = transform().eulerAngles();
    const Vector3 euler(WrapDegrees(own.x) + purchaseZoneRotation.x,
                        WrapDegrees(own.y) + purchaseZoneRotation.y,
                        WrapDegrees(own.z) + purchaseZoneRotation.z);
    pad->TransformInitialise(position, platform::quat::Euler(euler), purchaseZoneSize, PAD_CANVAS_SIZE,
                             PAD_BORDER_MULTIPLIER);
    // An object bought by reward shows the reward's look on its pad (a skip-it, or a video) rather than a
    // price nobody can pay in money.
    pad->Initialise(this, !isUnlocked, false, isOpenedOnRewarded, isOpenedOnRewarded, false);
    if (withAnimation)
        pad->EnableWithAnimation();
    else
        pad->Enable();
}

// ---- Purchase ---------------------------------------------------------------------------------------

void TableBehaviour::PlaceCurrency(int amount) {
    // Payments that arrive after the opening are dropped. Before it they add up, and the pad shows
    // what remains: with a price of 100 and 30 already placed, 20 more leaves 50. Reaching the
    // price opens nothing here; that is the work of OnPurchaseCompleted.
    if (isOpened) return;
    Velmora::SaveController::MarkAsSaveIsRequired();
    placedCurrencyAmount += amount;
    if (purchaseAreaBehaviour) purchaseAreaBehaviour->SetAmount(priceAmount - placedCurrencyAmount);
}

void TableBehaviour::FillRewardedAdSlider(float sliderPercent) {
    if (isOpened) return;
    if (purchaseAreaBehaviour) purchaseAreaBehaviour->SetRewardedAdSlider(sliderPercent);
}

void TableBehaviour::Unlock() {
    isUnlocked = true;
    // An opened table has no purchase pad left, so unlocking it frees its upgrade pad instead.
    PurchaseAreaBehaviour* pad = isOpened ? upgradeAreaBehaviour : purchaseAreaBehaviour;
    if (pad) pad->SetBlockState(false);
}

void TableBehaviour::Lock() {
    isUnlocked = false;
    if (purchaseAreaBehaviour) purchaseAreaBehaviour->SetBlockState(true);
}

void TableBehaviour::OnPurchaseCompleted() {
    if (isAutoMachine) {
        const std::string event = name() + "_Unlocked";
        SendAnalyticsEvent(event);
        platform::Log::Info(event);
    }
    // Comes first so that listeners and the tutorial find the table already opened. For a table
    // with graphics the unlock chain waits for the tween, so the next object may still be locked
    // when they are called; without graphics the chain has already run.
    ActivateWithAnimation();
    TableLinks::OnTablePurchaseCompleted.Invoke(*this);
    RetirePurchaseArea();
    platform::AudioController::PlaySound(platform::AudioController::GetSounds().tableOpenSound);
    TutorialController::OnTableUnlocked(this);
    Velmora::SaveController::MarkAsSaveIsRequired();
    platform::Haptics::Pulse(0.5f, 0.7f);
}

void TableBehaviour::ActivateWithAnimation() {
    // Keeps a repeated call from counting the table twice and running the unlock chain again.
    if (isOpened) return;
    // This table is not in the counter yet, hence the minus one: in a zone of 10, a counter of 9
    // means that the last table is opening now. Zone ids start at 0 and the event names at 1, so
    // zone 0 reports Zone_1_Completed.
    if (!isAutoMachine && zone &&
        zone->UnlockableTables() >= static_cast<int>(zone->PurchaseOrder().size()) - 1)
        SendAnalyticsEvent("Zone_" + std::to_string(zone->ZoneID() + 1) + "_Completed");
    if (lobbyMachine) {
        // A fresh purchase passes true, while the machines restored by the Initialise methods pass
        // false.
        lobbyMachine->Initialize(true);
        RegisterUnlockedLobbyMachine();
    }
    ++tablesOpened;
    isOpened = true;
    gameObject().SetActive(true);
    Velmora::ParticlesController::PlayParticle(PARTICLE_CONFETTI_HASH(), transform().position());
    // With nothing to scale up there is no tween to end, so the chain must be started directly.
    if (!graphicsObject) {
        RunUnlockChain();
        return;
    }
    graphicsObject->SetActive(true);
    graphicsObject->transform().SetLocalScale(Vector3(0.0f));
    if (openTweenCase) openTweenCase->Kill();
    openTweenCase = Velmora::DOScale(graphicsObject->transform(), graphicsObjectScale, OPEN_TIME);
    openTweenCase->SetEasing(Velmora::Ease::Type::BackOut);
    // The chain waits for the end of the tween, so the next objects are unlocked and the nav mesh
    // is rebuilt with the graphics at full size.
    openTweenCase->OnComplete([this] { RunUnlockChain(); });
}

void TableBehaviour::RetirePurchaseArea() {
    if (!purchaseAreaBehaviour) return;
    purchaseAreaBehaviour->DisableWithAnimation();
    // The pad is forgotten while it is still animating away, so later Lock, Unlock or payment
    // calls no longer reach it.
    purchaseAreaBehaviour = nullptr;
}

// Offers the pad of the next zone once a large enough share of this zone's tables is open.
// RunUnlockChain calls it after raising the counter, so the table just opened is included.
void TableBehaviour::OfferNextZoneIfDue() {
    if (!zone) return;
    const int count = static_cast<int>(zone->PurchaseOrder().size());
    const int u = zone->UnlockableTables();
    const int cases = zone->PurchaseCasesCount();
    // An empty purchase order would divide by zero below, and without purchase cases there is no
    // pad to offer.
    if (count <= 0 || u < 0 || cases <= 0) return;
    const int zoneId = zone->ZoneID();
    // Zone 0's first case is its own pad; the next zone's pad is its second one.
    const int caseIndex = zoneId == 0 ? 1 : 0;
    if (caseIndex >= cases) {
        platform::Log::Warning("[Table]: zone " + std::to_string(zoneId) +
                               " has too few purchase cases for its next zone");
        return;
    }
    const float boughtShare = static_cast<float>(u) / static_cast<float>(count) * 100.0f;
    const float threshold = NextZoneUnlockPercentage(zoneId);
    // The share must be above the threshold, not equal to it: with 10 tables and a threshold of
    // 50, five tables give 50 and offer nothing, while six give 60 and do. A case for which
    // CanBeUnlock already holds is left alone, so the camera is not sent there again.
    if (zone->CanBeUnlock(caseIndex) || boughtShare <= threshold) return;
    platform::Transform* padPlace = zone->UnlockPurchaseCase(caseIndex);
    platform::VirtualCamera* camera = CameraController::Instance()
                                          ? CameraController::GetCamera(CameraType::Tutorial).VirtualCamera()
                                          : nullptr;
    TutorialController::FocusOnObject(camera, padPlace, 1.0f);
}

// Raises the zone's counter and unlocks what comes next in the purchase order. After the raise the
// counter is the index of the next table: when the third of five opens it becomes 3, so tables[3]
// is unlocked and tables[4] may join it.
void TableBehaviour::RunUnlockChain() {
    openTweenCase.reset();
    if (!isAutoMachine && zone) {
        const std::vector<TableBehaviour*>& tables = zone->PurchaseOrder();
        const int count = static_cast<int>(tables.size());
        if (ZoneListsThis()) ++zone->UnlockableTables();
        const int u = zone->UnlockableTables();
        const TutorialStage stage = TutorialController::CurrentTutorialStage();

        // When the last table opens the counter equals the count, so there is no next table to
        // index and both blocks are skipped.
        if (u >= 0 && u < count) {
            OfferNextZoneIfDue();
            // The tutorial holds the next object back until the first item was picked.
            if (stage != TutorialStage::PickFirstItem && tables[static_cast<std::size_t>(u)])
                tables[static_cast<std::size_t>(u)]->Unlock();
        }

        // One less than the count, because the block also reads the entry at u + 1.
        if (u >= 0 && u < count - 1) {
            TableBehaviour* current = tables[static_cast<std::size_t>(u)];
            TableBehaviour* next = tables[static_cast<std::size_t>(u + 1)];
            if (current && next) {
                // Compares enum positions: FourChairs and the types declared after it count as
                // big, so the order of TableType matters here.
                const bool nextIsBig =
                    static_cast<int>(next->tableType) >= static_cast<int>(TableType::FourChairs);
                // A big table is offered together with the object before it.
                if ((nextIsBig && current->tableType != TableType::TwoChairs) ||
                    (next->isMachine && stage == TutorialStage::Done)) {
                    // The marker is shrunk only while visible, so a later pair does not replay the
                    // tween on a hidden one. It stays at zero scale after being switched off.
                    if (platform::GameObject* marker = zone->TableLockZone();
                        marker && marker->activeInHierarchy()) {
                        Velmora::DOScale(marker->transform(), 0.0f, 0.3f)
                            ->SetEasing(Velmora::Ease::Type::BackIn)
                            ->OnComplete([marker] { marker->SetActive(false); });
                    }
                    next->Unlock();
                }
            }
        }
    }
    // Runs after every opening, auto machines included, since the object now shown can change
    // where characters may walk. Nothing waits for the result, hence the empty callback.
    Velmora::LevelSystem::NavMeshController::RecalculateNavMesh([] {});
}

// ---- Money -----------------------------------------------------------------------------------------

MoneyStackBehaviour* TableBehaviour::GetMoneyStack() {
    return moneyStackBehaviour;
}

void TableBehaviour::OnMoneyAdded(int amount) {
    if (moneyStackBehaviour) moneyStackBehaviour->AddMoney(amount);
}

void TableBehaviour::MarkAsBusy() {
    isBusy = true;
}

int TableBehaviour::UpgradePriceAmount() const {
    platform::Log::Error("[Table]: " + name() + " has no upgrade price");
    return 0;
}

int TableBehaviour::UpgradePlacedCurrencyAmount() const {
    platform::Log::Error("[Table]: " + name() + " has no upgrade payment");
    return 0;
}

platform::Transform& TableBehaviour::PurchaseTransform() {
    return transform();
}

// ---- Save ------------------------------------------------------------------------------------------

void TableBehaviour::Load(const TableSaveData& data) {
    // Only fills the fields; the scene follows in Initialise, which chooses between the opened
    // object and the pad by isOpened and so has to run after this.
    isOpened = data.isOpened;
    placedCurrencyAmount = LoadedPlacedAmount(data.placedCurrencyAmount);
    isUnlocked = data.isUnlocked;
    moneyStackAmount = LoadedMoneyStack(data.moneyStackAmount);
}

// Only the lower end: the price comes with the zone's purchase chain after the save is read.
int TableBehaviour::LoadedPlacedAmount(int amount) const {
    return Velmora::LoadedInRange(amount, 0, std::numeric_limits<int>::max(),
                                  name() + " placedCurrencyAmount");
}

int TableBehaviour::LoadedMoneyStack(int amount) const {
    return Velmora::LoadedInRange(amount, 0, std::numeric_limits<int>::max(), name() + " moneyStackAmount");
}

TableSaveData TableBehaviour::Save() {
    return TableSaveData(placedCurrencyAmount, isOpened, isUnlocked, moneyStackAmount, false, 0, 0);
}

// ---- Trash and chairs ------------------------------------------------------------------------------

void TableBehaviour::SetHasTrash(bool value) {
    // Listeners are told only about a real change, so setting the same value twice is harmless.
    if (hasTrash == value) return;
    hasTrash = value;
    TableLinks::OnTrashTablesChanged.Invoke();
}

void TableBehaviour::GenerateTrash() {
    // Returns before hasTrash is set, so a table that cannot get any pieces stays open to
    // customers.
    if (!TableLinks::takeTrashPiece) {
        platform::Log::Warning("[Table]: no trash pieces to put on " + name());
        return;
    }
    // Set directly instead of through SetHasTrash, so listeners are called once, at the end, when
    // the pieces are placed and the chairs have begun to fall.
    hasTrash = true;
    for (int piece = 0; piece < TRASH_PIECES; ++piece) {
        platform::GameObject* trash = TableLinks::takeTrashPiece();
        if (!trash) continue;
        platform::Transform& node = trash->transform();
        node.SetPosition(RandomPointInTableBounds());
        node.SetLocalEulerAngles(Vector3(0.0f, platform::Random::Range(0.0f, 360.0f), 0.0f));
        node.SetLocalScale(Vector3(0.0f));
        // The first child is shown only on the first TRASH_PIECES_SHOWN pieces; the others are
        // placed all the same with that child hidden.
        if (node.childCount() > 0) node.GetChild(0)->gameObject().SetActive(piece < TRASH_PIECES_SHOWN);
        Velmora::DOScale(node, 0.7f, 0.2f)->SetEasing(Velmora::Ease::Type::BackOut);
        if (storageContainer) node.SetParent(storageContainer);
    }
    for (ChairBehaviour& chair : chairs) {
        if (!chair.transform) continue;
        // Each chair is tipped by -90 degrees about x and turned 40 to 70 degrees to a random
        // side: a tilt of 55 with a negative sign gives (-90, -55, 0).
        const float tilt = platform::Random::Range(40.0f, 70.0f);
        const float sign = platform::Random::Range(0.0f, 1.0f) > 0.5f ? 1.0f : -1.0f;
        Velmora::DORotate(*chair.transform, Vector3(-90.0f, sign * tilt, 0.0f), 0.1f);
    }
    TableLinks::OnTrashTablesChanged.Invoke();
}

// Turns the chair models back to the rotation they had when the chairs were made. It leaves
// hasTrash alone, so whoever clears the table must also call SetHasTrash(false) before FreeChair
// offers a seat again.
void TableBehaviour::ResetChairs() {
    for (ChairBehaviour& chair : chairs)
        if (chair.transform) Velmora::DORotate(*chair.transform, chair.defaultRotation, 0.1f);
    TableLinks::OnTrashTablesChanged.Invoke();
}

Vector3 TableBehaviour::RandomPointInTableBounds() const {
    // The points fill a square of 2.5 by 2.5 units, 0.3 above the container, or above the table
    // itself when it has none. The tiny spread in height makes it unlikely that overlapping pieces
    // lie in exactly the same plane.
    const Vector3 centre = (storageContainer ? storageContainer->position() : transform().position()) +
                           Vector3(0.0f, 0.3f, 0.0f);
    return Vector3(platform::Random::Range(centre.x - 1.25f, centre.x + 1.25f),
                   platform::Random::Range(centre.y - 0.0005f, centre.y + 0.0005f),
                   platform::Random::Range(centre.z - 1.25f, centre.z + 1.25f));
}

ChairBehaviour* TableBehaviour::FreeChair() {
    // Trash on the table closes all its chairs, not just the one it came from.
    if (!IsPlainTable() || !isOpened || hasTrash) return nullptr;
    // The chair is not reserved here: the caller has to set isBusy, or the next call returns the
    // same chair.
    for (ChairBehaviour& chair : chairs)
        if (!chair.isBusy && chair.chairPosition) return &chair;
    return nullptr;
}

void TableBehaviour::LeaveChair(ChairBehaviour& chair) {
    chair.isBusy = false;
    // Trash appears only when the last customer leaves: with two taken chairs, the first to go
    // changes nothing and the second triggers GenerateTrash.
    for (const ChairBehaviour& other : chairs)
        if (other.isBusy) return;
    if (!hasTrash) GenerateTrash();
}

void TableBehaviour::OnTriggerEnter(platform::Collider& other) {
    if (!other.CompareTag("Player") || !isUnlocked || !isOpened || !hasTrash) return;
    // The collider may sit on a child of the player, so the component is looked up through the
    // parents.
    if (TablePlayer* player = other.gameObject().GetComponentInParent<TablePlayer>())
        player->PickTrash(*this, nullptr);
}

// ---- Data ------------------------------------------------------------------------------------------

void TableBehaviour::ReadSettings(const DataNode& node) {
    // The current value is passed as the default, so a key absent from the data leaves the field
    // as it was.
    ID = node.Int("ID", ID, {0, 1'000'000});
    isMachine = node.Bool("isMachine", isMachine);
    isPermanentOpened = node.Bool("isPermanentOpened", isPermanentOpened);
    isOpenedOnRewarded = node.Bool("isOpenedOnRewarded", isOpenedOnRewarded);
    // The currency may be given by name or by number. The number is range checked before the cast,
    // so the field cannot end up holding a value outside the enum.
    if (auto currency = node.Optional("priceCurrencyType")) {
        if (currency->raw().is_string()) {
            auto type = Currency::ParseType(currency->AsString());
            if (!type) currency->Fail("unknown currency \"" + currency->AsString() + "\"");
            priceCurrencyType = *type;
        } else {
            const int value = currency->AsInt({0, 1});
            priceCurrencyType = static_cast<Currency::Type>(value);
        }
    }
    priceAmount = node.Int("priceAmount", priceAmount, DataLimits::MONEY);
    objectName = node.String("objectName", objectName);
    if (auto v = node.Optional("purchaseZonePosition"))
        purchaseZonePosition = ReadVector3(*v, DataLimits::COORDINATE);
    if (auto v = node.Optional("purchaseZoneRotation"))
        purchaseZoneRotation = ReadVector3(*v, DataLimits::ANGLE);
    if (auto v = node.Optional("purchaseZoneSize")) purchaseZoneSize = ReadVector2(*v, DataLimits::SIZE);
    if (auto type = node.Optional("tableType")) {
        if (type->raw().is_string()) {
            auto parsed = ParseTableType(type->AsString());
            if (!parsed) type->Fail("unknown table type \"" + type->AsString() + "\"");
            tableType = *parsed;
        } else {
            // The upper bound is tied to SofaTable, so a type declared after it is refused as a
            // number until this bound is moved.
            const int value = type->AsInt({0, static_cast<int>(TableType::SofaTable)});
            tableType = static_cast<TableType>(value);
        }
    }
    // Initialise picks its path by these two flags, so the settings have to be read before it
    // runs.
    isAutoMachine = node.Bool("isAutoMachine", isAutoMachine);
    disableLobbyMachine = node.Bool("disableLobbyMachine", disableLobbyMachine);
}
