#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bot/autopilot.h"
#include "core/save/save_controller.h"
#include "customers/visitor_behaviour.h"
#include "customers/visitor_state_machine_controller.h"
#include "level/level_save.h"
#include "level/zone.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/transform.h"
#include "player/player_behavior.h"
#include "shop/trash_bin_behaviour.h"
#include "support/shipped_level_fixture.h"
#include "tables/table_behaviour.h"

namespace {

using platform::Vector3;

class ShippedTables : public testing_support::ShippedLevelFixture {
protected:
    Zone& Arcade() { return *level->zones.at(2); }
    TableBehaviour* Named(const std::string& name) {
        for (TableBehaviour* table : Arcade().tableBehave)
            if (table && table->name() == name) return table;
        return nullptr;
    }
    void Buy(TableBehaviour& table) {
        table.Unlock();
        table.OnPurchaseCompleted();
        Step(1.0f);  // the opening tween, then the unlock chain
    }
};

TEST_F(ShippedTables, TheArcadeHasATwoChairTableAndABigTableWithTheirChairs) {
    TableBehaviour* big = Named("Big Table");
    TableBehaviour* small = Named("Snack Table");
    ASSERT_NE(big, nullptr);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(big->tableType, TableType::FourChairs);
    EXPECT_EQ(big->chairs.size(), 4u);
    EXPECT_EQ(small->tableType, TableType::TwoChairs);
    EXPECT_EQ(small->chairs.size(), 2u);
    for (TableBehaviour* table : {big, small}) {
        EXPECT_TRUE(table->IsPlainTable());
        EXPECT_GT(table->priceAmount, 0);
        EXPECT_EQ(table->FreeChair(), nullptr) << "nobody sits at a table that is not bought";
    }
}

// The big table is offered together with the machine before it; the small one waits its turn.
TEST_F(ShippedTables, TheBigTableIsOfferedWithTheObjectBeforeIt) {
    Arcade().OnPurchaseCompleted();
    Step(1.0f);
    TableBehaviour* big = Named("Big Table");
    TableBehaviour* small = Named("Snack Table");
    ASSERT_NE(big, nullptr);
    ASSERT_NE(small, nullptr);
    const std::vector<TableBehaviour*>& order = Arcade().tableBehave;
    std::size_t bigAt = 0;
    while (order[bigAt] != big) ++bigAt;
    ASSERT_GE(bigAt, 2u);
    for (std::size_t i = 0; i + 2 < bigAt; ++i) Buy(*order[i]);
    EXPECT_FALSE(big->IsUnlocked()) << "not before the object in front of it is offered";
    Buy(*order[bigAt - 2]);
    EXPECT_TRUE(order[bigAt - 1]->IsUnlocked());
    EXPECT_FALSE(order[bigAt - 1]->IsOpened());
    EXPECT_TRUE(big->IsUnlocked()) << "offered with the object before it";
    EXPECT_FALSE(small->IsUnlocked());
}

// Served customers sit down, the last to get up leaves the table's trash; the player takes it to the
// arcade's bin, and the table is taken again. The autopilot keeps the shop serving until then.
TEST_F(ShippedTables, CustomersSitLeaveTrashAndThePlayerTakesItToTheBin) {
    BuyEverything(false);
    Autopilot& autopilot = Autopilot::Attach(session->engine());
    TableBehaviour* big = Named("Big Table");
    TableBehaviour* small = Named("Snack Table");
    ASSERT_NE(big, nullptr);
    ASSERT_NE(small, nullptr);
    bool sawSitter = false;
    TableBehaviour* dirty = nullptr;
    for (int second = 0; second < 400 && !dirty; ++second) {
        Step(1.0f);
        for (VisitorBehaviour* visitor : session->engine().FindObjectsOfType<VisitorBehaviour>()) {
            const auto* machine = visitor->GetVisitorStateMachineController();
            if (machine && machine->CurrentState() == VisitorState::SittingAtTable && visitor->seat &&
                glm::distance(visitor->transform().position(), visitor->seat->chairPosition->position()) <
                    0.01f)
                sawSitter = true;
        }
        for (TableBehaviour* table : {big, small})
            if (table->HasTrash()) dirty = table;
    }
    autopilot.SetEnabled(false);
    EXPECT_TRUE(sawSitter) << "a customer sat on a chair";
    ASSERT_NE(dirty, nullptr) << "a table got trash";
    ASSERT_NE(dirty->storageContainer, nullptr);
    EXPECT_EQ(dirty->storageContainer->childCount(), TableBehaviour::TRASH_PIECES);
    EXPECT_EQ(dirty->FreeChair(), nullptr) << "nobody sits at a dirty table";

    // Trash is picked up with empty hands only: the player steps away from any dispenser in the middle of
    // the hall and puts down whatever the autopilot held.
    MoveTo(Arcade().transform().position() + Vector3(0.0f, 0.0f, -5.0f));
    player->RemoveItems(true);
    Step(1.0f);
    ASSERT_TRUE(player->CarriedItems().empty());
    MoveTo(dirty->transform().position() + Vector3(3.6f, 0.0f, 0.0f));
    Step(2.0f);
    EXPECT_FALSE(dirty->HasTrash());
    EXPECT_EQ(dirty->storageContainer->childCount(), 0);
    EXPECT_TRUE(player->IsCarryingTrash());
    for (const ChairBehaviour& chair : dirty->chairs)
        EXPECT_LT(glm::distance(glm::eulerAngles(chair.transform->rotation()),
                                glm::eulerAngles(chair.defaultRotation)),
                  0.01f)
            << "the chairs stand again";

    TrashBinBehaviour* bin = nullptr;
    for (TrashBinBehaviour* each : session->engine().FindObjectsOfType<TrashBinBehaviour>())
        if (!bin || glm::distance(each->transform().position(), dirty->transform().position()) <
                        glm::distance(bin->transform().position(), dirty->transform().position()))
            bin = each;
    ASSERT_NE(bin, nullptr);
    EXPECT_LT(glm::distance(bin->transform().position(), dirty->transform().position()), 30.0f)
        << "the arcade has a bin of its own";
    MoveTo(bin->transform().position());
    Step(3.0f);
    EXPECT_FALSE(player->IsCarryingTrash()) << "the bin takes the trash";
    EXPECT_NE(dirty->FreeChair(), nullptr) << "the clean table is free again";
}

// Bought tables and money paid into the next one stay across a restart; a save from before the
// tables existed keeps the arcade's machines bought and offers the tables unbought.
TEST_F(ShippedTables, ARestartKeepsTheTablesAndAnOlderSaveKeepsTheMachines) {
    BuyEverything(false);
    TableBehaviour* small = Named("Snack Table");
    ASSERT_NE(small, nullptr);
    EXPECT_TRUE(small->IsOpened());
    Velmora::SaveController::ForceSave();
    Velmora::SaveController::WaitForWrites();
    ASSERT_NO_FATAL_FAILURE(Boot(SessionOptions{}));
    for (const char* name : {"Big Table", "Snack Table"}) {
        ASSERT_NE(Named(name), nullptr);
        EXPECT_TRUE(Named(name)->IsOpened()) << name;
    }

    LevelSave& record = *Velmora::SaveController::GetSaveObject<LevelSave>("level");
    record.UnlinkZones();
    std::vector<TableSaveData>& arcade = record.ZoneSaves.at(2).tableBehave;
    ASSERT_EQ(arcade.size(), Arcade().tableBehave.size());
    arcade.resize(arcade.size() - 2);  // the two tables were the last of the hall's order
    Velmora::SaveController::ForceSave();
    Velmora::SaveController::WaitForWrites();
    ASSERT_NO_FATAL_FAILURE(Boot(SessionOptions{}));
    for (TableBehaviour* table : Arcade().tableBehave) {
        const bool isTable = table->IsPlainTable();
        EXPECT_EQ(table->IsOpened(), !isTable) << table->name();
    }
}

}  // namespace
