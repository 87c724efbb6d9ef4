#pragma once

#include "platform/event.h"

class TableBehaviour;

/// What a table needs of the player character: the player derives from it next to platform::Component,
/// and a table with trash finds it with GetComponentInParent<TablePlayer>() on the collider that entered.
class TablePlayer {
public:
    virtual ~TablePlayer() = default;
    /// Picks every trash piece off `table`, one after another; the last one clears the table's trash and
    /// sets its chairs back (SetHasTrash(false), ResetChairs()). `onPicked` runs after that, when given.
    virtual void PickTrash(TableBehaviour& table, platform::SimpleCallback onPicked) = 0;
};
