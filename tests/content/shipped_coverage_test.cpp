#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>

#include "customers/visitor_spawner.h"
#include "level/zone.h"
#include "platform/component.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "support/shipped_level_fixture.h"
#include "ui/ui_controller.h"
#include "ui/ui_game.h"

namespace {

/// The class name of a component without its namespaces.
std::string KindOf(const platform::Component& component) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(component).name(), nullptr, nullptr, &status), std::free);
    std::string kind = status == 0 && name ? name.get() : typeid(component).name();
    if (const auto colon = kind.rfind("::"); colon != std::string::npos) kind = kind.substr(colon + 2);
    return kind;
}

// Every kind of component the game is built from that belongs in the level, its templates, the game scene
// or the loading scene. A kind added to the game belongs here too.
const char* const KINDS[] = {
    // start-up, loading and the game scene
    "Initialiser",
    "GameLoadingController",
    "SceneLoader",
    "GameController",
    "PoolManager",
    "PoolObjectLink",
    "ParticlesController",
    "SessionCounterPerDayV",
    "FloatingMessage",
    "Dravix",
    "CurrenciesController",
    "UpgradesController",
    "LevelController",
    "TutorialController",
    "NavigationController",
    "TutorialArrowBehaviour",
    "Tween",
    "TweenObjectGuard",
    "DoAnchoredPositionTween",
    "DoRotateTween",
    // the level and its zones
    "Level",
    "Drummer",
    "Zone",
    "ZoneDetect",
    "DoorBehaviour",
    "PhysicsDoorBehaviour",
    "DoorLeafSwing",
    "FirstZoneOpenAnimation",
    "SecondZoneOpenAnimation",
    "ShopOpenAnimation",
    "PlayerLevelLink",
    "LevelTutorialBehaviour",
    "ZoneVisitorLinks",
    // stations and their items
    "TableBehaviour",
    "StoreStallBehaviour",
    "TakeawayCounterBehaviour",
    "ProductCounter",
    "TrashBinBehaviour",
    "LobbyMachine",
    "DispenserBuilding",
    "InteractableZoneBehaviour",
    "WaitingIndicatorBehaviour",
    "RepairPopupBehaviour",
    "ItemController",
    "ItemDetails",
    "ItemColorBehaviour",
    "ItemIndicatorBehaviour",
    "ItemModelBehaviour",
    "QueueManager",
    "StallQueueManager",
    "MoneyStackBehaviour",
    "PurchaseAreaBehaviour",
    "PurchaseAreaAdTrigger",
    "DriveThruCounterBehaviour",
    "DriveThruCounterStackBehaviour",
    "DriveThruSupplyCupStackBehaviour",
    // people
    "VisitorSpawner",
    "VisitorBehaviour",
    "VisitorDataHolder",
    "CustomerActivityBehaviour",
    "ExpressionsHandler",
    "BillDisplay",
    "ClaimVIPBehaviour",
    "VIPTargetIndicator",
    "PlayerBehavior",
    "PlayerGraphics",
    "PlayerAnimationHandler",
    "CameraController",
    "FloatingJoystick",
    "CharacterSelectionBehaviour",
    "CharacterSelectionController",
    "CharacterPanel",
    "Cashier",
    "CashierWorkerBehaviour",
    "NurseBehaviour",
    "SecretaryBehaviour",
    "SecretaryInteractionZone",
    "SkipItAreaBehaviour",
    "SpeedPowerupAreaBehaviour",
    // the HUD and its panels
    "UIController",
    "UIGame",
    "UIRateUs",
    "CurrenciesUIController",
    "CurrencyUI",
    "PlayerProgressController",
    "MoveStars",
    "OfficePanel",
    "CustomUpgrade",
    "UpgradeBtnScript",
    "AdBreakPanel",
    "CollectAllOffers",
    "PowerUpOffers",
    "SaveProblemNotice",
    "GetCoinsOnReward",
    "TableZoneAdButtonBehaviour",
    "CollectAllZoneMoneyRewardedAd",
    "FloatingTextController",
    "FloatingTextBehaviour",
    "FloatingTextCreativeBehaviour",
    "FloatingTextFollowBehaviour",
    "FloatingTextHitBehaviour",
    "FloatingTextUpgradesBehaviour",
};

// What the shipped game leaves out on purpose, and why.
const std::map<std::string, std::string> LEFT_OUT = {
    // The level has no street-side lane for cars: the shop's front is its only street face and the
    // customers' entrance; a drive-thru window needs a lane past a side wall the zones share.
    {"DriveThruCounterBehaviour", "no lane for cars"},
    {"DriveThruCounterStackBehaviour", "no lane for cars"},
    {"DriveThruSupplyCupStackBehaviour", "no lane for cars"},
    // The game's floating texts are "Money" and "Max", both drawn by the plain kind; nothing asks for the
    // default style, and no style is drawn by the others.
    {"FloatingTextCreativeBehaviour", "no style uses it"},
    {"FloatingTextFollowBehaviour", "no style uses it"},
    {"FloatingTextHitBehaviour", "no style uses it"},
    {"FloatingTextUpgradesBehaviour", "no style uses it"},
    // The game's looping animations are scheduled tweens started by their owners; no template carries a
    // looping component.
    {"DoAnchoredPositionTween", "no template loops with a component"},
    {"DoRotateTween", "no template loops with a component"},
    // Every toy of the shipped data has one look.
    {"ItemModelBehaviour", "no toy has several looks"},
};

class ShippedCoverage : public testing_support::ShippedLevelFixture {
protected:
    void SetUp() override {
        platform::Log::SetEcho(false);
        SessionOptions options;
        options.newGame = true;  // with the tutorial, so its arrows and lessons are seen too
        // The loading screen is gone by the time the level is up: looked at on every frame until then.
        afterEachTick = [this] { Collect(); };
        Boot(options);
        // From then on six times a second: short-lived kinds (the HUD's flying stars) live under a second.
        afterEachTick = [this] {
            if (++ticks % 10 == 0) Collect();
        };
    }
    void Collect() {
        for (platform::GameObject* object : session->engine().AllObjects())
            for (const auto& component : object->components()) seen.insert(KindOf(*component));
    }
    std::set<std::string> seen;
    int ticks = 0;
};

// Everything bought, played for a while, with what comes only later in a game brought on the way the game
// brings it: the next customer is the VIP, each zone hires its workers, the tutorial's closing gifts.
TEST_F(ShippedCoverage, TheShippedGameCreatesEveryKindItIsBuiltFrom) {
    Step(5.0f);
    BuyEverything();
    VisitorSpawner::countTillVIP = VisitorSpawner::COUNT_TILL_VIP;
    for (Zone* zone : level->zones)
        for (std::size_t n = 0; n < zone->nurseZoneSettings.nurseSettings.size(); ++n) zone->UnlockNurse();
    UIGame* hud = UIController::GamePage();
    ASSERT_NE(hud, nullptr);
    hud->SearchPowerUpFunc();
    hud->SpawnSkipItArea();
    Step(120.0f);

    std::string missing, needless;
    for (const char* kind : KINDS)
        if (!seen.count(kind) && !LEFT_OUT.count(kind)) missing += std::string(" ") + kind;
    for (const auto& [kind, why] : LEFT_OUT)
        if (seen.count(kind)) needless += " " + kind;
    EXPECT_EQ(missing, "") << "never created in the shipped game";
    EXPECT_EQ(needless, "") << "left out, yet created: take them off the list";
}

}  // namespace
