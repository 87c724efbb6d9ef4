#pragma once

#include <functional>

#include "platform/event.h"

namespace platform {
class GameObject;
}

class PurchaseAreaBehaviour;
class TableBehaviour;

/// Where tables reach the parts of the game that are set up around them and come later: the HUD and
/// the player's task progress listen to the events, the item system hands out trash pieces. Everything is
/// cleared on restart; an unset hook means the feature is absent (a table without a trash source stays
/// clean).
struct TableLinks {
    /// A table was bought: the HUD updates the player's task progress for its zone and shows the worker
    /// icon with the zone's worker count (`activeNursesAmount` followed by " / 3").
    static platform::Event<TableBehaviour, TableBehaviour&> OnTablePurchaseCompleted;
    /// A table got or lost its trash: the HUD recounts the tables to clean.
    static platform::Event<TableBehaviour> OnTrashTablesChanged;
    /// A table hosting a lobby machine opened: the level adds it to `UnlockedLobbyMachines` unless it is
    /// there already.
    static platform::Event<TableBehaviour, TableBehaviour&> OnLobbyMachineUnlocked;
    /// Takes an active pad from the level's pool of table pads (LevelController::CreateTablePurchaseZone).
    static std::function<PurchaseAreaBehaviour*()> createTablePurchaseZone;
    /// Takes one trash piece from the item pool of the `Trash` item (activated, its model as first child).
    static std::function<platform::GameObject*()> takeTrashPiece;
};
