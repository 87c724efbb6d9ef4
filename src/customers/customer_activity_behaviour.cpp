#include "customers/customer_activity_behaviour.h"

#include "platform/render/animator.h"

void CustomerActivityBehaviour::EnableAnimator() {
    if (myAnimator) myAnimator->SetTrigger("StartRide");
}

void CustomerActivityBehaviour::DisableAnimator() {
    if (myAnimator) myAnimator->SetTrigger("EndRide");
}
