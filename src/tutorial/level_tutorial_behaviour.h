#pragma once

#include <functional>
#include <string>
#include <vector>

#include "level/level.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/math.h"
#include "platform/routine.h"
#include "shop/item.h"
#include "tutorial/navigation_controller.h"
#include "tutorial/tutorial_stage.h"

namespace platform {
class Transform;
class VirtualCamera;
}  // namespace platform

class DispenserBuilding;
class MoneyStackBehaviour;
class PlayerBehavior;
class TableBehaviour;
class TakeawayCounterBehaviour;
class TutorialArrowBehaviour;
class UIGame;
class VisitorBehaviour;
class VisitorSpawner;
class Zone;

/// The one component that knows the order of the tutorial. Stage by stage it shows the instruction on
/// the HUD, stands a bouncing arrow over the goal, lays a navigation arrow from the player to it, flies
/// the camera there for a moment, locks and unlocks what the player may use, and moves the tutorial
/// controller on when the awaited notification arrives. After the tutorial it keeps pointing at the
/// next table a zone sells and, once a zone is complete, at the next zone's pad.
class LevelTutorialBehaviour : public platform::Component, public LevelTutorial {
public:
    /// Hide distance of every navigation arrow the script registers.
    static constexpr float ARROW_DISABLE_DISTANCE = 7.0f;
    /// The toy of the first delivery.
    static constexpr Item::Type FIRST_ITEM_TYPE = Item::Type::OctopusToy;
    /// Money laid on the starting pile when it is empty.
    static constexpr int STARTING_MONEY = 180;
    /// Height of a bouncing arrow's tip over its goal: clear of a rack's sign and of the player's head, and
    /// low enough that the seen-from-above cone stays by its goal on the screen instead of drifting up
    /// under the HUD's banner.
    static constexpr float ARROW_HEIGHT = 6.0f;
    /// Height of the bouncing arrow's tip over the HR office's pad (on the floor, nothing stands on it).
    static constexpr float HR_ARROW_HEIGHT = 5.0f;
    /// Seconds of a camera tour.
    static constexpr float CAMERA_TOUR_TIME = 2.0f;

    static constexpr const char* PickStartingMoneyText = "Pick up money!";
    static constexpr const char* OpenTeaShopText = "Open Shop!";
    static constexpr const char* UnlockFirstRackText = "Unlock a Toy Rack!";
    static constexpr const char* OpenSelfServiceCounterText = "Buy Self Service Counter";
    static constexpr const char* UnlockSecondRackText = "Buy Another Store Rack!";
    static constexpr const char* OpenFirstDispenserText = "Buy a Storage Rack!";
    static constexpr const char* PickFirstItemText = "Pick up Toys From Store";
    static constexpr const char* DeliverFirstItemText = "Deliver Toys To Store Rack";
    static constexpr const char* HireWorkerText = "Hire Cashier";
    static constexpr const char* PickTrashText = "Clean the Table";
    static constexpr const char* DropTrashText = "Take the trash to the Bin";
    static constexpr const char* ServeOrderText = "Serve Customer";
    static constexpr const char* UnlockHROfficeTxt = "Hire HR To Get Employees";
    static constexpr const char* UnlockUpgradeOfficeTxt = "Open an Upgrade Office";
    static constexpr const char* UnlockNewZoneText = "Unlock New Zone";

    // Scene references and values (set by the level's builder).
    /// Guidance for zone 0, by the zone's next-table index.
    std::vector<std::string> UnlockStrings;
    /// Guidance for zone 1, by the zone's next-table index.
    std::vector<std::string> UnlockStringsZone2;
    /// Colour of the navigation arrows.
    // Deep red like the cone over the goal: a white arrow vanished on the cream floor.
    platform::Color arrowColor = platform::Color::FromHex(0xD62828);
    Zone* firstZone = nullptr;
    /// The spawner the tutorial drives; replaced by the first zone's first spawner once real play starts.
    VisitorSpawner* visitorSpawner = nullptr;
    /// The cashier's hire pad.
    platform::Transform* hireZoneTransform = nullptr;
    /// The storage rack of the first delivery.
    DispenserBuilding* FirstMachine = nullptr;
    /// The starting pile.
    MoneyStackBehaviour* firstMoneyStackBehaviour = nullptr;
    /// The pile set up once the first order is served (the cash desk's).
    MoneyStackBehaviour* secondMoneyStackBehaviour = nullptr;
    TableBehaviour* HrOffice = nullptr;
    TableBehaviour* UpgradeOffice = nullptr;
    TakeawayCounterBehaviour* takeawayCounterBehaviour = nullptr;
    platform::Transform* trashBin = nullptr;
    /// 0: the first toy rack; 1: the rack offered while the first toys are fetched; 2: the second store rack.
    std::vector<TableBehaviour*> allTables;
    TableBehaviour* firstTableBehaviour = nullptr;
    TableBehaviour* secondTableBehaviour = nullptr;
    platform::Transform* secondZonePurchaseTransform = nullptr;
    platform::Transform* firstZonePurchaseTransform = nullptr;
    /// The HUD starts looking for spots to place the floor power-ups (once the HR office is next).
    platform::SimpleCallback searchPowerUps;
    /// The HUD places the skip-it pick-up (at the end of the tutorial).
    platform::SimpleCallback spawnSkipItArea;

    /// Binds the script to the level once the zones and the player are set up: listens to every
    /// tutorial notification, runs the current stage's entry as after a start, and guides after the tutorial.
    void Initialise(Level& level) override;
    /// The after-tutorial guidance for `zone`: its next table, or the next zone once it sells nothing more.
    void OnObjectUnlocked(Zone* zone);
    /// Nothing to do when the game has loaded.
    void OnGameLoaded() {}

    void OnDestroy() override;

    /// The bouncing arrow out now, or none.
    TutorialArrowBehaviour* TutorialArrow() const { return tutorialArrowBehaviour; }
    /// The navigation arrow registered now, or none.
    const NavigationController::ArrowCasePtr& NavigationArrow() const { return navigationArrow; }
    /// The first toy has been picked up.
    bool IsItemPicked() const { return isItemPicked; }

private:
    // The stage's entry actions; `previous` is None when the game has just started.
    void ActivateStage(TutorialStage stage, TutorialStage previous);

    void OnZoneOpened(Zone* zone);
    void OnCustomerLeaving(VisitorBehaviour* visitorBehaviour);
    void OnItemPicked(Item* item);
    void OnMoneyPicked();
    void OnTableUnlocked(TableBehaviour* tableBehaviour);
    void OnNurseHired();
    void OnMoneyForWorkerCollected();
    void OnDispenserOpened(DispenserBuilding* dispenserBuilding);
    void OnItemDelivered(Item::Type itemType);
    void OnTrashPicked();
    void OnTrashDropped();
    void OnOrderServed();

    /// The object whose purchase ends `stage`'s lesson, or none for lessons that end otherwise.
    TableBehaviour* LessonObject(TutorialStage stage) const;
    /// The shop's cashier is hired.
    bool CashierHired() const;
    /// What `stage` teaches was done already (its object bought, the shop opened, the cashier hired).
    bool LessonDone(TutorialStage stage) const;
    /// Moves on from a lesson done ahead of time, keeping what the lessons after it rely on for sale.
    void SkipLesson(TutorialStage stage);
    /// The office lessons' end: the skip-it gift, then Done.
    void FinishOfficeLesson();
    /// The first object of `zone`'s purchase order not bought yet, with its index; none when all are.
    static TableBehaviour* NextTableToBuy(const Zone& zone, std::size_t& index);

    void PointAt(platform::Transform* target);
    void ClearPointers();
    void DisableBouncingArrow();
    void BouncingArrowAt(const platform::Vector3& position);
    void NavigationArrowTo(platform::Transform* target);
    void NavigationArrowTo(const platform::Vector3& position);
    void Show(const std::string& text);
    void HideText();
    void CameraTour(platform::Transform* target);
    void FocusOn(platform::Transform* target, float seconds);
    void SetJoystick(bool enabled);
    void Lock(TableBehaviour* table);
    void Unlock(TableBehaviour* table);
    void UnlockCashier();
    /// The HR office's pad, where its bouncing arrow stands.
    platform::Vector3 HrOfficeArrowPosition() const;
    /// Switches to the first zone's own first spawner, which keeps customers coming for good.
    void UseZoneSpawner(float delay);
    /// Runs `step` after `seconds` of game time, unless the script is gone by then.
    void After(float seconds, platform::SimpleCallback step);
    /// Runs `step` now when the walkable surface is built, else once it is.
    void WhenSurfaceReady(platform::SimpleCallback step);
    /// After the guidance's camera: hide its text in 20 s, its navigation arrow 15 s later.
    platform::Routine GuidanceRoutine();
    void Unsubscribe();

    Level* level = nullptr;
    PlayerBehavior* playerBehavior = nullptr;
    UIGame* uiGame = nullptr;
    platform::VirtualCamera* tutorialVirtualCamera = nullptr;
    platform::VirtualCamera* mainVirtualCamera = nullptr;
    TutorialArrowBehaviour* tutorialArrowBehaviour = nullptr;
    /// What the last camera tour looked at.
    platform::Transform* cameraTarget = nullptr;
    NavigationController::ArrowCasePtr navigationArrow;
    /// The table the after-tutorial guidance points at, while it does.
    TableBehaviour* guidedTable = nullptr;
    bool isItemPicked = false;
    /// One remover per subscription.
    std::vector<platform::Subscription> subscriptions;
};
