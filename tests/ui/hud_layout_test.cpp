// Every visible piece of the HUD, in each of its states and at the three window sizes that matter
// (a 540 × 960 window, a 1080 × 1920 phone, a wide 1280 × 720 window): nothing leaves the screen and no two
// pieces overlap, except where covering is the design:
//  - a piece drawn on an image that holds it whole (a label on its button, an icon on its card, a bar's
//    fill), and anything inside its own parent's subtree;
//  - the one panel up at a time (a card, a page, the ad break's dim, the first start's fade) covers the
//    HUD under it;
//  - UI hung over the world (a VIP's bill and pointer, a refill offer, the zone ad button) follows the
//    world under the HUD, so it may pass under the HUD's side buttons, but never under its top band;
//  - the stick's full-screen touch area (transparent) and its ring, which a finger moves anywhere.
// Positions are checked in canvas units too: a piece stands in the same canvas place at 540 × 960 as at
// 1080 × 1920.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "ads/get_coins_on_reward.h"
#include "ads/table_zone_ad_button_behaviour.h"
#include "customers/claim_vip_behaviour.h"
#include "customers/customer_links.h"
#include "customers/lobby_machine.h"
#include "customers/vip_target_indicator.h"
#include "economy/currencies_controller.h"
#include "economy/money_stack_behaviour.h"
#include "level/level_controller.h"
#include "level/zone.h"
#include "platform/game_object.h"
#include "platform/prefs.h"
#include "platform/screen.h"
#include "platform/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tree.h"
#include "player/character_selection_controller.h"
#include "player/speed_powerup_area_behaviour.h"
#include "shop/dispenser_building.h"
#include "shop/repair_popup_behaviour.h"
#include "shop/takeaway_counter_behaviour.h"
#include "support/shipped_level_fixture.h"
#include "tables/table_behaviour.h"
#include "ui/collect_all_offers.h"
#include "ui/modal_queue.h"
#include "ui/office_panel.h"
#include "ui/player_progress_controller.h"
#include "ui/power_up_offers.h"
#include "ui/ui_controller.h"
#include "ui/ui_game.h"
#include "ui/ui_rate_us.h"
#include "ui/ui_secretary_window.h"

namespace {

using platform::Rect;
using platform::Transform;

/// Names of the objects whose subtree is one of the panels that take their turn: they cover the HUD.
const std::set<std::string> MODAL_ROOTS = {
    "LevelUpPanel",      "SpeedPowerupPopup",       "BriefcasePanel", "TicketPanel", "UnlockPanel",
    OfficePanel::OBJECT, "CharacterSelectionPanel", "AdBreak",        "UIRateUs",    "UISecretaryWindow",
    "AfterCutFade"};

struct Piece {
    std::string path;
    const Transform* node = nullptr;
    Rect rect;
    bool text = false;
    bool modal = false;
    bool world = false;
    bool stick = false;
    const Transform* worldRoot = nullptr;  // the piece of world UI it belongs to
    int order = 0;                         // draw order
};

bool Under(const Transform& node, const std::string& name) {
    for (const Transform* t = &node; t; t = t->parent())
        if (t->gameObject().name() == name) return true;
    return false;
}

bool Under(const Transform& node, const std::set<std::string>& names) {
    for (const Transform* t = &node; t; t = t->parent())
        if (names.count(t->gameObject().name())) return true;
    return false;
}

bool IsAncestor(const Transform* a, const Transform* b) {
    for (const Transform* t = b ? b->parent() : nullptr; t; t = t->parent())
        if (t == a) return true;
    return false;
}

std::string PathOf(const Transform& node) {
    std::string path = node.gameObject().name();
    for (const Transform* t = node.parent(); t && t->parent(); t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

float Overlap(const Rect& a, const Rect& b) {
    const float w = std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x);
    const float h = std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y);
    return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}

bool Holds(const Rect& outer, const Rect& inner) {
    constexpr float e = 0.5f;
    return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.xMax() <= outer.xMax() + e &&
           inner.yMax() <= outer.yMax() + e;
}

/// Every visible graphic of the screen's overlay canvases, in draw order.
std::vector<Piece> VisiblePieces() {
    std::vector<Piece> pieces;
    std::vector<platform::UIDrawItem> items;
    int order = 0;
    for (platform::Canvas* canvas : platform::Canvas::RootCanvasesInDrawOrder()) {
        if (canvas->renderMode != platform::RenderMode::ScreenSpaceOverlay) continue;
        items.clear();
        platform::UITree::CollectDrawList(*canvas, items);
        for (const platform::UIDrawItem& item : items) {
            const platform::Graphic* graphic = item.graphic;
            if (item.alpha * graphic->color.a < 0.02f || item.rect.width < 1.0f || item.rect.height < 1.0f)
                continue;
            const auto* text = dynamic_cast<const platform::Text*>(graphic);
            if (text && text->text.empty()) continue;
            const auto* image = dynamic_cast<const platform::Image*>(graphic);
            if (!text && !image) continue;
            const Transform& node = graphic->transform();
            Piece piece;
            piece.path = PathOf(node);
            piece.node = &node;
            piece.rect = item.rect;
            piece.text = text != nullptr;
            piece.modal = Under(node, MODAL_ROOTS);
            piece.world = Under(node, "WorldUI");
            piece.stick = Under(node, "Joystick");
            for (const Transform* t = &node; t && t->parent(); t = t->parent())
                if (t->parent()->gameObject().name() == "WorldUI") piece.worldRoot = t;
            piece.order = order++;
            pieces.push_back(piece);
        }
    }
    return pieces;
}

std::string Describe(const Piece& p) {
    return p.path + " [" + std::to_string(int(p.rect.x)) + "," + std::to_string(int(p.rect.y)) + " " +
           std::to_string(int(p.rect.width)) + "x" + std::to_string(int(p.rect.height)) + "]";
}

/// The failures of the layout rules above, one line each.
std::vector<std::string> LayoutFaults(const std::vector<Piece>& pieces) {
    std::vector<std::string> faults;
    const Rect screen{0.0f, 0.0f, float(platform::Screen::width()), float(platform::Screen::height())};
    const Rect world = UIController::WorldUIArea();
    for (const Piece& p : pieces) {
        if (!Holds(screen, p.rect)) faults.push_back("off the screen: " + Describe(p));
        if (p.world && !Holds(world, p.rect)) faults.push_back("under the HUD's top band: " + Describe(p));
    }
    for (std::size_t i = 0; i < pieces.size(); ++i)
        for (std::size_t j = i + 1; j < pieces.size(); ++j) {
            const Piece& a = pieces[i];  // drawn first
            const Piece& b = pieces[j];
            if (Overlap(a.rect, b.rect) < 4.0f) continue;
            if (IsAncestor(a.node, b.node) || IsAncestor(b.node, a.node)) continue;
            if (a.modal != b.modal) continue;  // the panel up covers the HUD
            // Hung over the world: it follows the world under the HUD, but its own parts keep apart.
            if ((a.world || b.world) && !(a.world && b.world && a.worldRoot == b.worldRoot)) continue;
            if (a.stick || b.stick) continue;  // the finger's own
            // Drawn on an image that holds it whole.
            if (!a.text && Holds(a.rect, b.rect)) continue;
            faults.push_back("overlap: " + Describe(a) + " and " + Describe(b));
        }
    return faults;
}

struct Size {
    int w, h;
    std::string Name() const { return std::to_string(w) + "x" + std::to_string(h); }
};
const Size SIZES[] = {{540, 960}, {1080, 1920}, {1280, 720}};

class HudLayoutTest : public testing_support::ShippedLevelFixture {
protected:
    SpeedPowerupAreaBehaviour* ownBoard = nullptr;
    void TearDown() override {
        platform::Screen::SetResolution(1080, 1920);
        ShippedLevelFixture::TearDown();
    }
    static UIGame& Hud() { return *UIController::GamePage(); }

    /// Checks the layout at every size, settling `seconds` after each resize; returns the pieces' canvas
    /// rectangles by path at each size for comparisons.
    std::map<std::string, std::map<std::string, Rect>> CheckAtEverySize(const std::string& state,
                                                                        float seconds = 0.3f) {
        std::map<std::string, std::map<std::string, Rect>> canvasRects;
        for (const Size& size : SIZES) {
            platform::Screen::SetResolution(size.w, size.h);
            Step(seconds);
            const std::vector<Piece> pieces = VisiblePieces();
            EXPECT_FALSE(pieces.empty()) << state;
            for (const std::string& fault : LayoutFaults(pieces))
                ADD_FAILURE() << state << " at " << size.Name() << ": " << fault;
            const float scale = UIController::MainCanvas()->scaleFactor();
            for (const Piece& p : pieces)
                if (!p.world)
                    canvasRects[size.Name()][p.path] = {p.rect.x / scale, p.rect.y / scale,
                                                        p.rect.width / scale, p.rect.height / scale};
        }
        // Both portrait sizes lay the HUD out in the same canvas units.
        for (const auto& [path, small] : canvasRects["540x960"]) {
            const auto big = canvasRects["1080x1920"].find(path);
            if (big == canvasRects["1080x1920"].end()) continue;
            EXPECT_NEAR(small.x, big->second.x, 1.5f) << state << ": " << path;
            EXPECT_NEAR(small.y, big->second.y, 1.5f) << state << ": " << path;
            EXPECT_NEAR(small.width, big->second.width, 1.5f) << state << ": " << path;
        }
        platform::Screen::SetResolution(1080, 1920);
        Step(seconds);
        return canvasRects;
    }

    /// The game past the tutorial with every HUD piece that can show at once: money on the piles of two
    /// zones, five tables with trash, the office bought, toys in hand, a ride running and a lesson's text.
    void BusyHud() {
        // Rated already: the rating page would otherwise take the screen after the zone is bought.
        platform::Prefs::SetInt(UIRateUs::RATED_ALREADY_ID, 1);
        Zone* shop = level->zones.at(0);
        Zone* playLand = level->zones.at(1);
        playLand->OnPurchaseCompleted();
        Step(1.0f);
        std::vector<TableBehaviour*> trashTables;
        for (Zone* zone : {shop, playLand})
            for (TableBehaviour* table : zone->tableBehave) {
                if (!table) continue;
                if (!table->IsOpened()) table->OnPurchaseCompleted();
                Step(0.05f);
                if (zone == shop && table->storageContainer &&
                    !dynamic_cast<TakeawayCounterBehaviour*>(table) && trashTables.size() < 5)
                    trashTables.push_back(table);
            }
        shop->secretaryBehaviours.front()->OnPurchaseCompleted();
        Step(2.0f);
        for (TableBehaviour* table : trashTables) table->GenerateTrash();
        for (Zone* zone : {shop, playLand})
            for (TableBehaviour* table : zone->tableBehave)
                if (auto* desk = dynamic_cast<TakeawayCounterBehaviour*>(table))
                    if (MoneyStackBehaviour* pile = desk->GetMoneyStack()) pile->AddMoney(400);
        CurrenciesController::Add(Currency::Type::Money, 12345);
        PlayerBehavior::currentZoneID = 0;
        Hud().UpdateCollectedZoneMoney();
        if (PowerUpOffers* offers = Hud().powerUpOffers) offers->speedPowerupStatus->SetActive(true);
        // Toys in hand: the drop button shows.
        if (DispenserBuilding* dispenser = shop->dispensers.empty() ? nullptr : shop->dispensers.front()) {
            MoveTo(dispenser->transform().position() + platform::Vector3(0.0f, 0.0f, -3.0f));
            Step(3.0f);
        }
        Step(6.0f);
        // The level-up cards the purchases earned are taken (the card is a panel of its own below).
        for (int i = 0; i < 20 && PlayerProgressController::Hud()->RewardPending(); ++i) {
            PlayerProgressController::Hud()->ClaimReward(1);
            Step(0.5f);
        }
        Hud().UpdateCollectedZoneMoney();
        // The longest lesson text the guidance shows.
        Hud().SetTutorialText("Deliver Toys To Store Rack");
    }
    /// Puts away what the game itself brought up meanwhile (a natural ad break, the board or briefcase the
    /// power-up search laid under the player, a level-up), as a player would.
    void Settle() {
        // The boards and briefcases the power-up search lays out go: the player stands where they land.
        for (SpeedPowerupAreaBehaviour* area :
             session->engine().FindObjectsOfType<SpeedPowerupAreaBehaviour>())
            if (area != ownBoard) area->gameObject().SetActive(false);
        for (int i = 0; i < 10 && ModalQueue::Current(); ++i) {
            const std::string name = ModalQueue::Current()->Name();
            if (name == "AdBreak")
                Step(5.5f);
            else if (name == "SpeedBoard")
                Hud().powerUpOffers->HideSpeedPopup();
            else if (name == "Briefcase")
                Hud().powerUpOffers->HideBriefcasePanel();
            else if (name == "LevelUp")
                PlayerProgressController::Hud()->ClaimReward(1);
            else
                return;
            Step(1.0f);
        }
    }
    /// A level-up with its card (level 2 brings two new things).
    static void LevelUp() {
        PlayerProgressController* progress = PlayerProgressController::Hud();
        progress->Apply({{1.0f, 100.0f}, {0, 500}});
        platform::Prefs::SetInt(PlayerProgressController::LEVEL_KEY, 1);
        platform::Prefs::SetInt(PlayerProgressController::TASKS_KEY, 0);
        progress->Initialise();
        progress->UpdateTaskCount(LevelController::CurrentLevel()->zones.at(0));
    }
};

TEST_F(HudLayoutTest, TheTutorialsFirstScreen) {
    SessionOptions options;
    options.newGame = true;
    Boot(options);
    Step(2.0f);  // the first start's fade clears
    CheckAtEverySize("the tutorial's first screen");
}

TEST_F(HudLayoutTest, TheBusiestHudAndEachPanelOverIt) {
    BusyHud();
    const auto rects = CheckAtEverySize("the busy HUD");
    for (const char* piece : {"CollectAllMoneyButton", "CollectZoneMoneyButton", "CleanAllTablesButton",
                              "WorkerCounter", "TutorialPanel", "SpeedPowerupStatus", "DropButton"}) {
        bool found = false;
        for (const auto& [path, rect] : rects.at("1080x1920"))
            found = found || path.find(piece) != std::string::npos;
        EXPECT_TRUE(found) << piece << " is part of the busy HUD";
    }

    // Each panel in turn, over the busy HUD.
    struct Panel {
        const char* name;
        const char* modal;
        std::function<void()> open, close;
    };
    PowerUpOffers* offers = Hud().powerUpOffers;
    Settle();
    SpeedPowerupAreaBehaviour* board = nullptr;
    if (platform::GameObject* area = LevelController::SpawnUnicyclePowerup(
            player->transform().position() + platform::Vector3(0.0f, 0.0f, 30.0f)))
        board = area->GetComponent<SpeedPowerupAreaBehaviour>();
    ASSERT_NE(board, nullptr);
    ownBoard = board;
    bool breakOver = false;
    const Panel panels[] = {
        {"the level-up card", "LevelUp", [] { LevelUp(); },
         [] { PlayerProgressController::Hud()->ClaimReward(1); }},
        {"the ad break", "AdBreak",
         [&] { Velmora::AdsManager::StartAdBreak(*Hud().powerUpOffers, [&](bool) { breakOver = true; }); },
         [&] { Step(5.0f); }},
        {"the speed board", "SpeedBoard", [&] { offers->SpeedPowerupPopup(*board); },
         [&] { offers->HideSpeedPopup(); }},
        {"the briefcase", "Briefcase", [&] { offers->ShowBriefcasePanel(*board); },
         [&] { offers->HideBriefcasePanel(); }},
        {"the skip-it gift", "SkipItGift", [&] { offers->ShowTicketPanel(); },
         [&] { offers->IncreaseSkipIt(); }},
        {"the not-enough-money offer", "NotEnoughMoney",
         [] { GetCoinsOnReward::Instance()->Initialise(1234); },
         [] { GetCoinsOnReward::Instance()->Dismiss(); }},
        {"the office's upgrades", "Office",
         [&] {
             Hud()._upgradePanel->SetTabsShown(true);
             Hud()._upgradePanel->ShowHalf(UpgradeBox::Staff_Properties::Upgrade);
             Hud()._upgradePanel->PlayOpenAnimation(false);
         },
         [&] { Hud()._upgradePanel->PlayOpenAnimation(true); }},
        {"the office's hiring", "Office",
         [&] {
             Hud()._upgradePanel->SetTabsShown(true);
             Hud()._upgradePanel->ShowHalf(UpgradeBox::Staff_Properties::Hire);
             Hud()._upgradePanel->PlayOpenAnimation(false);
         },
         [&] { Hud()._upgradePanel->PlayOpenAnimation(true); }},
        {"the skins", "Skins", [&] { Hud().EnableCharacterSelection(); },
         [] { CharacterSelectionController::Instance()->CloseCharSelection(); }},
        {"the rating page", "RateUs",
         [] {
             platform::Prefs::DeleteKey(UIRateUs::RATED_ALREADY_ID);
             UIController::GetPage<UIRateUs>()->RequestShow();
         },
         [] {
             UIController::GetPage<UIRateUs>()->CloseButton();
             platform::Prefs::SetInt(UIRateUs::RATED_ALREADY_ID, 1);
         }},
        {"the HR window's hire tab", "HRWindow", [&] { Hud().OpenSecretaryWindow(); },
         [&] { Hud().secretaryWindow->OnJoystickTouched(); }},
        {"the HR window's upgrades tab", "HRWindow",
         [&] {
             Hud().OpenSecretaryWindow();
             Step(1.0f);
             Hud().secretaryWindow->TabUpgradesButton();
         },
         [&] { Hud().secretaryWindow->OnJoystickTouched(); }},
    };
    auto current = [] { return ModalQueue::Current() ? ModalQueue::Current()->Name() : std::string(); };
    for (const Panel& panel : panels) {
        Settle();
        panel.open();
        Step(1.5f);
        EXPECT_EQ(current(), panel.modal) << panel.name << " takes its turn";
        CheckAtEverySize(panel.name);
        panel.close();
        Step(1.5f);
        Settle();
        EXPECT_NE(current(), panel.modal) << panel.name << " is gone";
    }
}

// UI hung over the world: the VIP's bill and pointer, a machine's refill offer and the zone ad button, all
// at once over the busy HUD.
TEST_F(HudLayoutTest, TheUIHungOverTheWorld) {
    BusyHud();
    Zone* shop = level->zones.at(0);
    Zone* arcade = level->zones.at(2);
    arcade->OnPurchaseCompleted();
    Step(2.0f);
    // The bill over the VIP spot, a pointer at a VIP far off to the left.
    ClaimVIPBehaviour* bill = CustomerLinks::claimVIPPanel;
    ASSERT_NE(bill, nullptr);
    bill->Initialise(40, shop->vipCustPos ? shop->vipCustPos->position() : platform::Vector3(0.0f), nullptr,
                     nullptr);
    bill->Show();
    ASSERT_FALSE(CustomerLinks::vipIndicatorPanels.empty());
    VIPTargetIndicator* pointer = CustomerLinks::vipIndicatorPanels.front();
    platform::GameObject& farVip = session->engine().CreateGameObject("Far VIP");
    farVip.transform().SetPosition({-200.0f, 0.0f, 0.0f});
    pointer->point = &farVip;
    pointer->gameObject().SetActive(true);
    // The arcade's first machine, bought and emptied, with the player beside it.
    TableBehaviour* machine = arcade->tableBehave.front();
    ASSERT_NE(machine, nullptr);
    machine->OnPurchaseCompleted();
    Step(2.0f);
    auto* stock = machine->GetComponentInChildren<LobbyMachine>(true);
    ASSERT_NE(stock, nullptr);
    stock->itemCount = 0;
    stock->itemsAvail.clear();
    MoveTo(machine->transform().position() + platform::Vector3(0.0f, 0.0f, -5.0f));
    Step(2.0f);
    Hud().ActivateZoneAdButton(*arcade->AutoMachine);
    ASSERT_NE(stock->refillBehavior, nullptr);
    CheckAtEverySize("the UI over the world", 0.5f);
    const std::vector<Piece> pieces = VisiblePieces();
    for (const char* hung : {"ClaimVIPPanel", "VIPPointer", "RefillPopup", "ZoneAdButton"}) {
        bool found = false;
        for (const Piece& p : pieces) found = found || p.path.find(hung) != std::string::npos;
        EXPECT_TRUE(found) << hung << " is on the screen";
    }
    for (const Piece& p : pieces)
        if (p.path.find("VIPPointer") != std::string::npos && p.path.find("Icon") != std::string::npos) {
            const platform::Rect area = UIController::WorldUIArea();
            EXPECT_LT(p.rect.center().x, area.x + area.width * 0.25f)
                << "the pointer stands at the left edge";
        }
}

}  // namespace
