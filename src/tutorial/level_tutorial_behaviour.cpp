/*
 * Runs the tutorial as a state machine whose current stage is held by TutorialController, not
 * here. Initialise subscribes to the controller's events and enters the saved stage; a gameplay
 * event then reaches a handler, which compares it with the current stage and requests the next
 * one, and OnTutorialStageCompleted brings that stage back to ActivateStage, which sets text,
 * arrows, camera and locks. Stages whose object is already bought are passed over, so one purchase
 * can lead through several. Once the lessons are over, the same arrows and text lead to the next
 * table for sale in a zone. Delayed steps go through After and WhenSurfaceReady, and several of
 * them read the stage again because it may have moved on.
 */
#include "tutorial/level_tutorial_behaviour.h"

#include <cstddef>
#include <optional>
#include <utility>

#include "ads/ads_manager.h"
#include "core/save/save_controller.h"
#include "core/tween/tween.h"
#include "core/tween/tween_object_guard.h"
#include "customers/visitor_spawner.h"
#include "customers/zone_visitor_links.h"
#include "economy/money_stack_behaviour.h"
#include "economy/purchase_area_behaviour.h"
#include "level/nav_mesh_controller.h"
#include "level/zone.h"
#include "platform/camera/virtual_camera.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/transform.h"
#include "player/camera_controller.h"
#include "player/floating_joystick.h"
#include "player/player_behavior.h"
#include "shop/dispenser_building.h"
#include "shop/takeaway_counter_behaviour.h"
#include "staff/cashier.h"
#include "staff/cashier_worker_behaviour.h"
#include "tables/table_behaviour.h"
#include "tutorial/tutorial_arrow_behaviour.h"
#include "tutorial/tutorial_controller.h"
#include "ui/ui_controller.h"
#include "ui/ui_game.h"

using platform::Transform;
using platform::Vector3;

namespace {

// Seconds the text stays up once GuidanceRoutine starts. The arrow time below is counted from the
// end of this one, so the navigation arrow lasts 20 + 15 = 35 seconds.
constexpr float GUIDANCE_TEXT_TIME = 20.0f;
constexpr float GUIDANCE_ARROW_TIME = 15.0f;
/// The ad breaks wait while the player learns the till and the next rack.
constexpr float TUTORIAL_INTERSTITIAL_DELAY = 99999.0f;

// Passes null through, so an unset field can go straight to PointAt, which then does nothing, or
// to NavigationArrowTo, which then only removes the old arrow.
Transform* NodeOf(platform::Component* component) {
    return component ? &component->transform() : nullptr;
}

// An index past the end reads the same as an empty slot, so a level with fewer tables just skips
// the lock or arrow. The lessons rely on fixed places: 0 is the first rack, 1 is held back until
// PickFirstItem, 2 is the second rack.
TableBehaviour* TableAt(const std::vector<TableBehaviour*>& tables, std::size_t index) {
    return index < tables.size() ? tables[index] : nullptr;
}

// A missing table counts as not bought, so a lesson without an object is entered rather than
// skipped.
bool Bought(const TableBehaviour* table) {
    return table && table->IsOpened();
}

// Reads the controller at the moment of the call: inside a delayed step it gives the stage at run
// time, not the one in force when the step was scheduled.
TutorialStage Stage() {
    return TutorialController::CurrentTutorialStage();
}

}  // namespace

// ---- Set-up ------------------------------------------------------------------------------------------

void LevelTutorialBehaviour::Initialise(Level& level_) {
    level = &level_;
    // Comes before the stage is entered below, because several stage entries start or stop this
    // spawner.
    if (visitorSpawner) visitorSpawner->Initialise(firstZone);
    playerBehavior = PlayerBehavior::GetBehavior();
    uiGame = UIController::GamePage();
    if (CameraController::Instance()) {
        tutorialVirtualCamera = CameraController::GetCamera(CameraType::Tutorial).virtualCamera;
        mainVirtualCamera = CameraController::GetCamera(CameraType::Main).virtualCamera;
    }

    // Makes a second Initialise replace the listeners. Without it each event would be handled
    // twice, and one purchase could request two stages.
    Unsubscribe();
    // Generic because the events carry different arguments. The returned handle has to be kept:
    // clearing the list is how Unsubscribe ends the listening.
    auto listen = [this](auto& event, auto listener) {
        subscriptions.push_back(event.Subscribe(std::move(listener)));
    };
    // Has to be in place before the ActivateStage call below: a resumed lesson may turn out to be
    // done already, and the stage that SkipLesson then requests comes back through this listener.
    listen(TutorialController::OnTutorialStageCompleted,
           [this](TutorialStage stage, TutorialStage previous) { ActivateStage(stage, previous); });
    listen(TutorialController::OnZoneOpenedEvent, [this](Zone* zone) { OnZoneOpened(zone); });
    // A customer taking its place asks nothing of the tutorial.
    listen(TutorialController::OnCustomerSeatedEvent, [](VisitorBehaviour*, TableBehaviour*) {});
    listen(TutorialController::OnCustomerLeavingEvent, [this](VisitorBehaviour* v) { OnCustomerLeaving(v); });
    listen(TutorialController::OnItemPickedEvent, [this](Item* item) { OnItemPicked(item); });
    listen(TutorialController::OnMoneyPickedEvent, [this] { OnMoneyPicked(); });
    listen(TutorialController::OnTableUnlockedEvent,
           [this](TableBehaviour* table) { OnTableUnlocked(table); });
    listen(TutorialController::OnNurseHiredEvent, [this] { OnNurseHired(); });
    listen(TutorialController::OnObjectUnlockedEvent, [this](Zone* zone) { OnObjectUnlocked(zone); });
    listen(TutorialController::OnMoneyForWorkerCollectedEvent, [this] { OnMoneyForWorkerCollected(); });
    listen(TutorialController::OnFirstDispenserOpenedEvent,
           [this](DispenserBuilding* d) { OnDispenserOpened(d); });
    listen(TutorialController::OnFirstItemDeliveredEvent, [this](Item::Type type) { OnItemDelivered(type); });
    listen(TutorialController::OnTrashPickedEvent, [this] { OnTrashPicked(); });
    listen(TutorialController::OnTrashDroppedEvent, [this] { OnTrashDropped(); });
    listen(TutorialController::OnOrderServedEvent, [this] { OnOrderServed(); });

    // A start resumes the saved stage as if it had just been entered.
    ActivateStage(TutorialController::CurrentTutorialStage(), TutorialStage::None);
    // The level points every camera at the player right after this start: a tour begun here keeps its target.
    if (cameraTarget) {
        // The step runs a frame later, when this component may be gone, so the guard is tested
        // before any member is read.
        Velmora::TweenTarget self(*this);
        Velmora::Tween::NextFrame([this, self] {
            if (!self.Exists() || !cameraTarget || !tutorialVirtualCamera) return;
            const auto active =
                CameraController::Instance() ? CameraController::ActiveVirtualCamera() : std::nullopt;
            // Aims only while the tutorial camera is still the active one; without a camera
            // controller there is no active camera and nothing is aimed.
            if (!active || active->CameraType() != CameraType::Tutorial) return;
            tutorialVirtualCamera->SetLookAt(cameraTarget);
            tutorialVirtualCamera->SetFollow(cameraTarget);
        });
    }
    // The stage is read afresh because ActivateStage may have skipped forward to Done. The Done
    // entry itself only clears the screen, so a finished game gets its table guidance from this
    // call.
    if (TutorialController::CurrentTutorialStage() == TutorialStage::Done) OnObjectUnlocked(firstZone);
}

void LevelTutorialBehaviour::OnDestroy() {
    // The listeners capture a bare this, with no guard like the one in After, so they must be
    // dropped before the object goes.
    Unsubscribe();
}

void LevelTutorialBehaviour::Unsubscribe() {
    subscriptions.clear();
}

// ---- Stage entries ----------------------------------------------------------------------------------

void LevelTutorialBehaviour::ActivateStage(TutorialStage stage, TutorialStage previous) {
    // A lesson whose object the player bought ahead of it has nothing left to teach: pointing at a bought
    // object would leave the player with nothing to do.
    if (LessonDone(stage)) {
        // The stage requested here is tested in the same way when it arrives. With the first rack
        // and the counter both bought, UnlockFirstTable leads to OpenSelfSerivceCounter and on to
        // PickFirstItem with no action by the player. The return keeps the bought lesson's own
        // text and arrows from appearing.
        SkipLesson(stage);
        return;
    }
    switch (stage) {
        case TutorialStage::PickStartingMoney:
            Show(PickStartingMoneyText);
            if (firstMoneyStackBehaviour) {
                firstMoneyStackBehaviour->Initialise(firstZone);
                // The starting sum goes in only when the stack reports 0, so entering the stage
                // again over a stack that still reports money does not add a second one.
                if (firstMoneyStackBehaviour->CollectedMoney() == 0)
                    firstMoneyStackBehaviour->AddMoney(STARTING_MONEY);
            }
            // Customers stay away until OnItemPicked starts the spawner, when there is something
            // to bring to the rack.
            if (visitorSpawner) visitorSpawner->DisableAutoSpawn();
            DisableBouncingArrow();
            if (firstMoneyStackBehaviour)
                BouncingArrowAt(firstMoneyStackBehaviour->transform().position() +
                                Vector3(0.0f, ARROW_HEIGHT, 0.0f));
            break;
        case TutorialStage::OpenTeaShop:
            Show(OpenTeaShopText);
            DisableBouncingArrow();
            if (firstZonePurchaseTransform)
                BouncingArrowAt(firstZonePurchaseTransform->position() + Vector3(0.0f, ARROW_HEIGHT, 0.0f));
            break;
        case TutorialStage::UnlockFirstTable:
            Show(UnlockFirstRackText);
            // The arrow uses firstTableBehaviour while LessonObject takes allTables[0]; both have
            // to name the same rack, or buying the one pointed at would not end the lesson.
            PointAt(NodeOf(firstTableBehaviour));
            break;
        case TutorialStage::OpenSelfSerivceCounter:
            After(1.5f, [this] {
                WhenSurfaceReady([this] {
                    // Tested after both waits. If the counter was bought in the meantime,
                    // PickFirstItem has already unlocked table 1, and a late run would lock it
                    // again and bring back the old text.
                    if (Stage() != TutorialStage::OpenSelfSerivceCounter) return;
                    Show(OpenSelfServiceCounterText);
                    PointAt(NodeOf(takeawayCounterBehaviour));
                    Lock(TableAt(allTables, 1));
                });
            });
            break;
        case TutorialStage::PickFirstItem:
            CameraTour(NodeOf(FirstMachine));
            Show(PickFirstItemText);
            PointAt(NodeOf(FirstMachine));
            // Releases the lock set by the OpenSelfSerivceCounter step.
            Unlock(TableAt(allTables, 1));
            break;
        case TutorialStage::DeliverFirstItem:
            // Table 2 stays off sale from here until HireCashier is entered or skipped.
            Lock(TableAt(allTables, 2));
            Show(DeliverFirstItemText);
            break;
        case TutorialStage::ServeOrder:
            Show(ServeOrderText);
            // Without a counter or a cashier PointAt gets null and places nothing, while the text
            // still shows.
            PointAt(takeawayCounterBehaviour ? NodeOf(takeawayCounterBehaviour->cashier) : nullptr);
            // Repeated for a game that resumes in this stage and so never ran the DeliverFirstItem
            // entry.
            Lock(TableAt(allTables, 2));
            UseZoneSpawner(4.0f);
            break;
        case TutorialStage::HireCashier:
            HideText();
            Unlock(TableAt(allTables, 2));
            // Set at once rather than inside the surface wait, so the hold covers the wait too; it
            // lasts until the Done entry resets it.
            Velmora::AdsManager::SetInterstitialDelayTime(TUTORIAL_INTERSTITIAL_DELAY);
            WhenSurfaceReady([this] {
                if (Stage() != TutorialStage::HireCashier) return;
                CameraTour(hireZoneTransform);
                Show(HireWorkerText);
                PointAt(hireZoneTransform);
            });
            // Outside the wait, so the cashier can be hired before the surface is ready. The stage
            // has then moved on, and the waiting step finds that out and drops its camera tour.
            UnlockCashier();
            break;
        case TutorialStage::UnlockSecondTable:
            // A game saved before the cashier was hired: its pad stays for sale in the lessons after it.
            UnlockCashier();
            After(2.0f, [this] {
                WhenSurfaceReady([this] {
                    if (Stage() != TutorialStage::UnlockSecondTable) return;
                    Velmora::AdsManager::SetInterstitialDelayTime(TUTORIAL_INTERSTITIAL_DELAY);
                    TableBehaviour* second = TableAt(allTables, 2);
                    CameraTour(NodeOf(second));
                    Show(UnlockSecondRackText);
                    // Needed because the second rack may be missing: the arrows of the lesson
                    // before would otherwise stay. It also makes the arrows below the only ones on
                    // screen.
                    ClearPointers();
                    if (second) {
                        BouncingArrowAt(second->transform().position() + Vector3(0.0f, ARROW_HEIGHT, 0.0f));
                        NavigationArrowTo(second->transform().position());
                    }
                    Unlock(second);
                });
            });
            break;
        case TutorialStage::OpenHROffice:
            UnlockCashier();
            // OnTableUnlocked sets up much the same arrows, text and unlocking when the second
            // rack is bought, but a resumed or skipped-to lesson arrives here without passing
            // through it.
            DisableBouncingArrow();
            if (HrOffice) BouncingArrowAt(HrOfficeArrowPosition());
            NavigationArrowTo(NodeOf(HrOffice));
            Show(UnlockHROfficeTxt);
            if (searchPowerUps) searchPowerUps();
            FocusOn(NodeOf(HrOffice), 2.0f);
            Unlock(HrOffice);
            break;
        case TutorialStage::Done:
            HideText();
            ClearPointers();
            // The lessons' hold on interstitials ends with them (the level's ad breaks start counting now).
            Velmora::AdsManager::ResetInterstitialDelayTime();
            Velmora::SaveController::MarkAsSaveIsRequired();
            break;

        // Stages an older save or another default may start in.
        case TutorialStage::PickMoney:
            HideText();
            ClearPointers();
            break;
        case TutorialStage::PickTrash:
            UseZoneSpawner(7.0f);
            // Initialise passes None as the previous stage, so a game resumed here goes straight
            // on to HireCashier. Reached in play, from PickMoney, the stage stays and waits for a
            // leaving customer or picked trash.
            if (previous == TutorialStage::None)
                TutorialController::EnableTutorial(TutorialStage::HireCashier);
            break;
        case TutorialStage::DropTrash:
            if (previous == TutorialStage::None)
                TutorialController::EnableTutorial(TutorialStage::HireCashier);
            break;
        case TutorialStage::UnlockNextLocation:
            DisableBouncingArrow();
            if (secondZonePurchaseTransform)
                BouncingArrowAt(secondZonePurchaseTransform->position() + Vector3(0.0f, ARROW_HEIGHT, 0.0f));
            break;
        case TutorialStage::OpenFirstDispenser:
            Unlock(TableAt(allTables, 1));
            WhenSurfaceReady([this] {
                if (Stage() != TutorialStage::OpenFirstDispenser) return;
                CameraTour(NodeOf(FirstMachine));
                Show(OpenFirstDispenserText);
                PointAt(NodeOf(FirstMachine));
            });
            break;
        case TutorialStage::SellFirstItem:
            DisableBouncingArrow();
            break;
        case TutorialStage::OpenUpgradeOffice:
            DisableBouncingArrow();
            // The arrow stands 6 units further along world z than the office's own position, while
            // the navigation arrow leads to the office itself.
            if (UpgradeOffice)
                BouncingArrowAt(UpgradeOffice->transform().position() + Vector3(0.0f, ARROW_HEIGHT, 6.0f));
            NavigationArrowTo(NodeOf(UpgradeOffice));
            Unlock(UpgradeOffice);
            Show(UnlockUpgradeOfficeTxt);
            break;
        // These stages are named instead of falling under a default, so a compiler with switch
        // warnings on can point out a stage added later without a case.
        case TutorialStage::None:
        case TutorialStage::UnlockTableZone:
        case TutorialStage::UnlockSecondTableZone:
        case TutorialStage::OpenSecondDispenser:
        case TutorialStage::PickSecondItem:
        case TutorialStage::DeliverSecondItem:
        case TutorialStage::UnlockThirdTable:
            break;
    }
}

// ---- Notifications ----------------------------------------------------------------------------------

void LevelTutorialBehaviour::OnZoneOpened(Zone* zone) {
    // The stage is tested before the zone: during OpenTeaShop whatever zone opens counts as the
    // shop, while in the other stages a zone with id 1 goes to the table guidance.
    const TutorialStage stage = TutorialController::CurrentTutorialStage();
    if (stage == TutorialStage::OpenTeaShop) {
        // The shop's opening offers its HR desk; the tutorial comes to the office once the till runs.
        Lock(HrOffice);
        HideText();
        DisableBouncingArrow();
        // The joystick stays off for 2 seconds plus CAMERA_TOUR_TIME; the innermost step below
        // turns it on again.
        SetJoystick(false);
        Transform* firstTable = NodeOf(TableAt(allTables, 0));
        if (tutorialVirtualCamera && firstTable) {
            tutorialVirtualCamera->SetLookAt(firstTable);
            tutorialVirtualCamera->SetFollow(firstTable);
        }
        After(2.0f, [this] {
            // The rack may have been bought within these two seconds.
            if (Stage() == TutorialStage::UnlockFirstTable && !Bought(TableAt(allTables, 0))) {
                Show(UnlockFirstRackText);
                PointAt(NodeOf(TableAt(allTables, 0)));
            }
            // Runs whatever the stage is by now. The nested step is what returns the joystick, so
            // leaving early with the stage test would keep the player frozen.
            if (CameraController::Instance()) CameraController::EnableCamera(CameraType::Tutorial);
            After(CAMERA_TOUR_TIME, [this] {
                if (CameraController::Instance()) CameraController::EnableCamera(CameraType::Main);
                SetJoystick(true);
            });
        });
        // Requested right away rather than after the tour, so the step two seconds later finds
        // UnlockFirstTable as the current stage.
        TutorialController::EnableTutorial(TutorialStage::UnlockFirstTable);
    } else if (zone && zone->id == 1) {
        OnObjectUnlocked(zone);
    } else if (stage == TutorialStage::UnlockNextLocation) {
        TutorialController::EnableTutorial(TutorialStage::Done);
    }
}

void LevelTutorialBehaviour::OnCustomerLeaving(VisitorBehaviour* /*visitorBehaviour*/) {
    if (TutorialController::CurrentTutorialStage() != TutorialStage::PickTrash) return;
    After(0.5f, [this] {
        // The trash may be picked up within the half second; OnTrashPicked has then shown where to
        // drop it, and this older text must not cover that.
        if (Stage() != TutorialStage::PickTrash) return;
        Show(PickTrashText);
        PointAt(NodeOf(TableAt(allTables, 0)));
    });
}

void LevelTutorialBehaviour::OnItemPicked(Item* item) {
    if (TutorialController::CurrentTutorialStage() != TutorialStage::PickFirstItem) return;
    if (!item || item->itemType != FIRST_ITEM_TYPE) return;
    isItemPicked = true;
    // Placed here because the DeliverFirstItem entry only changes the text and a lock, and sets no
    // arrow of its own.
    PointAt(NodeOf(TableAt(allTables, 0)));
    if (visitorSpawner) visitorSpawner->StartAutoSpawn(0.0f, true);
    // The spawner is looked up when the step runs, so the camera goes to whichever one is in use
    // half a second from now.
    After(0.5f, [this] { FocusOn(NodeOf(visitorSpawner), 2.0f); });
    TutorialController::EnableTutorial(TutorialStage::DeliverFirstItem);
}

void LevelTutorialBehaviour::OnMoneyPicked() {
    const TutorialStage stage = TutorialController::CurrentTutorialStage();
    if (stage == TutorialStage::PickStartingMoney) {
        TutorialController::EnableTutorial(TutorialStage::OpenTeaShop);
    } else if (stage == TutorialStage::PickMoney) {
        After(0.1f, [this] {
            // The test passes in the normal case because PickTrash is requested below, before this
            // step's 0.1 seconds are over. It fails if the player has already gone further.
            if (Stage() != TutorialStage::PickTrash) return;
            Show(PickTrashText);
            PointAt(NodeOf(TableAt(allTables, 0)));
        });
        TutorialController::EnableTutorial(TutorialStage::PickTrash);
    }
}

void LevelTutorialBehaviour::OnTableUnlocked(TableBehaviour* tableBehaviour) {
    // The guidance's arrows never stay over what was just bought; the next guidance points on.
    if (tableBehaviour && tableBehaviour == guidedTable) {
        guidedTable = nullptr;
        ClearPointers();
        HideText();
    }
    const TutorialStage stage = Stage();
    // A lesson ends with its own object only: the next rack or a machine bought meanwhile teaches nothing.
    if (TableBehaviour* lesson = LessonObject(stage); lesson && tableBehaviour != lesson) return;
    // Stages for which LessonObject gives null come this far with whatever was bought:
    // UnlockThirdTable ends with the next purchase of any table, and stages without a case do
    // nothing.
    switch (stage) {
        case TutorialStage::UnlockFirstTable:
            TutorialController::EnableTutorial(TutorialStage::OpenSelfSerivceCounter);
            break;
        case TutorialStage::OpenSelfSerivceCounter:
            HideText();
            TutorialController::EnableTutorial(TutorialStage::PickFirstItem);
            break;
        case TutorialStage::UnlockSecondTable:
            HideText();
            DisableBouncingArrow();
            if (HrOffice) BouncingArrowAt(HrOfficeArrowPosition());
            NavigationArrowTo(NodeOf(HrOffice));
            Show(UnlockHROfficeTxt);
            After(2.0f, [this] { FocusOn(NodeOf(HrOffice), 2.0f); });
            Unlock(HrOffice);
            TutorialController::EnableTutorial(TutorialStage::OpenHROffice);
            break;
        case TutorialStage::OpenHROffice:
            FinishOfficeLesson();
            break;
        case TutorialStage::UnlockThirdTable:
            ClearPointers();
            TutorialController::EnableTutorial(TutorialStage::Done);
            break;
        case TutorialStage::OpenUpgradeOffice:
            platform::Log::Info("Tut Stage Upgrade Done!!");
            FinishOfficeLesson();
            break;
        default:
            break;
    }
}

// Shared by an office bought just now (OnTableUnlocked) and one already owned when its lesson is
// entered (SkipLesson). The hook is optional and runs before Done is requested.
void LevelTutorialBehaviour::FinishOfficeLesson() {
    HideText();
    ClearPointers();
    if (spawnSkipItArea) spawnSkipItArea();
    TutorialController::EnableTutorial(TutorialStage::Done);
}

void LevelTutorialBehaviour::OnNurseHired() {
    // Racks and the cash desk raise the hire event too when they open: only the cashier's hire counts.
    if (Stage() == TutorialStage::HireCashier && CashierHired())
        TutorialController::EnableTutorial(TutorialStage::UnlockSecondTable);
}

// The one place that ties a lesson to its purchase: OnTableUnlocked uses it to ignore other
// purchases, LessonDone to see whether the lesson is needed. OpenTeaShop and HireCashier give null
// here because LessonDone tests them separately. A new purchase lesson needs a case here, in
// SkipLesson and in OnTableUnlocked.
TableBehaviour* LevelTutorialBehaviour::LessonObject(TutorialStage stage) const {
    switch (stage) {
        case TutorialStage::UnlockFirstTable:
            return TableAt(allTables, 0);
        case TutorialStage::OpenSelfSerivceCounter:
            return takeawayCounterBehaviour;
        case TutorialStage::UnlockSecondTable:
            return TableAt(allTables, 2);
        case TutorialStage::OpenHROffice:
            return HrOffice;
        case TutorialStage::OpenUpgradeOffice:
            return UpgradeOffice;
        default:
            return nullptr;
    }
}

// A missing counter or worker reads as not hired, so HireCashier is then neither skipped nor ended
// by a hire event.
bool LevelTutorialBehaviour::CashierHired() const {
    return takeawayCounterBehaviour && takeawayCounterBehaviour->CashierWorker() &&
           takeawayCounterBehaviour->CashierWorker()->IsOpened();
}

// Lessons about an action, such as PickFirstItem, have no object, so Bought gets null and they are
// never reported as done.
bool LevelTutorialBehaviour::LessonDone(TutorialStage stage) const {
    if (stage == TutorialStage::OpenTeaShop) return firstZone && firstZone->isOpened;
    if (stage == TutorialStage::HireCashier) return CashierHired();
    return Bought(LessonObject(stage));
}

// Must have a case for each stage that LessonDone can report as done: ActivateStage returns right
// after this call, so a stage falling to the default would request nothing and the tutorial would
// stand still. A case also has to do the unlocking that the skipped entry would have done.
void LevelTutorialBehaviour::SkipLesson(TutorialStage stage) {
    switch (stage) {
        case TutorialStage::OpenTeaShop:
            TutorialController::EnableTutorial(TutorialStage::UnlockFirstTable);
            break;
        case TutorialStage::UnlockFirstTable:
            TutorialController::EnableTutorial(TutorialStage::OpenSelfSerivceCounter);
            break;
        case TutorialStage::OpenSelfSerivceCounter:
            TutorialController::EnableTutorial(TutorialStage::PickFirstItem);
            break;
        case TutorialStage::HireCashier:
            // The skipped HireCashier entry would have lifted this lock. The next stage lifts it
            // as well, but only after its 2 second delay and the surface wait.
            Unlock(TableAt(allTables, 2));
            TutorialController::EnableTutorial(TutorialStage::UnlockSecondTable);
            break;
        case TutorialStage::UnlockSecondTable:
            UnlockCashier();
            TutorialController::EnableTutorial(TutorialStage::OpenHROffice);
            break;
        case TutorialStage::OpenHROffice:
        case TutorialStage::OpenUpgradeOffice:
            // Both office lessons end alike. A skipped HR lesson never ran the entry that unlocks
            // the cashier and calls searchPowerUps, so both happen here.
            UnlockCashier();
            if (searchPowerUps) searchPowerUps();
            FinishOfficeLesson();
            break;
        default:
            break;
    }
}

void LevelTutorialBehaviour::OnMoneyForWorkerCollected() {
    if (TutorialController::CurrentTutorialStage() != TutorialStage::UnlockSecondTable) return;
    TableBehaviour* second = TableAt(allTables, 2);
    // Either field may stand for the second rack: the bouncing arrow below uses allTables[2], the
    // navigation arrow secondTableBehaviour. Once one of them is bought, nothing is pointed at.
    if (Bought(second) || Bought(secondTableBehaviour)) return;
    Show(UnlockSecondRackText);
    Unlock(second);
    DisableBouncingArrow();
    if (second) BouncingArrowAt(second->transform().position() + Vector3(0.0f, ARROW_HEIGHT, 0.0f));
    NavigationArrowTo(NodeOf(secondTableBehaviour));
}

void LevelTutorialBehaviour::OnDispenserOpened(DispenserBuilding* /*dispenserBuilding*/) {
    const TutorialStage stage = TutorialController::CurrentTutorialStage();
    if (stage == TutorialStage::OpenFirstDispenser) {
        HideText();
        ClearPointers();
        FocusOn(NodeOf(takeawayCounterBehaviour), 1.5f);
        // In this order of lessons the machine comes before the counter. If the counter is already
        // bought, its lesson is skipped and PickFirstItem follows.
        TutorialController::EnableTutorial(TutorialStage::OpenSelfSerivceCounter);
    } else if (stage == TutorialStage::OpenSecondDispenser) {
        ClearPointers();
        TutorialController::EnableTutorial(TutorialStage::Done);
    }
    // Outside the stage tests, so opening a machine asks for a save in every stage, also after the
    // tutorial.
    Velmora::SaveController::MarkAsSaveIsRequired();
}

void LevelTutorialBehaviour::OnItemDelivered(Item::Type itemType) {
    if (TutorialController::CurrentTutorialStage() != TutorialStage::DeliverFirstItem ||
        itemType != FIRST_ITEM_TYPE)
        return;
    HideText();
    // Clearing cannot be left to the next stage: ServeOrder uses PointAt, which keeps the old
    // arrows when there is no cashier to point at.
    ClearPointers();
    TutorialController::EnableTutorial(TutorialStage::ServeOrder);
}

void LevelTutorialBehaviour::OnTrashPicked() {
    if (TutorialController::CurrentTutorialStage() != TutorialStage::PickTrash) return;
    // While the trash is carried the instruction says where it goes.
    Show(DropTrashText);
    // The DropTrash entry shows nothing itself, so the text and arrow for the bin are set before
    // it is requested. Without a bin the arrows stay where they were.
    PointAt(trashBin);
    TutorialController::EnableTutorial(TutorialStage::DropTrash);
}

void LevelTutorialBehaviour::OnTrashDropped() {
    if (TutorialController::CurrentTutorialStage() != TutorialStage::DropTrash) return;
    UnlockCashier();
    TutorialController::EnableTutorial(TutorialStage::HireCashier);
}

void LevelTutorialBehaviour::OnOrderServed() {
    if (TutorialController::CurrentTutorialStage() != TutorialStage::ServeOrder) return;
    HideText();
    ClearPointers();
    if (secondMoneyStackBehaviour) secondMoneyStackBehaviour->Initialise(firstZone);
    TutorialController::EnableTutorial(TutorialStage::HireCashier);
}

// ---- After the tutorial -----------------------------------------------------------------------------

void LevelTutorialBehaviour::OnObjectUnlocked(Zone* zone) {
    if (!zone) return;
    // Only the result matters for this first look; the delayed step searches again and takes its
    // own index.
    std::size_t unbought = 0;
    if (NextTableToBuy(*zone, unbought)) {
        // The guard in After covers this component but not the zone, whose bare pointer is held
        // through the delay and the surface wait, so the zone has to live that long.
        After(1.0f, [this, zone] {
            WhenSurfaceReady([this, zone] {
                // The zone may have sold that table, or its last one, meanwhile.
                std::size_t index = 0;
                TableBehaviour* table = NextTableToBuy(*zone, index);
                if (!table) return;
                // Comes after the early return, so the joystick is never turned off without the
                // step that turns it on again.
                SetJoystick(false);
                PurchaseAreaBehaviour* pad = table->GetPurchaseAreaBehaviour();
                if (tutorialVirtualCamera) {
                    tutorialVirtualCamera->SetLookAt(&table->transform());
                    // The camera looks at the table but follows its purchase pad if it has one.
                    tutorialVirtualCamera->SetFollow(pad ? &pad->transform() : &table->transform());
                }
                const std::vector<std::string>* texts = zone->id == 1   ? &UnlockStringsZone2
                                                        : zone->id == 0 ? &UnlockStrings
                                                                        : nullptr;
                // The texts run parallel to the zone's tables: if the first table for sale in zone
                // 0 is at index 3, UnlockStrings[3] is shown. A list that is too short leaves the
                // current text alone.
                if (texts && index < texts->size()) Show((*texts)[index]);
                PointAt(&table->transform());
                // OnTableUnlocked compares a purchase with this to take the arrows and text away.
                // ClearPointers resets it, so it must be set after any clearing.
                guidedTable = table;
                if (CameraController::Instance()) CameraController::EnableCamera(CameraType::Tutorial);
                After(CAMERA_TOUR_TIME, [this] {
                    if (CameraController::Instance()) CameraController::EnableCamera(CameraType::Main);
                    SetJoystick(true);
                    // Started only when the tour is over, so the text's 20 seconds count from the
                    // moment the player can move again.
                    StartRoutine(GuidanceRoutine());
                });
            });
        });
        return;
    }
    ClearPointers();
    HideText();
    // Only zone 0 offers a further zone, through the second entry of its list, so that list needs
    // at least two entries.
    if (zone->id != 0 || zone->zonePurchaseCases.size() < 2) return;
    ZonePurchaseCase& next = zone->zonePurchaseCases[1];
    // The flag is set below on the first pass, so later purchases do not offer the zone and move
    // the camera again.
    if (next.canBeUnlock) return;
    if (next.linkedZone) next.linkedZone->Unlock();
    next.canBeUnlock = true;
    PointAt(next.zonePurchaseTransform);
    Show(UnlockNewZoneText);
    FocusOn(next.zonePurchaseTransform, 2.0f);
}

// Writes index only when it finds a table, so the caller's value survives a null result. Empty
// slots are skipped but still counted: with a bought table, an empty slot and one for sale, index
// becomes 2, which keeps it in step with the texts.
TableBehaviour* LevelTutorialBehaviour::NextTableToBuy(const Zone& zone, std::size_t& index) {
    // The zone's count of bought tables is not an index once they were bought out of order (a machine
    // offered beside the table before it): the guidance shows the first one still for sale.
    for (std::size_t i = 0; i < zone.tableBehave.size(); ++i)
        if (zone.tableBehave[i] && !zone.tableBehave[i]->IsOpened()) {
            index = i;
            return zone.tableBehave[i];
        }
    return nullptr;
}

platform::Routine LevelTutorialBehaviour::GuidanceRoutine() {
    co_await platform::WaitForSeconds{GUIDANCE_TEXT_TIME};
    HideText();
    co_await platform::WaitForSeconds{GUIDANCE_ARROW_TIME};
    // The arrow may have gone during the wait, through a purchase for example. The bouncing arrow
    // and guidedTable are left alone, so the table stays marked until it is bought or the pointers
    // are cleared.
    if (navigationArrow) {
        navigationArrow->DisableArrow();
        navigationArrow.reset();
    }
}

// ---- Recurring steps --------------------------------------------------------------------------------

void LevelTutorialBehaviour::PointAt(Transform* target) {
    // Null leaves the present arrows in place; a caller that wants none has to use ClearPointers.
    if (!target) return;
    DisableBouncingArrow();
    // The bouncing arrow gets the position as it is now, while the navigation arrow is handed the
    // transform itself.
    BouncingArrowAt(target->position() + Vector3(0.0f, ARROW_HEIGHT, 0.0f));
    NavigationArrowTo(target);
}

void LevelTutorialBehaviour::ClearPointers() {
    // Forgetting the table keeps its later purchase from wiping the text of whatever is being
    // taught by then.
    guidedTable = nullptr;
    DisableBouncingArrow();
    if (navigationArrow) {
        // Comes before the reset, after which there would be no handle left to call it on.
        navigationArrow->DisableArrow();
        navigationArrow.reset();
    }
}

void LevelTutorialBehaviour::DisableBouncingArrow() {
    if (!tutorialArrowBehaviour) return;
    tutorialArrowBehaviour->Disable();
    // Nothing is deleted here; the pointer is only forgotten, which makes a second call do
    // nothing.
    tutorialArrowBehaviour = nullptr;
}

void LevelTutorialBehaviour::BouncingArrowAt(const Vector3& position) {
    // Keeps at most one bouncing arrow, since the single pointer would otherwise lose track of the
    // old one. Callers need their own DisableBouncingArrow only for the case where no new arrow
    // follows.
    DisableBouncingArrow();
    tutorialArrowBehaviour = TutorialController::CreateTutorialArrow(position);
}

void LevelTutorialBehaviour::NavigationArrowTo(Transform* target) {
    // The old arrow goes before the target is tested, so a null target serves as a plain removal.
    if (navigationArrow) {
        navigationArrow->DisableArrow();
        navigationArrow.reset();
    }
    if (!target || !playerBehavior) return;
    navigationArrow = NavigationController::RegisterArrow(&playerBehavior->transform(), target, arrowColor,
                                                          ARROW_DISABLE_DISTANCE, true);
}

void LevelTutorialBehaviour::NavigationArrowTo(const Vector3& position) {
    if (navigationArrow) {
        navigationArrow->DisableArrow();
        navigationArrow.reset();
    }
    if (!playerBehavior) return;
    navigationArrow = NavigationController::RegisterArrow(&playerBehavior->transform(), position, arrowColor,
                                                          ARROW_DISABLE_DISTANCE, true);
}

void LevelTutorialBehaviour::Show(const std::string& text) {
    if (uiGame) uiGame->SetTutorialText(text);
}

void LevelTutorialBehaviour::HideText() {
    if (uiGame) uiGame->DisableTutorialText();
}

void LevelTutorialBehaviour::CameraTour(Transform* target) {
    SetJoystick(false);
    // Without a target the camera keeps its last aim, but the tour still runs and the joystick
    // still comes back at its end.
    if (tutorialVirtualCamera && target) {
        tutorialVirtualCamera->SetLookAt(target);
        tutorialVirtualCamera->SetFollow(target);
        // Kept for Initialise, which aims the camera again one frame later if the tour began
        // during the start.
        cameraTarget = target;
    }
    if (CameraController::Instance()) CameraController::EnableCamera(CameraType::Tutorial);
    After(CAMERA_TOUR_TIME, [this] {
        if (CameraController::Instance()) CameraController::EnableCamera(CameraType::Main);
        SetJoystick(true);
    });
}

void LevelTutorialBehaviour::FocusOn(Transform* target, float seconds) {
    TutorialController::FocusOnObject(tutorialVirtualCamera, target, seconds);
}

// A plain switch, not a count: when tours overlap, the last call decides. It does nothing while
// the page or its joystick is missing.
void LevelTutorialBehaviour::SetJoystick(bool enabled) {
    if (!uiGame || !uiGame->Joystick()) return;
    if (enabled)
        uiGame->Joystick()->EnableJoystick();
    else
        uiGame->Joystick()->DisableJoystick();
}

void LevelTutorialBehaviour::Lock(TableBehaviour* table) {
    if (table) table->Lock();
}

void LevelTutorialBehaviour::Unlock(TableBehaviour* table) {
    if (table) table->Unlock();
}

void LevelTutorialBehaviour::UnlockCashier() {
    if (takeawayCounterBehaviour && takeawayCounterBehaviour->CashierWorker())
        takeawayCounterBehaviour->CashierWorker()->Unlock();
}

// Treats the first secretary's purchaseZonePosition as an offset from the office in x and z only;
// its y is ignored. An office at (10, 0, 5) with (2, 1, -3) gives x 12, y HR_ARROW_HEIGHT and z 2.
// With no secretary the arrow stands over the office itself.
Vector3 LevelTutorialBehaviour::HrOfficeArrowPosition() const {
    Vector3 offset{0.0f};
    if (firstZone && !firstZone->secretaryBehaviours.empty() && firstZone->secretaryBehaviours.front())
        offset = firstZone->secretaryBehaviours.front()->purchaseZonePosition;
    const Vector3 at = HrOffice ? HrOffice->transform().position() : Vector3(0.0f);
    return {at.x + offset.x, at.y + HR_ARROW_HEIGHT, at.z + offset.z};
}

void LevelTutorialBehaviour::UseZoneSpawner(float delay) {
    // The zone's own first spawner takes over if there is one; otherwise the spawner already set
    // stays in use. It is initialised again below because it may be a different one from that set
    // up at the start.
    ZoneVisitorLinks* links = ZoneVisitorLinks::Of(firstZone);
    if (links && !links->visitorSpawners.empty() && links->visitorSpawners.front())
        visitorSpawner = links->visitorSpawners.front();
    if (!visitorSpawner) return;
    visitorSpawner->Initialise(firstZone);
    visitorSpawner->StartAutoSpawn(delay, false);
}

// The steps capture a bare this, and the guard held beside them is what lets them outlast the
// component: once it is gone the step is dropped. A stage change does not cancel a step, so a step
// tied to one stage has to test for it.
void LevelTutorialBehaviour::After(float seconds, platform::SimpleCallback step) {
    Velmora::TweenTarget self(*this);
    Velmora::Tween::DelayedCall(seconds, [self, step = std::move(step)] {
        if (self.Exists() && step) step();
    });
}

void LevelTutorialBehaviour::WhenSurfaceReady(platform::SimpleCallback step) {
    // The same guard as in After, since the step may be held back until the surface is ready; an
    // empty step is ignored.
    Velmora::TweenTarget self(*this);
    Velmora::LevelSystem::NavMeshController::InvokeOrSubscribe([self, step = std::move(step)] {
        if (self.Exists() && step) step();
    });
}
