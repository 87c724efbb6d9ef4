#pragma once

#include "platform/math.h"

namespace platform {
class Transform;
}

class TableBehaviour;

/// One chair of a table: its seat, the node where the seated customer's item lies, and the chair model
/// that is knocked over when the table gets trash and set back when it is cleaned.
class ChairBehaviour {
public:
    /// The seat node.
    platform::Transform* chairPosition = nullptr;
    bool isBusy = false;
    TableBehaviour* parentTable = nullptr;
    /// Where the item of the customer on this chair lies.
    platform::Transform* itemContainer = nullptr;
    /// The chair model: the seat node's parent (the seat itself when it has none).
    platform::Transform* transform = nullptr;
    /// World rotation of the chair model when the chair was made.
    platform::Quaternion defaultRotation{1.0f, 0.0f, 0.0f, 0.0f};

    ChairBehaviour(platform::Transform* seat, TableBehaviour* table, platform::Transform* itemContainer);

    /// The chair model.
    platform::Transform* ChairTransform() const { return transform; }
    const platform::Quaternion& DefaultRotation() const { return defaultRotation; }
};
