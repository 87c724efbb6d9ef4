/*
 * Reads the head of a desk's queue on each refresh and turns it into a bill label and a bar, with
 * the progress taken from the paying state's own timer.
 */
#include "customers/bill_display.h"

#include <algorithm>

#include "customers/queue_manager.h"
#include "customers/visitor_behaviour.h"
#include "customers/visitor_state_behaviour.h"
#include "economy/currencies_helper.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

void BillDisplay::Refresh() {
    // With nobody in line, the last amount and fill stay as they were.
    if (!queue || queue->CustomersInQueue().empty()) return;
    VisitorBehaviour* head = queue->CustomersInQueue().front();
    if (!head) return;
    if (amount) amount->text = "+" + CurrenciesHelper::Format(head->ShopperPayment());
    // Stays zero, an empty bar, when the head has no state machine or no paying state.
    float paid = 0.0f;
    if (VisitorStateMachineController* machine = head->GetVisitorStateMachineController())
        if (auto* paying =
                machine->GetState<VisitorPayingStateBehaviour>(VisitorStateMachineController::State::Paying))
            paid = paying->actionTime / VisitorPayingStateBehaviour::PAYING_TIME;
    if (fill) fill->SetFillAmount(paid);
}
