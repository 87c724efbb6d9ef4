// The level's tutorial script on the shipped level: what each stage shows and holds back, what moves it
// on, the guidance after the tutorial and a start in the middle of it.

#include "tutorial/level_tutorial_behaviour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/game_session.h"
#include "core/save/save_controller.h"
#include "customers/visitor_spawner.h"
#include "customers/zone_visitor_links.h"
#include "economy/currencies_controller.h"
#include "economy/money_stack_behaviour.h"
#include "economy/purchase_area_behaviour.h"
#include "level/level.h"
#include "level/level_controller.h"
#include "level/nav_mesh_controller.h"
#include "level/zone.h"
#include "platform/camera/virtual_camera.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/transform.h"
#include "platform/ui/text.h"
#include "player/camera_controller.h"
#include "player/player_behavior.h"
#include "shop/dispenser_building.h"
#include "shop/shop_links.h"
#include "shop/store_stall_behaviour.h"
#include "shop/takeaway_counter_behaviour.h"
#include "staff/cashier.h"
#include "staff/cashier_worker_behaviour.h"
#include "support/shipped_level_fixture.h"
#include "tables/table_behaviour.h"
#include "tutorial/tutorial_arrow_behaviour.h"
#include "tutorial/tutorial_controller.h"
#include "ui/ui_controller.h"
#include "ui/ui_game.h"

namespace {

using platform::Vector3;
using S = TutorialStage;

// Runs the shipped level's tutorial script in a booted game and checks what it does to the stage,
// the HUD text, the arrows, the camera and the pads. Start boots a session and fetches `script`
// and `shop`. Tests then walk the player about or raise TutorialController's notifications
// directly, let time pass with Step, and read the outcome through the small static helpers.
// `script` and `shop` belong to the running session, so pointers taken from them before a new
// Start or Restart must be fetched again.
class LevelTutorialTest : public testing_support::ShippedLevelFixture {
protected:
    void SetUp() override {
        platform::Log::SetEcho(false);
        // A new game with the tutorial on. A fatal failure inside Start makes googletest skip the
        // test body, so tests reached through SetUp can use `script` without checking it again.
        Start(true, false);
    }

    // Boots a session and then looks up the script and the first zone afresh, because a test may
    // boot several times. The ASSERT leaves only this helper: a test that calls Start itself
    // carries on after a failure here.
    void Start(bool newGame, bool skipTutorial) {
        SessionOptions options;
        options.newGame = newGame;
        options.skipTutorial = skipTutorial;
        Boot(options);
        // The level holds its script under a more general type. The cast gives null when the level
        // carries a different script, and the next line reports that.
        script = dynamic_cast<LevelTutorialBehaviour*>(level->levelTutorialBehaviour);
        ASSERT_NE(script, nullptr) << "the level has its tutorial script";
        shop = level->zones.at(0);
    }
    /// Quits with the progress saved and starts the same game again.
    void Restart() {
        // The order matters: the save is forced, then its write is waited for, and only then does
        // the new session start and load it. Booting earlier could read the progress from before
        // the save.
        Velmora::SaveController::ForceSave();
        Velmora::SaveController::WaitForWrites();
        Start(false, false);
    }

    /// Stands on `pad` until `done` holds or `seconds` pass.
    void StandUntil(const Vector3& position, const std::function<bool()>& done, float seconds = 15.0f) {
        MoveTo(position);
        // `done` is tested before each 0.1 s step, so a condition that already holds costs no
        // time. The loop ends the same way on success and on timeout, which is why callers check
        // the condition again afterwards.
        for (float t = 0.0f; t < seconds && !done(); t += 0.1f) Step(0.1f);
    }

    static S Stage() { return TutorialController::CurrentTutorialStage(); }
    /// The instruction on the HUD, or "" while its panel is hidden.
    static std::string Instruction() {
        UIGame* hud = UIController::GamePage();
        // A missing page, a missing text and a panel hidden anywhere up its hierarchy all read as
        // "". An expected "" therefore means that the player sees no instruction, not that the
        // text itself was emptied.
        if (!hud || !hud->tutorialText || !hud->tutorialText->gameObject().activeInHierarchy()) return {};
        return hud->tutorialText->text;
    }
    /// The ground point under the bouncing arrow, or none when no arrow is out.
    const TutorialArrowBehaviour* Arrow() const {
        // Returns the arrow object, and null when it exists but is switched off, so one null check
        // covers both. Its position lies above the goal, which is why callers compare it through
        // Flat.
        const TutorialArrowBehaviour* arrow = script->TutorialArrow();
        return arrow && arrow->gameObject().activeInHierarchy() ? arrow : nullptr;
    }
    // Distance on the floor, with height left out: (3, 7, 4) and (0, 0, 0) are 5 apart. Arrows
    // hang over their goals, so a full 3D distance would never come near zero.
    static float Flat(const Vector3& a, const Vector3& b) {
        return glm::length(Vector3(a.x - b.x, 0.0f, a.z - b.z));
    }
    // A null table or one without a pad counts as not blocked. Where a test needs to know that
    // something really is for sale, it must also know that the pad exists.
    static bool Blocked(const TableBehaviour* table) {
        return table && table->GetPurchaseAreaBehaviour() && table->GetPurchaseAreaBehaviour()->IsBlocked();
    }
    // Here the default is the other way round from Blocked: a missing counter or worker counts as
    // blocked, so a false result proves that a worker exists and is unlocked.
    static bool CashierBlocked(const TakeawayCounterBehaviour* counter) {
        const CashierWorkerBehaviour* worker = counter ? counter->CashierWorker() : nullptr;
        return !worker || !worker->IsUnlocked();
    }
    /// Collects the starting money and buys the shop, as a player does.
    void OpenTheShop() {
        // Walks the real route instead of raising notifications, so the money is collected and the
        // shop's price is paid. The stage is checked between the two walks to tell a failed pickup
        // from a failed purchase.
        StandUntil(script->firstMoneyStackBehaviour->transform().position(),
                   [] { return Stage() == S::OpenTeaShop; });
        ASSERT_EQ(Stage(), S::OpenTeaShop);
        StandUntil(script->firstZonePurchaseTransform->position(), [this] { return shop->isOpened; });
        ASSERT_TRUE(shop->isOpened);
        Step(0.5f);
    }

    LevelTutorialBehaviour* script = nullptr;
    Zone* shop = nullptr;
};

TEST_F(LevelTutorialTest, ANewGameAsksForTheStartingMoneyThenForTheShopAndItsFirstRack) {
    EXPECT_EQ(Stage(), S::PickStartingMoney);
    EXPECT_EQ(Instruction(), "Pick up money!");
    MoneyStackBehaviour* pile = script->firstMoneyStackBehaviour;
    ASSERT_NE(pile, nullptr);
    // The pile's 180 is compared with the wallet after the pickup, which must also read 180: the
    // whole pile arrives and nothing else is in the wallet.
    EXPECT_EQ(pile->CollectedMoney(), 180);
    ASSERT_NE(Arrow(), nullptr);
    EXPECT_LT(Flat(Arrow()->transform().position(), pile->transform().position()), 0.01f);
    // Flat ignores height, so the arrow's lift over the pile is checked separately here.
    EXPECT_NEAR(Arrow()->transform().position().y - pile->transform().position().y,
                LevelTutorialBehaviour::ARROW_HEIGHT, 0.01f);
    EXPECT_FALSE(shop->isOpened) << "the shop is bought in the tutorial";

    StandUntil(pile->transform().position(), [] { return Stage() == S::OpenTeaShop; });
    EXPECT_EQ(Stage(), S::OpenTeaShop);
    EXPECT_EQ(CurrenciesController::Get(Currency::Type::Money), 180);
    EXPECT_EQ(Instruction(), "Open Shop!");
    ASSERT_NE(Arrow(), nullptr);
    EXPECT_LT(Flat(Arrow()->transform().position(), script->firstZonePurchaseTransform->position()), 0.01f);

    StandUntil(script->firstZonePurchaseTransform->position(), [this] { return shop->isOpened; });
    ASSERT_TRUE(shop->isOpened);
    // Read before any further Step, so the stage must have changed in the same step that opened
    // the shop. The text, the arrow and the camera are only looked at 2.1 s later.
    EXPECT_EQ(Stage(), S::UnlockFirstTable) << "the stage moves on at once, before the camera's tour";
    Step(2.1f);
    EXPECT_EQ(Instruction(), "Unlock a Toy Rack!");
    ASSERT_NE(Arrow(), nullptr);
    EXPECT_LT(Flat(Arrow()->transform().position(), script->allTables[0]->transform().position()), 0.01f);
    ASSERT_TRUE(CameraController::ActiveVirtualCamera());
    EXPECT_EQ(CameraController::ActiveVirtualCamera()->CameraType(), CameraType::Tutorial);
    ASSERT_NE(script->NavigationArrow(), nullptr);
    // Compares addresses, not positions: the floor arrow must follow the rack's own transform, not
    // merely something that stands in the same place.
    EXPECT_EQ(script->NavigationArrow()->targetTransform, &script->allTables[0]->transform());
    // The tutorial camera was active 2.1 s after the opening. Another 2.1 s on, the view must be
    // back on the main camera.
    Step(2.1f);
    EXPECT_EQ(CameraController::ActiveVirtualCamera()->CameraType(), CameraType::Main);
}

// Each stage waits for its own notification: the awaited one moves it on, every other leaves it. A lesson
// that ends with a purchase ends with its own object's only, and the cashier lesson with the cashier's hire
// (racks and the cash desk raise the hire event too when they open).
TEST_F(LevelTutorialTest, EachStageMovesOnOnlyOnTheNotificationItAwaits) {
    // The lambdas below capture both toys by reference, so they are declared before the list and
    // must outlive it. Only their type matters here: one is the toy the lesson asks for, the other
    // is not.
    Item octopus(Item::Type::OctopusToy, "", {}, 1.0f, 1);
    Item egg(Item::Type::EggToy, "", {}, 1.0f, 1);
    TableBehaviour* rack = script->allTables[0];
    TableBehaviour* secondRack = script->allTables[2];
    TableBehaviour* desk = script->takeawayCounterBehaviour;
    TableBehaviour* office = script->HrOffice;
    CashierWorkerBehaviour* cashier = script->takeawayCounterBehaviour->CashierWorker();
    ASSERT_TRUE(rack && secondRack && desk && office && cashier);
    Zone* playLand = level->zones.at(1);
    struct Notification {
        // Serves both as the key that Case::awaited is matched against and as the text in failure
        // messages. A name misspelled in a case makes the test expect the stage to stay, so the
        // pair fails when the stage moves on.
        const char* name;
        std::function<void()> raise;
    };
    const std::vector<Notification> notifications = {
        {"money picked", [] { TutorialController::OnMoneyPicked(); }},
        {"shop opened", [this] { TutorialController::OnZoneOpened(shop); }},
        {"first rack bought", [rack] { TutorialController::OnTableUnlocked(rack); }},
        {"cash desk bought", [desk] { TutorialController::OnTableUnlocked(desk); }},
        {"second rack bought", [secondRack] { TutorialController::OnTableUnlocked(secondRack); }},
        {"office bought", [office] { TutorialController::OnTableUnlocked(office); }},
        {"toy 10 picked", [&octopus] { TutorialController::OnItemPicked(&octopus); }},
        {"other toy picked", [&egg] { TutorialController::OnItemPicked(&egg); }},
        {"toy 10 delivered", [] { TutorialController::OnItemDelivered(Item::Type::OctopusToy); }},
        {"other toy delivered", [] { TutorialController::OnItemDelivered(Item::Type::EggToy); }},
        {"order served", [] { TutorialController::OnOrderServed(); }},
        {"hire event of a rack", [] { TutorialController::OnNurseHired(); }},
        {"cashier hired",
         [cashier] {
             // Raises the same event as the entry before it; the cashier's flag is the only
             // difference between the two. The flag is put back at once, or every later hire event
             // would look like the cashier's own hire.
             cashier->isOpened = true;
             TutorialController::OnNurseHired();
             cashier->isOpened = false;
         }},
        {"dispenser opened", [this] { TutorialController::OnFirstDispenserOpened(script->FirstMachine); }},
        {"trash picked", [] { TutorialController::OnTrashPicked(); }},
        {"trash dropped", [] { TutorialController::OnTrashDropped(); }},
        {"play-land opened", [playLand] { TutorialController::OnZoneOpened(playLand); }},
        {"customer leaving", [] { TutorialController::OnCustomerLeaving(nullptr); }},
        {"money for a worker", [] { TutorialController::OnMoneyForWorkerCollected(); }},
    };
    struct Case {
        S stage;
        std::vector<std::string> awaited;
        S next;
    };
    // The purchases that all end UnlockThirdTable, which does not care which object was bought.
    // The names must match those in the notification list exactly.
    const std::vector<std::string> anyTable = {"first rack bought", "cash desk bought", "second rack bought",
                                               "office bought"};
    const Case cases[] = {
        {S::PickStartingMoney, {"money picked"}, S::OpenTeaShop},
        // The shop's lesson moves on with whichever zone opens.
        {S::OpenTeaShop, {"shop opened", "play-land opened"}, S::UnlockFirstTable},
        {S::UnlockFirstTable, {"first rack bought"}, S::OpenSelfSerivceCounter},
        {S::OpenSelfSerivceCounter, {"cash desk bought"}, S::PickFirstItem},
        {S::PickFirstItem, {"toy 10 picked"}, S::DeliverFirstItem},
        {S::DeliverFirstItem, {"toy 10 delivered"}, S::ServeOrder},
        {S::ServeOrder, {"order served"}, S::HireCashier},
        {S::HireCashier, {"cashier hired"}, S::UnlockSecondTable},
        {S::UnlockSecondTable, {"second rack bought"}, S::OpenHROffice},
        {S::OpenHROffice, {"office bought"}, S::Done},
        // Off the main path (another default stage or an older save).
        {S::PickMoney, {"money picked"}, S::PickTrash},
        {S::PickTrash, {"trash picked"}, S::DropTrash},
        {S::DropTrash, {"trash dropped"}, S::HireCashier},
        {S::UnlockNextLocation, {"shop opened"}, S::Done},
        {S::OpenFirstDispenser, {"dispenser opened"}, S::OpenSelfSerivceCounter},
        {S::OpenSecondDispenser, {"dispenser opened"}, S::Done},
        {S::UnlockThirdTable, anyTable, S::Done},
        {S::OpenUpgradeOffice, {"office bought"}, S::Done},
    };
    // Tries every stage with every notification, 18 by 19 pairs. For DropTrash, "trash dropped"
    // must lead to HireCashier, while "trash picked" must leave the stage at DropTrash.
    for (const Case& c : cases) {
        for (const Notification& n : notifications) {
            // The stage is set again for each pair because the previous notification may have
            // moved it on. The short step lets the stage's entry run before the notification
            // arrives.
            TutorialController::EnableTutorial(c.stage);
            Step(0.05f);
            n.raise();
            const bool awaited = std::find(c.awaited.begin(), c.awaited.end(), n.name) != c.awaited.end();
            EXPECT_EQ(Stage(), awaited ? c.next : c.stage)
                << TutorialStageName(c.stage) << " after \"" << n.name << "\"";
        }
    }
    // These stages await none of the notifications, so each one must leave them as they are. The
    // stage is read straight after the call, with no time passing in between.
    for (S stage : {S::Done, S::SellFirstItem, S::PickSecondItem, S::DeliverSecondItem, S::UnlockTableZone})
        for (const Notification& n : notifications) {
            TutorialController::EnableTutorial(stage);
            n.raise();
            EXPECT_EQ(Stage(), stage) << TutorialStageName(stage) << " after \"" << n.name << "\"";
        }
}

// What the player may buy follows the lesson: the next rack, the cashier and the HR office are held back
// until their stage comes, and only the object being taught is on sale.
TEST_F(LevelTutorialTest, LockedObjectsStayLockedUntilTheirStage) {
    TableBehaviour* rack = script->allTables[0];
    TableBehaviour* nextRack = script->allTables[2];
    TakeawayCounterBehaviour* desk = script->takeawayCounterBehaviour;
    TableBehaviour* office = script->HrOffice;
    ASSERT_TRUE(rack && nextRack && desk && office);
    // Uses the real opening, because the pads' locks are to be read as a player finds them on
    // reaching the first rack's lesson.
    OpenTheShop();
    ASSERT_EQ(Stage(), S::UnlockFirstTable);
    EXPECT_FALSE(rack->IsOpened()) << "the first rack is bought in the tutorial";
    EXPECT_FALSE(Blocked(rack));
    EXPECT_TRUE(Blocked(desk));
    EXPECT_TRUE(Blocked(nextRack));
    EXPECT_TRUE(Blocked(office));

    StandUntil(rack->GetPurchaseAreaBehaviour()->transform().position(), [rack] { return rack->IsOpened(); });
    ASSERT_TRUE(rack->IsOpened());
    EXPECT_EQ(Stage(), S::OpenSelfSerivceCounter);
    Step(2.0f);
    EXPECT_EQ(Instruction(), "Buy Self Service Counter");
    EXPECT_FALSE(Blocked(desk)) << "the desk is next on sale";
    ASSERT_NE(desk->GetPurchaseAreaBehaviour()->nameTxt, nullptr);
    // Ties two texts kept in different places: the pad's label with "Buy " in front must equal the
    // instruction. Changing the wording of one without the other fails here.
    EXPECT_EQ("Buy " + desk->GetPurchaseAreaBehaviour()->nameTxt->text, Instruction())
        << "the instruction names the pad it points at";
    EXPECT_TRUE(Blocked(nextRack));
    EXPECT_TRUE(CashierBlocked(desk));

    struct Case {
        S stage;
        bool nextRackOnSale;
        bool cashierOnSale;
        bool officeOnSale;
    };
    // The rows run in lesson order within one game, so locks carry over from row to row. The next
    // rack is on sale while the first toy is picked, held back for the delivery and the serving,
    // and on sale again from HireCashier, one lesson before its own. The cashier joins at
    // HireCashier and the office at OpenHROffice.
    const Case cases[] = {
        {S::PickFirstItem, true, false, false},    {S::DeliverFirstItem, false, false, false},
        {S::ServeOrder, false, false, false},      {S::HireCashier, true, true, false},
        {S::UnlockSecondTable, true, true, false}, {S::OpenHROffice, true, true, true},
    };
    for (const Case& c : cases) {
        TutorialController::EnableTutorial(c.stage);
        Step(2.5f);  // the delayed entries
        EXPECT_EQ(!Blocked(nextRack), c.nextRackOnSale) << TutorialStageName(c.stage);
        EXPECT_EQ(!CashierBlocked(desk), c.cashierOnSale) << TutorialStageName(c.stage);
        EXPECT_EQ(!Blocked(office), c.officeOnSale) << TutorialStageName(c.stage);
    }
}

// The HUD's collect-money label refreshes whenever a pile changes; each refresh with 80 money or more in
// the wallet asks again for the second rack while that lesson runs.
TEST_F(LevelTutorialTest, APileThatGrowsWhileThePlayerHolds80MoneyAsksAgainForTheSecondRack) {
    OpenTheShop();
    TutorialController::EnableTutorial(S::UnlockSecondTable);
    // Lets the lesson's own entry finish first, so that no delayed instruction of its own can
    // appear inside the loop and pass for a repeated one.
    Step(5.0f);
    MoneyStackBehaviour* pile = script->takeawayCounterBehaviour->GetMoneyStack();
    ASSERT_NE(pile, nullptr);
    UIGame* hud = UIController::GamePage();
    struct Case {
        int wallet;
        bool asksAgain;
    } cases[] = {{50, false}, {80, true}, {300, true}};
    for (const Case& c : cases) {
        // Taking out exactly the current balance and then adding the case's amount leaves
        // precisely 50, 80 or 300 in the wallet, whatever the earlier purchases left there.
        CurrenciesController::Substract(Currency::Type::Money,
                                        CurrenciesController::Get(Currency::Type::Money));
        CurrenciesController::Add(Currency::Type::Money, c.wallet);
        // Hidden after the wallet has been changed and before the pile grows, so any text seen
        // below comes from the pile's refresh. At 50 it must stay hidden; at 80 it must return,
        // which shows that the limit itself counts.
        hud->DisableTutorialText();
        pile->AddMoney(5);
        Step(0.1f);
        EXPECT_EQ(Instruction(), c.asksAgain ? "Buy Another Store Rack!" : "") << c.wallet << " money";
        EXPECT_EQ(Stage(), S::UnlockSecondTable) << "the stage stays";
    }
}

// A pad the player can pay into now, with what it sells.
struct OpenPad {
    std::string name;
    IPurchaseObject* object = nullptr;
    platform::Vector3 where{0.0f};
};

// Every order in which the open pads let a player buy leads through the whole tutorial: each lesson waits
// for its own object, a lesson whose object was bought ahead is passed, the lesson's object is always for
// sale when the lesson asks for it, no buying instruction points at something bought, and the tutorial
// ends with the cashier hired and the HR office open.
TEST_F(LevelTutorialTest, EveryPurchaseOrderTheOpenPadsAllowEndsWithTheCashierAndTheOffice) {
    enum class Order {
        AsTaught,     ///< only what each lesson asks for
        ExtrasFirst,  ///< whatever else is for sale before each lesson's own step
        ExtrasAfter,  ///< each lesson's step, then one other purchase
    };
    struct Case {
        const char* name;
        Order order;
        int extras;  ///< other purchases at most
    };
    // The 12 is a ceiling, not an expected number; a run buys as many extras as it finds for sale.
    // The first case allows none and so follows the lessons strictly.
    const Case cases[] = {
        {"as taught", Order::AsTaught, 0},
        {"the next rack before each lesson", Order::ExtrasFirst, 1},
        {"everything for sale before each lesson", Order::ExtrasFirst, 12},
        {"one more object after each lesson", Order::ExtrasAfter, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each order needs an untouched game. The cashier is fetched after this call, because it
        // belongs to the session just started.
        Start(true, false);
        CashierWorkerBehaviour* cashier = script->takeawayCounterBehaviour->CashierWorker();
        ASSERT_NE(cashier, nullptr);
        // The lesson's own object, or none when it ends with something other than a purchase.
        auto lessonObject = [&]() -> IPurchaseObject* {
            // Reads the stage on every call, so the answer changes as the tutorial moves on.
            // Picking, delivering and serving give null, which lets buyExtra treat every open pad
            // as an extra during those lessons.
            switch (Stage()) {
                case S::OpenTeaShop:
                    return shop;
                case S::UnlockFirstTable:
                    return script->allTables[0];
                case S::OpenSelfSerivceCounter:
                    return script->takeawayCounterBehaviour;
                case S::HireCashier:
                    return cashier;
                case S::UnlockSecondTable:
                    return script->allTables[2];
                case S::OpenHROffice:
                    return script->HrOffice;
                default:
                    return nullptr;
            }
        };
        auto openPads = [&] {
            std::vector<OpenPad> pads;
            auto add = [&pads](const std::string& name, IPurchaseObject* object, PurchaseAreaBehaviour* pad) {
                // For sale means not yet bought, with a pad that is visible and not blocked. These
                // are the conditions a player's purchase depends on, so the test cannot buy what a
                // player could not reach.
                if (object && !object->IsOpened() && pad && pad->gameObject().activeInHierarchy() &&
                    !pad->IsBlocked())
                    pads.push_back({name, object, pad->transform().position()});
            };
            // The order of collection decides what buyExtra takes first: for each zone its own
            // pad, then its tables, then its desks, with the cashier last of all. The list is a
            // snapshot and is stale after the next purchase.
            for (Zone* zone : level->zones) {
                add(zone->objectName, zone, zone->zonePurchaseBehaviour);
                for (TableBehaviour* table : zone->tableBehave)
                    if (table) add(table->gameObject().name(), table, table->GetPurchaseAreaBehaviour());
                for (TableBehaviour* desk : zone->secretaryBehaviours)
                    if (desk) add(desk->gameObject().name(), desk, desk->GetPurchaseAreaBehaviour());
            }
            add("cashier", cashier, cashier->purchaseAreaBehaviour);
            return pads;
        };
        // Where the bought objects stand, with their pads' spots.
        auto boughtSpots = [&] {
            // Gathers the spots an arrow must have left: the shop's opened tables, the office's
            // pad, which is offset from the office itself, and the cashier's hiring spot.
            std::vector<std::pair<std::string, Vector3>> spots;
            for (TableBehaviour* table : shop->tableBehave)
                if (table && table->IsOpened())
                    spots.emplace_back(table->gameObject().name(), table->transform().position());
            if (script->HrOffice && script->HrOffice->IsOpened())
                spots.emplace_back("HR office", script->HrOffice->transform().position() +
                                                    script->HrOffice->purchaseZonePosition);
            if (cashier->IsOpened() && script->hireZoneTransform)
                spots.emplace_back("cashier", script->hireZoneTransform->position());
            return spots;
        };
        auto checkPointers = [&](const std::string& after) {
            const std::string text = Instruction();
            // rfind with position 0 tests only the start of the text. "Buy Another Store Rack!"
            // counts as a buying instruction, while "Serve Customer" does not and may point at
            // something already bought.
            const bool buying = text.rfind("Unlock", 0) == 0 || text.rfind("Buy", 0) == 0 ||
                                text.rfind("Hire", 0) == 0 || text.rfind("Open", 0) == 0;
            if (!buying || !Arrow()) return;
            for (const auto& [name, spot] : boughtSpots())
                EXPECT_GT(Flat(Arrow()->transform().position(), spot), 0.5f)
                    << "\"" << text << "\" points at the bought " << name << " after " << after << " in "
                    << TutorialStageName(Stage());
        };
        auto buy = [&](const OpenPad& pad) {
            // Completes the purchase directly, with no walking and no payment. Prices and the
            // wallet therefore play no part in which orders are possible; only the locks do.
            pad.object->OnPurchaseCompleted();
            Step(3.0f);  // the opening, the unlock chain and the next lesson's delayed entry
            checkPointers("buying " + pad.name);
        };
        Item octopus(Item::Type::OctopusToy, "", {}, 1.0f, 1);
        auto lessonStep = [&]() -> bool {
            // Kept in a local because the action below moves the stage on, and the messages must
            // name the lesson that was acted on.
            const S stage = Stage();
            switch (stage) {
                case S::PickStartingMoney:
                    TutorialController::OnMoneyPicked();
                    break;
                case S::PickFirstItem:
                    TutorialController::OnItemPicked(&octopus);
                    break;
                case S::DeliverFirstItem:
                    TutorialController::OnItemDelivered(Item::Type::OctopusToy);
                    break;
                case S::ServeOrder:
                    TutorialController::OnOrderServed();
                    break;
                default: {
                    IPurchaseObject* lesson = lessonObject();
                    const std::vector<OpenPad> pads = openPads();
                    auto it = std::find_if(pads.begin(), pads.end(),
                                           [lesson](const OpenPad& pad) { return pad.object == lesson; });
                    // An EXPECT, since googletest's ASSERT macros can only be used in functions
                    // that return void. The false result below stops the caller's loop instead.
                    EXPECT_TRUE(lesson && it != pads.end())
                        << "a dead end: " << TutorialStageName(stage) << " waits for what is not for sale";
                    if (!lesson || it == pads.end()) return false;
                    buy(*it);
                    return true;
                }
            }
            // Reached only by the lessons without a purchase; buy has already let the same 3 s
            // pass and checked the pointers for the others.
            Step(3.0f);
            checkPointers(std::string("the lesson step of ") + std::string(TutorialStageName(stage)));
            return true;
        };
        int extras = 0;
        auto buyExtra = [&]() -> bool {
            // With a limit of 1, the first successful purchase raises the count to 1 and every
            // later call stops here, so the rest of that run follows the lessons.
            if (extras >= c.extras) return false;
            IPurchaseObject* lesson = lessonObject();
            // Takes the first open pad that is not the lesson's own and returns at once, because
            // that purchase may open or block other pads and the list would no longer be true.
            for (const OpenPad& pad : openPads())
                if (pad.object != lesson) {
                    ++extras;
                    buy(pad);
                    return true;
                }
            return false;
        };
        // The cap of 60 ends a run that makes no progress; the stage check after the loop then
        // fails. In ExtrasFirst the `continue` reads the stage again after every extra, as a
        // purchase may have changed which object the lesson wants. ExtrasAfter ignores whether an
        // extra was found.
        for (int step = 0; step < 60 && Stage() != S::Done; ++step) {
            if (c.order == Order::ExtrasFirst && buyExtra()) continue;
            if (!lessonStep()) break;
            if (c.order == Order::ExtrasAfter) buyExtra();
        }
        EXPECT_EQ(Stage(), S::Done);
        EXPECT_TRUE(cashier->IsOpened()) << "the tutorial ended without the cashier";
        EXPECT_TRUE(script->HrOffice->IsOpened()) << "the tutorial ended without the HR office";
        if (c.extras > 0) {
            EXPECT_GT(extras, 0) << "nothing else was ever for sale";
        }
        // Past the tutorial the shop still sells its next object.
        std::vector<OpenPad> pads = openPads();
        // Only a table of the shop satisfies this; an open pad of another zone or of the cashier
        // does not. The comparison converts each table pointer to its IPurchaseObject base, so the
        // same object matches through either type.
        EXPECT_TRUE(std::any_of(pads.begin(), pads.end(), [this](const OpenPad& pad) {
            return std::find(shop->tableBehave.begin(), shop->tableBehave.end(), pad.object) !=
                   shop->tableBehave.end();
        })) << "the shop sells nothing more";
    }
}

TEST_F(LevelTutorialTest, OnlyTheFirstToyPickedAndDeliveredMovesTheFirstDeliveryOn) {
    // Enters the stage directly, without opening the shop first. No time passes before the checks,
    // so the text and the arrow must be there as soon as the stage is entered.
    TutorialController::EnableTutorial(S::PickFirstItem);
    EXPECT_EQ(Instruction(), "Pick up Toys From Store");
    ASSERT_NE(Arrow(), nullptr);
    EXPECT_LT(Flat(Arrow()->transform().position(), script->FirstMachine->transform().position()), 0.01f);
    Item egg(Item::Type::EggToy, "", {}, 1.0f, 1);
    // The other toy must leave no trace: had it set the picked flag, the check after it would fail
    // before the right toy is tried.
    TutorialController::OnItemPicked(&egg);
    EXPECT_FALSE(script->IsItemPicked());
    Item octopus(Item::Type::OctopusToy, "", {}, 1.0f, 1);
    TutorialController::OnItemPicked(&octopus);
    EXPECT_TRUE(script->IsItemPicked());
    EXPECT_EQ(Stage(), S::DeliverFirstItem);
    EXPECT_EQ(Instruction(), "Deliver Toys To Store Rack");
    ASSERT_NE(Arrow(), nullptr);
    EXPECT_LT(Flat(Arrow()->transform().position(), script->allTables[0]->transform().position()), 0.01f)
        << "the toys go to the first rack";
    EXPECT_TRUE(script->visitorSpawner->IsSpawnStarted()) << "the first customers are on their way";

    TutorialController::OnItemDelivered(Item::Type::OctopusToy);
    EXPECT_EQ(Stage(), S::ServeOrder);
    EXPECT_EQ(Instruction(), "Serve Customer");
    ASSERT_NE(Arrow(), nullptr);
    EXPECT_LT(Flat(Arrow()->transform().position(),
                   script->takeawayCounterBehaviour->cashier->transform().position()),
              0.01f);
    ZoneVisitorLinks* links = ZoneVisitorLinks::Of(shop);
    ASSERT_NE(links, nullptr);
    // The delivery swaps the script's spawner for the first one in the shop's links. The started
    // check is repeated below because it now concerns a different spawner from the one checked
    // above.
    EXPECT_EQ(script->visitorSpawner, links->visitorSpawners.front()) << "the shop's own spawner takes over";
    EXPECT_TRUE(script->visitorSpawner->IsSpawnStarted());
}

// The serving lesson lasts until the first customer has paid at the till: a toy taken off the rack leaves
// the instruction and the arrow over the post, the post says what it is for, and the sale ends the lesson.
TEST_F(LevelTutorialTest, TheServingLessonLastsUntilTheFirstCustomerPaysAtTheTill) {
    OpenTheShop();
    script->allTables[0]->OnPurchaseCompleted();
    Step(2.0f);
    script->takeawayCounterBehaviour->OnPurchaseCompleted();
    Step(2.0f);
    auto* rack = dynamic_cast<StoreStallBehaviour*>(script->allTables[0]);
    ASSERT_NE(rack, nullptr);
    // Stocks the rack by hand, so the count must be raised together with the parenting. The test
    // later takes a fall in that count as the sign that a customer took a toy.
    for (int i = 0; i < 4; ++i) {
        platform::GameObject* toy = ShopLinks::TakeItem(Item::Type::OctopusToy);
        ASSERT_NE(toy, nullptr);
        toy->transform().SetParent(rack->storageContainerTea, false);
        ++rack->itemCount;
    }
    TutorialController::EnableTutorial(S::ServeOrder);
    Cashier* post = script->takeawayCounterBehaviour->cashier;
    ASSERT_NE(post, nullptr);
    const platform::Transform* word = post->transform().Find("PostCanvas/Word");
    ASSERT_NE(word, nullptr) << "the post is marked";
    EXPECT_EQ(word->gameObject().GetComponent<platform::Text>()->text, "SERVE");

    const int stocked = rack->itemCount;
    // Waits for the count to drop instead of for a fixed time, as the customer's walk has no set
    // length. After 60 s without a drop the ASSERT below ends the test.
    for (float t = 0.0f; t < 60.0f && rack->itemCount == stocked; t += 0.5f) Step(0.5f);
    ASSERT_LT(rack->itemCount, stocked) << "no customer took a toy";
    Step(8.0f);  // the customer queues at the till, where nobody serves
    EXPECT_EQ(Stage(), S::ServeOrder) << "a toy taken is not a sale";
    EXPECT_EQ(Instruction(), "Serve Customer");
    ASSERT_NE(Arrow(), nullptr);
    EXPECT_LT(Flat(Arrow()->transform().position(), post->transform().position()), 0.01f);
    ASSERT_NE(script->NavigationArrow(), nullptr);
    EXPECT_EQ(script->NavigationArrow()->targetTransform, &post->transform());

    // Only now does the player stand at the post. The limit is raised to 30 s, since the sale has
    // to be carried through before the stage can change.
    StandUntil(
        post->transform().position(), [] { return Stage() != S::ServeOrder; }, 30.0f);
    EXPECT_EQ(Stage(), S::HireCashier) << "the sale at the till ends the lesson";
    EXPECT_GT(script->takeawayCounterBehaviour->moneyStackBehaviour->CollectedMoney(), 0) << "and was paid";
}

TEST_F(LevelTutorialTest, OpeningThePlayLandDuringTheTutorialGuidesThereWithoutChangingTheStage) {
    TutorialController::EnableTutorial(S::HireCashier);
    Zone* playLand = level->zones.at(1);
    // Raised without buying the zone. HireCashier does not await this event, so the guidance must
    // change while the stage stays.
    TutorialController::OnZoneOpened(playLand);
    Step(1.5f);
    EXPECT_EQ(Stage(), S::HireCashier);
    // `unlockableTables` serves as the index of the zone's next table, and the same index picks
    // its instruction from UnlockStringsZone2. The two lists must stay in the same order.
    TableBehaviour* next = playLand->tableBehave.at(static_cast<std::size_t>(playLand->unlockableTables));
    EXPECT_EQ(Instruction(),
              script->UnlockStringsZone2.at(static_cast<std::size_t>(playLand->unlockableTables)));
    ASSERT_NE(Arrow(), nullptr);
    EXPECT_LT(Flat(Arrow()->transform().position(), next->transform().position()), 0.01f);
}

// Past the tutorial the script shows the shop's next table for sale, and once the shop sells nothing
// more it puts the next zone's pad on sale and points there.
TEST_F(LevelTutorialTest, AfterTheTutorialItGuidesToTheNextTableThenToTheNextZone) {
    Start(true, true);
    ASSERT_EQ(Stage(), S::Done);
    Step(1.2f);
    const std::size_t index = static_cast<std::size_t>(shop->unlockableTables);
    ASSERT_LT(index, shop->tableBehave.size());
    TableBehaviour* next = shop->tableBehave[index];
    // The instruction must match both the table's object name and the script's list entry.
    // Renaming or moving a table in the layout therefore means changing UnlockStrings as well.
    EXPECT_EQ(Instruction(), "Unlock the " + next->gameObject().name() + "!");
    EXPECT_EQ(script->UnlockStrings.at(index), Instruction());
    ASSERT_NE(Arrow(), nullptr);
    EXPECT_LT(Flat(Arrow()->transform().position(), next->transform().position()), 0.01f);
    ASSERT_TRUE(CameraController::ActiveVirtualCamera());
    EXPECT_EQ(CameraController::ActiveVirtualCamera()->CameraType(), CameraType::Tutorial);
    EXPECT_EQ(CameraController::GetCamera(CameraType::Tutorial).virtualCamera->Follow(),
              &next->GetPurchaseAreaBehaviour()->transform())
        << "the camera follows the pad of a table still for sale";
    Step(2.1f);
    EXPECT_EQ(CameraController::ActiveVirtualCamera()->CameraType(), CameraType::Main);
    Step(20.5f);
    EXPECT_EQ(Instruction(), "") << "the guidance text goes after 20 s";
    ASSERT_NE(script->NavigationArrow(), nullptr);
    // Held in a local so that the check 15.5 s later reads this very arrow, even if the script has
    // let go of it by then.
    const NavigationController::ArrowCasePtr arrow = script->NavigationArrow();
    Step(15.5f);
    EXPECT_TRUE(arrow->IsTargetReached) << "and its arrow 15 s later";

    ZonePurchaseCase& playLandPad = shop->zonePurchaseCases.at(1);
    ASSERT_FALSE(playLandPad.canBeUnlock);
    ASSERT_NE(playLandPad.linkedZone, nullptr);
    ASSERT_NE(playLandPad.linkedZone->zonePurchaseBehaviour, nullptr);
    EXPECT_TRUE(playLandPad.linkedZone->zonePurchaseBehaviour->IsBlocked());
    // Setting the flags raises no event, so the script learns of the change only through the
    // explicit call that follows. The pad's locked state was checked before this, which shows that
    // the call is what opens it.
    for (TableBehaviour* table : shop->tableBehave) table->isOpened = true;  // every table of the shop bought
    script->OnObjectUnlocked(shop);
    EXPECT_TRUE(playLandPad.canBeUnlock);
    EXPECT_FALSE(playLandPad.linkedZone->zonePurchaseBehaviour->IsBlocked());
    EXPECT_EQ(Instruction(), "Unlock New Zone");
    ASSERT_NE(Arrow(), nullptr);
    EXPECT_LT(Flat(Arrow()->transform().position(), playLandPad.zonePurchaseTransform->position()), 0.01f);
}

TEST_F(LevelTutorialTest, AZoneWithNothingLeftAndNoNextZoneClearsThePointersAndStops) {
    Zone* arcade = level->zones.at(2);
    // The shop's next zone is entry 1 of its purchase cases. With fewer than two entries the
    // arcade has no such zone to offer.
    ASSERT_LT(arcade->zonePurchaseCases.size(), 2u);
    // Puts an arrow and a text out first; without them the cleared state checked at the end would
    // prove nothing.
    TutorialController::EnableTutorial(S::PickFirstItem);
    ASSERT_NE(Arrow(), nullptr);
    for (TableBehaviour* table : arcade->tableBehave) table->isOpened = true;
    script->OnObjectUnlocked(arcade);
    EXPECT_EQ(Arrow(), nullptr);
    EXPECT_EQ(script->NavigationArrow(), nullptr);
    EXPECT_EQ(Instruction(), "");
}

// The cashier stays for hire in every lesson from its own on: a game saved later without the cashier (the
// lessons once moved on without it) can still hire it after a restart.
TEST_F(LevelTutorialTest, ARestartInALaterLessonKeepsTheUnhiredCashierForHire) {
    for (S saved : {S::HireCashier, S::UnlockSecondTable, S::OpenHROffice, S::Done}) {
        SCOPED_TRACE(TutorialStageName(saved));
        // Each saved stage gets a game of its own, so a pad unlocked for one stage cannot make the
        // next one pass.
        Start(true, false);
        OpenTheShop();
        script->allTables[0]->OnPurchaseCompleted();
        Step(2.0f);
        script->takeawayCounterBehaviour->OnPurchaseCompleted();
        Step(2.0f);
        TutorialController::EnableTutorial(saved);
        Step(3.0f);
        Restart();
        EXPECT_EQ(Stage(), saved);
        // Fetched after the restart, since Restart replaces the session. The ASSERT confirms that
        // the cashier really is unhired, without which an open pad would mean nothing.
        CashierWorkerBehaviour* cashier = script->takeawayCounterBehaviour->CashierWorker();
        ASSERT_FALSE(cashier->IsOpened());
        // Time for delayed parts of the stage's entry, which may be what puts the cashier's pad on
        // sale.
        Step(3.0f);
        ASSERT_NE(cashier->purchaseAreaBehaviour, nullptr);
        EXPECT_FALSE(cashier->purchaseAreaBehaviour->IsBlocked()) << "the cashier can be hired";
    }
}

// A start in the middle of the tutorial runs the saved stage's entry again; the trash stages, entered
// at a start, go on to hiring the cashier.
TEST_F(LevelTutorialTest, ARestartMidTutorialResumesAtTheSavedStage) {
    OpenTheShop();
    TutorialController::EnableTutorial(S::PickFirstItem);
    Step(2.5f);
    Restart();
    EXPECT_EQ(Stage(), S::PickFirstItem);
    EXPECT_TRUE(shop->isOpened);
    EXPECT_EQ(Instruction(), "Pick up Toys From Store");
    ASSERT_NE(Arrow(), nullptr);
    EXPECT_LT(Flat(Arrow()->transform().position(), script->FirstMachine->transform().position()), 0.01f);
    ASSERT_TRUE(CameraController::ActiveVirtualCamera());
    EXPECT_EQ(CameraController::ActiveVirtualCamera()->CameraType(), CameraType::Tutorial)
        << "the camera tours the storage rack again";
    // The active camera alone does not show where it looks, so its target is compared with the
    // storage rack's own transform.
    EXPECT_EQ(CameraController::GetCamera(CameraType::Tutorial).virtualCamera->LookAt(),
              &script->FirstMachine->transform());

    for (S saved : {S::PickTrash, S::DropTrash}) {
        TutorialController::EnableTutorial(saved);
        // The trash stage is what gets saved, but the stage read straight after the restart is
        // already HireCashier. In a running game the same stages wait for the trash events
        // instead.
        Restart();
        EXPECT_EQ(Stage(), S::HireCashier) << TutorialStageName(saved);
    }
    // Starts once more from the stage the last restart moved to: it must hold, and its entry must
    // put the cashier on sale again.
    Restart();
    EXPECT_EQ(Stage(), S::HireCashier);
    EXPECT_FALSE(CashierBlocked(script->takeawayCounterBehaviour)) << "the cashier is for hire again";
}

}  // namespace
