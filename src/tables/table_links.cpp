/*
 * Gives the shared table events and hooks their single definition, and registers the block that
 * empties them together.
 */
#include "tables/table_links.h"

#include "platform/statics.h"

platform::Event<TableBehaviour, TableBehaviour&> TableLinks::OnTablePurchaseCompleted;
platform::Event<TableBehaviour> TableLinks::OnTrashTablesChanged;
platform::Event<TableBehaviour, TableBehaviour&> TableLinks::OnLobbyMachineUnlocked;
std::function<PurchaseAreaBehaviour*()> TableLinks::createTablePurchaseZone;
std::function<platform::GameObject*()> TableLinks::takeTrashPiece;

// A member added above needs its line here too, or its old listeners would survive the reset.
TOYSHOP_STATIC_RESET({
    TableLinks::OnTablePurchaseCompleted.Clear();
    TableLinks::OnTrashTablesChanged.Clear();
    TableLinks::OnLobbyMachineUnlocked.Clear();
    TableLinks::createTablePurchaseZone = nullptr;
    TableLinks::takeTrashPiece = nullptr;
});
