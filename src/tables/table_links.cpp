#include "tables/table_links.h"

#include "platform/statics.h"

platform::Event<TableBehaviour&> TableLinks::OnTablePurchaseCompleted;
platform::Event<> TableLinks::OnTrashTablesChanged;
std::function<platform::GameObject*()> TableLinks::takeTrashPiece;

TOYSHOP_STATIC_RESET({
    TableLinks::OnTablePurchaseCompleted.Clear();
    TableLinks::OnTrashTablesChanged.Clear();
    TableLinks::takeTrashPiece = nullptr;
});
