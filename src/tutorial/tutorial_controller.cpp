/*
 * Holds the tutorial's progress and tells listeners about it. Initialise builds the arrow pool,
 * reads the saved stage and enters it through EnableTutorial, the single place here that advances
 * TutorialProgress::current. The static notification methods pass game happenings on to the
 * events, and listeners decide what they mean for the stage. CreateTutorialArrow and FocusOnObject
 * are the tools for pointing at a goal. Events, pool and save pointer are static, so ResetStatics
 * has to clear them between runs.
 */
#include "tutorial/tutorial_controller.h"

#include <string>

#include "core/pool/pool.h"
#include "core/pool/pool_settings.h"
#include "core/save/save_controller.h"
#include "core/tween/tween.h"
#include "core/tween/tween_cases.h"
#include "platform/camera/virtual_camera.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/statics.h"
#include "player/camera_controller.h"
#include "player/floating_joystick.h"
#include "tutorial/tutorial_save.h"
#include "ui/ui_controller.h"
#include "ui/ui_game.h"

// Despite the name it carries the stage just entered, then the one left, and fires after the
// current stage has changed.
platform::Event<TutorialController, TutorialStage, TutorialStage>
    TutorialController::OnTutorialStageCompleted;
platform::Event<TutorialController, Zone*> TutorialController::OnZoneOpenedEvent;
platform::Event<TutorialController, VisitorBehaviour*, TableBehaviour*>
    TutorialController::OnCustomerSeatedEvent;
platform::Event<TutorialController, VisitorBehaviour*> TutorialController::OnCustomerLeavingEvent;
platform::Event<TutorialController, Item*> TutorialController::OnItemPickedEvent;
platform::Event<TutorialController> TutorialController::OnMoneyPickedEvent;
platform::Event<TutorialController, TableBehaviour*> TutorialController::OnTableUnlockedEvent;
platform::Event<TutorialController> TutorialController::OnNurseHiredEvent;
platform::Event<TutorialController, Zone*> TutorialController::OnObjectUnlockedEvent;
platform::Event<TutorialController> TutorialController::OnMoneyForWorkerCollectedEvent;
platform::Event<TutorialController, DispenserBuilding*> TutorialController::OnFirstDispenserOpenedEvent;
platform::Event<TutorialController, Item::Type> TutorialController::OnFirstItemDeliveredEvent;
platform::Event<TutorialController> TutorialController::OnTrashPickedEvent;
platform::Event<TutorialController> TutorialController::OnTrashDroppedEvent;
platform::Event<TutorialController> TutorialController::OnOrderServedEvent;
std::unique_ptr<Velmora::Pool> TutorialController::arrowPool;
// Borrowed from SaveController and not freed here; null until Initialise has run.
TutorialSave* TutorialController::tutorialSave = nullptr;

TOYSHOP_STATIC_RESET({ TutorialController::ResetStatics(); });

namespace {

// Null when there is no game page or it has no joystick, so callers test the result.
Joystick* HudJoystick() {
    UIGame* game = UIController::GamePage();
    return game != nullptr ? game->Joystick() : nullptr;
}

}  // namespace

void TutorialController::Initialise() {
    // Built before the stage is entered, because a listener may ask for an arrow during that call
    // and would get null without a pool.
    arrowPool =
        std::make_unique<Velmora::Pool>(Velmora::PoolSettings(arrowPrefab.name(), arrowPrefab, 1, true));
    arrowPool->Initialize();

    tutorialSave = Velmora::SaveController::GetSaveObject<TutorialSave>("tutorial");
    TutorialStage saved = tutorialSave != nullptr ? tutorialSave->TutorialStage : TutorialStage::None;
    // A stored number that matches no stage is treated like an empty save, so it never reaches the
    // listeners.
    if (!IsTutorialStage(saved)) {
        platform::Log::Warning("[Tutorial Controller]: save: tutorial stage " +
                               std::to_string(static_cast<int>(saved)) +
                               " is no stage of this game; the tutorial starts from its first stage");
        saved = TutorialStage::None;
    }
    // None stands for "nothing saved"; the configured default stage is used then.
    if (saved != TutorialStage::None) {
        platform::Log::Info("Tutorial Controller Tutorial Stage: " + std::string(TutorialStageName(saved)));
        EnableTutorial(saved);
    } else {
        EnableTutorial(defaultTutorialStage);
    }
}

// The stage is set before the event fires, so listeners that read TutorialProgress::current see
// the new one. There is no check for an unchanged stage: entering the same one twice notifies
// twice, the second time with both arguments equal. Listeners that subscribe after Initialise miss
// its call and must read the current stage themselves.
void TutorialController::EnableTutorial(TutorialStage tutorialStage) {
    const TutorialStage previous = TutorialProgress::current;
    TutorialProgress::current = tutorialStage;
    OnTutorialStageCompleted.Invoke(tutorialStage, previous);
    // The stage reaches the file through TutorialSave::Flush.
    Velmora::SaveController::MarkAsSaveIsRequired();
}

// Works from whichever stage is current; listeners receive Done together with the stage that was
// cut short.
void TutorialController::FinishTutorial() {
    EnableTutorial(TutorialStage::Done);
}

// Changes the save object alone: the running stage stays and no listener is told. Initialise is
// what turns the stored value into the current stage. Before that the pointer is null and the call
// does nothing.
void TutorialController::Load(TutorialStage savedTutorialStage) {
    if (tutorialSave != nullptr) tutorialSave->TutorialStage = savedTutorialStage;
}

// Returns null without a pool, without a free object, or when the template lacks the arrow
// component. The caller gives the arrow back with its Disable.
TutorialArrowBehaviour* TutorialController::CreateTutorialArrow(const platform::Vector3& position) {
    if (!arrowPool) {
        platform::Log::Warning(
            "[Tutorial Controller]: The arrow pool does not exist yet; no arrow was created.");
        return nullptr;
    }
    platform::GameObject* object = arrowPool->GetPooledObject();
    if (object == nullptr) return nullptr;
    // The rotation is reset as well, since a pooled object keeps whatever its last use left.
    object->transform().SetPositionAndRotation(position, platform::quat::identity);
    TutorialArrowBehaviour* arrow = object->GetComponent<TutorialArrowBehaviour>();
    if (arrow == nullptr) {
        platform::Log::Warning("[Tutorial Controller]: The arrow template \"" + arrowPool->Name() +
                               "\" has no TutorialArrowBehaviour.");
        // Gives the unusable object back; otherwise it would stay active with nobody holding it.
        object->SetActive(false);
        return nullptr;
    }
    arrow->Activate();
    return arrow;
}

// Shows an object for a while with the player's stick switched off. With a null camera or target
// the aim stays as it was, but the switch to the tutorial camera and the timed return still
// happen. A focus at 0 s and another at 1 s, both lasting 2 s, return to Main at 2 s and again at
// 3 s.
void TutorialController::FocusOnObject(platform::VirtualCamera* tutorialVirtualCamera,
                                       platform::Transform* focusOn, float delayBetweenFocus) {
    if (tutorialVirtualCamera != nullptr && focusOn != nullptr) {
        tutorialVirtualCamera->SetLookAt(focusOn);
        tutorialVirtualCamera->SetFollow(focusOn);
    }
    if (Joystick* joystick = HudJoystick()) joystick->DisableJoystick();
    if (CameraController::Instance() != nullptr) CameraController::EnableCamera(CameraType::Tutorial);

    // Each call keeps its own timer: a later focus only retargets, and every timer switches back to Main.
    Velmora::Tween::DelayedCall(delayBetweenFocus, [] {
        // Looks the controller and joystick up again instead of capturing them, as either may be
        // gone when the timer fires.
        if (CameraController::Instance() != nullptr) CameraController::EnableCamera(CameraType::Main);
        if (Joystick* joystick = HudJoystick()) joystick->EnableJoystick();
    });
}

// Like the notification methods below, this relays without looking at the current stage, so
// listeners must ignore what does not concern them.
void TutorialController::OnZoneOpened(Zone* zone) {
    OnZoneOpenedEvent.Invoke(zone);
}

void TutorialController::OnCustomerSeated(VisitorBehaviour* visitorBehaviour,
                                          TableBehaviour* tableBehaviour) {
    OnCustomerSeatedEvent.Invoke(visitorBehaviour, tableBehaviour);
}

void TutorialController::OnCustomerLeaving(VisitorBehaviour* visitorBehaviour) {
    OnCustomerLeavingEvent.Invoke(visitorBehaviour);
}

void TutorialController::OnItemPicked(Item* item) {
    OnItemPickedEvent.Invoke(item);
}

void TutorialController::OnMoneyPicked() {
    OnMoneyPickedEvent.Invoke();
}

void TutorialController::OnTableUnlocked(TableBehaviour* tableBehaviour) {
    OnTableUnlockedEvent.Invoke(tableBehaviour);
}

void TutorialController::OnNurseHired() {
    OnNurseHiredEvent.Invoke();
}

// Passes the zone, not the object bought; a listener that needs the object has to work it out from
// the zone.
void TutorialController::OnObjectUnlocked(Zone* zone) {
    OnObjectUnlockedEvent.Invoke(zone);
}

void TutorialController::OnMoneyForWorkerCollected() {
    OnMoneyForWorkerCollectedEvent.Invoke();
}

// Nothing here limits this to the first dispenser: each call raises the event.
void TutorialController::OnFirstDispenserOpened(DispenserBuilding* dispenserBuilding) {
    OnFirstDispenserOpenedEvent.Invoke(dispenserBuilding);
}

// Raised for each delivery reported, whatever the event's name says; the item type lets listeners
// pick out the one they await.
void TutorialController::OnItemDelivered(Item::Type itemType) {
    OnFirstItemDeliveredEvent.Invoke(itemType);
}

void TutorialController::OnTrashPicked() {
    OnTrashPickedEvent.Invoke();
}

void TutorialController::OnTrashDropped() {
    OnTrashDroppedEvent.Invoke();
}

void TutorialController::OnOrderServed() {
    OnOrderServedEvent.Invoke();
}

// Assigning empty events drops their subscriptions, so listeners must subscribe again afterwards.
// A new static event needs its own line here, or its old listeners would survive a restart.
void TutorialController::ResetStatics() {
    OnTutorialStageCompleted = {};
    OnZoneOpenedEvent = {};
    OnCustomerSeatedEvent = {};
    OnCustomerLeavingEvent = {};
    OnItemPickedEvent = {};
    OnMoneyPickedEvent = {};
    OnTableUnlockedEvent = {};
    OnNurseHiredEvent = {};
    OnObjectUnlockedEvent = {};
    OnMoneyForWorkerCollectedEvent = {};
    OnFirstDispenserOpenedEvent = {};
    OnFirstItemDeliveredEvent = {};
    OnTrashPickedEvent = {};
    OnTrashDroppedEvent = {};
    OnOrderServedEvent = {};
    // Back to None, so the first stage entered after a restart reports None as the previous one.
    TutorialProgress::current = TutorialStage::None;
    arrowPool.reset();
    // Cleared so that Load does nothing until Initialise fetches the save object again.
    tutorialSave = nullptr;
}
