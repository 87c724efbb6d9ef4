#pragma once

#include <memory>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/math.h"
#include "platform/prefab.h"
#include "shop/item.h"
#include "tutorial/tutorial_arrow_behaviour.h"
#include "tutorial/tutorial_stage.h"

namespace platform {
class Transform;
class VirtualCamera;
}  // namespace platform
namespace Velmora {
class Pool;
}

class Zone;
class VisitorBehaviour;
class TableBehaviour;
class DispenserBuilding;
struct TutorialSave;

/// Holds the one current tutorial stage, saves it and announces every change; also the hub that passes
/// gameplay notifications on to the level tutorial script. It does not know the order of the stages.
/// One instance in the game scene, initialised by the start-up sequence; the rest is process-wide.
class TutorialController : public platform::Component {
public:
    /// The bouncing arrow's template (the built-in one unless the scene sets another).
    platform::Prefab arrowPrefab = TutorialArrowBehaviour::DefaultPrefab();
    /// The stage of a fresh game.
    TutorialStage defaultTutorialStage = TutorialStage::PickStartingMoney;

    // Notifications; their only listener is the level tutorial script.
    /// Every stage change: (new stage, previous stage), also when both are equal.
    static platform::Event<TutorialController, TutorialStage, TutorialStage> OnTutorialStageCompleted;
    static platform::Event<TutorialController, Zone*> OnZoneOpenedEvent;
    static platform::Event<TutorialController, VisitorBehaviour*, TableBehaviour*> OnCustomerSeatedEvent;
    static platform::Event<TutorialController, VisitorBehaviour*> OnCustomerLeavingEvent;
    static platform::Event<TutorialController, Item*> OnItemPickedEvent;
    static platform::Event<TutorialController> OnMoneyPickedEvent;
    static platform::Event<TutorialController, TableBehaviour*> OnTableUnlockedEvent;
    static platform::Event<TutorialController> OnNurseHiredEvent;
    static platform::Event<TutorialController, Zone*> OnObjectUnlockedEvent;
    static platform::Event<TutorialController> OnMoneyForWorkerCollectedEvent;
    static platform::Event<TutorialController, DispenserBuilding*> OnFirstDispenserOpenedEvent;
    static platform::Event<TutorialController, Item::Type> OnFirstItemDeliveredEvent;
    /// The last trash piece of a table was taken.
    static platform::Event<TutorialController> OnTrashPickedEvent;
    /// The player's trash went into a bin.
    static platform::Event<TutorialController> OnTrashDroppedEvent;
    /// A customer paid its bill at the till before the tutorial is done.
    static platform::Event<TutorialController> OnOrderServedEvent;

    /// The current stage (None before Initialise).
    static TutorialStage CurrentTutorialStage() { return TutorialProgress::Current(); }

    /// Creates the arrow pool and restores the saved stage, or starts at `defaultTutorialStage`.
    void Initialise();
    /// Makes `tutorialStage` current, announces it and marks the save dirty. Any stage may follow any other.
    static void EnableTutorial(TutorialStage tutorialStage);
    /// EnableTutorial(Done).
    static void FinishTutorial();
    /// Writes `savedTutorialStage` into the saved record.
    static void Load(TutorialStage savedTutorialStage);

    /// A bouncing arrow from the pool at `position`, popping in; none before Initialise.
    static TutorialArrowBehaviour* CreateTutorialArrow(const platform::Vector3& position);
    /// Points `tutorialVirtualCamera` at `focusOn` and cuts to the Tutorial camera with the stick off; after
    /// `delayBetweenFocus` seconds of game time, back to the Main camera with the stick on.
    static void FocusOnObject(platform::VirtualCamera* tutorialVirtualCamera, platform::Transform* focusOn,
                              float delayBetweenFocus);

    /// A zone's purchase completed.
    static void OnZoneOpened(Zone* zone);
    /// A customer took its place at its table and started paying.
    static void OnCustomerSeated(VisitorBehaviour* visitorBehaviour, TableBehaviour* tableBehaviour);
    /// A customer left its table, or a VIP finished shopping.
    static void OnCustomerLeaving(VisitorBehaviour* visitorBehaviour);
    /// The player added an item or trash piece to its stack.
    static void OnItemPicked(Item* item);
    /// The player collected a money pile.
    static void OnMoneyPicked();
    /// A table, rack, customer activity or takeaway counter was bought.
    static void OnTableUnlocked(TableBehaviour* tableBehaviour);
    /// A worker came on duty (cashier, rack or counter opening, the HR window closing).
    static void OnNurseHired();
    /// A level reward was claimed, or the progress check found no level-up after the tutorial.
    static void OnObjectUnlocked(Zone* zone);
    /// The HUD's collectable-money label refreshed while the player holds enough for a worker.
    static void OnMoneyForWorkerCollected();
    /// A dispenser was bought before the tutorial is done.
    static void OnFirstDispenserOpened(DispenserBuilding* dispenserBuilding);
    /// The player's item landed on a rack or counter before the tutorial is done.
    static void OnItemDelivered(Item::Type itemType);

    /// The player took the last trash piece of a table.
    static void OnTrashPicked();
    /// The player's trash went into a bin.
    static void OnTrashDropped();
    /// A waiting customer took its order before the tutorial is done.
    static void OnOrderServed();

    /// Forgets all process-wide state; run by the engine's restart reset.
    static void ResetStatics();

private:
    static std::unique_ptr<Velmora::Pool> arrowPool;
    static TutorialSave* tutorialSave;
};
