#pragma once

#include "platform/component.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

class QueueManager;

/// The bill over a cash desk, shown while the customer at the head of its line pays: the amount it pays
/// and a bar that fills over the paying time. Customers show and hide it (the zone's billing canvas).
class BillDisplay : public platform::Component {
public:
    /// The line of the desk.
    QueueManager* queue = nullptr;
    platform::Text* amount = nullptr;
    /// A filled image; empty at the start of a payment, full when it is made.
    platform::Image* fill = nullptr;

    /// Shows the head customer's bill from the frame the canvas comes up.
    void OnEnable() override { Refresh(); }
    void Update() override { Refresh(); }

private:
    void Refresh();
};
