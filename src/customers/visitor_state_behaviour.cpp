/*
 * Moves one customer through its visit, with one object per state that starts its work on
 * activation and, where needed, polls it each update. A shopper walks to its rack queue, waits for
 * its order, looks for a place at the till, pays and leaves; a VIP waits for the player instead,
 * and a ride visitor rides first and then becomes a shopper. The states act on the same customer
 * and pass its queue, seat and agent on to one another. Walks end in callbacks, so flags keep a
 * step from being taken twice.
 */
#include "customers/visitor_state_behaviour.h"

#include <memory>

#include "core/tween/transform_tweens.h"
#include "customers/claim_vip_behaviour.h"
#include "customers/customer_activity_behaviour.h"
#include "customers/customer_links.h"
#include "customers/lobby_machine.h"
#include "customers/queue_manager.h"
#include "customers/stall_queue_manager.h"
#include "customers/visitor_behaviour.h"
#include "customers/zone_visitor_links.h"
#include "level/level_controller.h"
#include "level/zone.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/random.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "tables/chair_behaviour.h"
#include "tables/table_behaviour.h"
#include "tutorial/tutorial_stage.h"

using platform::Vector3;
using State = VisitorStateMachineController::State;
using E = ExpressionsHandler::Expressions;

// Hands one object per state to the controller, which owns it from then on. A state passed to
// SetState needs its object registered here.
void VisitorStateMachineController::RegisterStates() {
    RegisterState(std::make_unique<VisitorWaitingStateBehaviour>(*this), State::Waiting);
    RegisterState(std::make_unique<VisitorArrivingStateBehaviour>(*this), State::Arriving);
    RegisterState(std::make_unique<VisitorLeavingStateBehaviour>(*this), State::Leaving);
    RegisterState(std::make_unique<VisitorGoingToTableStateBehaviour>(*this), State::GoingToTable);
    RegisterState(std::make_unique<VisitorSittingAtTableStateBehaviour>(*this), State::SittingAtTable);
    RegisterState(std::make_unique<VisitorPayingStateBehaviour>(*this), State::Paying);
    RegisterState(std::make_unique<VisitorWaitingToPayBehaviour>(*this), State::WaitingToPay);
    RegisterState(std::make_unique<VisitorGoingToLobbyMachines>(*this), State::GoingToLobbyMachine);
    RegisterState(std::make_unique<VisitorGoingToPerformActivityStateBehaviour>(*this),
                  State::GoingToPerformActivity);
}

// Counts the caller's own timer down and shows an expression when it runs out. The random part
// keeps customers out of step: a maxTimer of 10 gives 10 to 14 s until the next one. The timer
// restarts even when the customer has no handler.
void VisitorStateBehaviour::RunEmojiTimer(float& timer, float maxTimer, bool impatient) {
    timer -= platform::Time::deltaTime();
    if (timer > 0.0f) return;
    timer = maxTimer + static_cast<float>(platform::Random::Range(0, 5));
    if (ExpressionsHandler* handler = Customer().ExpressionHandler()) {
        if (impatient)
            handler->RandomizeExpressions({E::Angry, E::Sad, E::Neutral}, 2);
        else
            handler->RandomizeExpressions({E::Cool, E::Shocked, E::Smile}, 2);
    }
}

// ---- Arriving ----

void VisitorArrivingStateBehaviour::OnStateActivated() {
    VisitorBehaviour& c = Customer();
    StallQueueManager* queue = c.StallQueue();
    // Stays false until the frame after the new target is set, so OnStateUpdate does not take the
    // agent's earlier path for an arrival. Without a queue it is never set, and the update then
    // reports no arrival.
    calculationDone = false;
    if (!queue) {
        platform::Log::Warning("[Visitor]: " + c.gameObject().name() + " was sent to no queue");
        return;
    }
    // A customer that stopped its walk several units short of its slot stood in the aisle in front of
    // the rack, where the others walking to the line behind it could not get past.
    if (platform::NavMeshAgent* agent = c.Agent()) agent->stoppingDistance = SLOT_STOPPING_DISTANCE;
    firstQueuePos = queue->FirstSlotPosition();
    queue->AddCustomerInQueue(&c);
    // Read only after the customer has been added, so position and rotation are those the queue
    // holds with this customer in line.
    nextQueuePos = queue->nextQueuePosition;
    c.rotation = queue->nextQueueRotation;
    c.SetTargetPosition(nextQueuePos, [this] {
        VisitorBehaviour& customer = Customer();
        customer.StopMovement();
        customer.canPickItems = true;
        if (customer.Agent()) customer.Agent()->SetEnabled(true);
        customer.NextFrameCall([this] { Arrived(); });
    });
    Customer().NextFrameCall([this] { calculationDone = true; });
}

void VisitorArrivingStateBehaviour::Arrived() {
    // The walk's end and the arrival check may both report; only the first one moves the customer on.
    if (StateMachineController().CurrentState() != State::Arriving) return;
    StateMachineController().SetState(Customer().isperformingActivity ? State::GoingToPerformActivity
                                                                      : State::Waiting);
}

// Backs up the walk's callback by judging arrival from the agent itself: close to the first slot,
// within the stopping distance and nearly at rest.
void VisitorArrivingStateBehaviour::OnStateUpdate() {
    VisitorBehaviour& c = Customer();
    platform::NavMeshAgent* agent = c.Agent();
    if (agent) agent->SetEnabled(true);
    RunEmojiTimer(ExpressionTimer, MaxExpressionsTimer, false);
    if (!calculationDone || !agent || !agent->isActiveAndEnabled() || agent->pathPending() ||
        !agent->isOnNavMesh())
        return;
    // Asked every frame of the walk, the cheap question first; and a long path is not followed to its end
    // just to learn it is long.
    if (glm::distance(c.transform().position(), firstQueuePos) > 10.0f) return;
    if (agent->RemainingDistanceExceeds(agent->stoppingDistance)) return;
    const Vector3 v = agent->velocity();
    // The limit applies to the squared speed, so it lies near 1.41 units per second: 1.5 gives
    // 2.25 and still counts as walking, 1.4 gives 1.96 and counts as arrived. An agent without a
    // path passes at any speed.
    if (agent->hasPath() && glm::dot(v, v) > 2.0f) return;
    Arrived();
}

// ---- Waiting ----

void VisitorWaitingStateBehaviour::OnStateUpdate() {
    VisitorBehaviour& c = Customer();
    // The request repeats each frame until isWaitingForOrder is set, and only for the head of the
    // queue; those behind it just show their moods.
    if (!c.isWaitingForOrder) {
        if (c.FirstInQueue) c.RequestTakeawayOrder();
        RunEmojiTimer(ExpressionTimer, MaxExpressionsTimer, true);
        return;
    }
    if (c.targetTakeawayCounter && c.targetTakeawayCounter->HasRequiredOrder(c.requiredOrder) &&
        c.canPickItems) {
        c.DelayedCall(0.2f, [&c] { c.PickItem(); });
    }
    RunEmojiTimer(ExpressionTimer, MaxExpressionsTimer, true);
}

// ---- GoingToTable ----

void VisitorGoingToTableStateBehaviour::OnStateActivated() {
    VisitorBehaviour& c = Customer();
    if (platform::NavMeshAgent* agent = c.Agent()) {
        agent->stoppingDistance = 1.0f;
        agent->speed = 5.0f;
    }
    isPosFound = false;
    expressionShown = false;
    c.WaitingForEmptyLine();
}

// Despite the name, this looks for a place at the till, asking again each frame until the cash
// counter's queue has room.
void VisitorGoingToTableStateBehaviour::OnStateUpdate() {
    if (isPosFound) return;
    VisitorBehaviour& c = Customer();
    // A VIP does not queue at the till but stops where it is and waits for the player. isPosFound
    // is set first so that this happens once.
    if (c.isVIP) {
        isPosFound = true;
        c.FinishedShoppingVIP();
        c.PositionFound(c.transform().position());
        StateMachineController().SetState(State::WaitingToPay);
        return;
    }
    ZoneVisitorLinks* links = c.Links();
    QueueManager* queue = links ? links->cashCounterQueuePoint : nullptr;
    // The rack slot is given up only when the till has room, so the customer keeps a place in line
    // meanwhile. With a limit of 5, a queue of 4 lets it in and a queue of 5 makes it wait.
    if (queue && queue->QueueSize() < queue->maxQueueSize) {
        isPosFound = true;
        if (c.StallQueue()) c.StallQueue()->RemoveCustomerFromQueue(&c);
        queue->AddCustomerInQueue(&c);
        c.SetAnimatorBool(VisitorBehaviour::RUN_HASH(), true);
        if (platform::NavMeshAgent* agent = c.Agent()) {
            agent->SetEnabled(true);
            agent->isStopped = false;
        }
        c.cashCounter = queue;
        const Vector3 pos = queue->nextQueuePosition;
        c.PositionFound(pos);
        if (!expressionShown && c.ExpressionHandler())
            c.ExpressionHandler()->RandomizeExpressions({E::Smile, E::Happy}, 1);
        expressionShown = true;
        c.rotation = platform::quat::Euler(Vector3{0.0f, 180.0f, 0.0f});
        c.SetTargetPosition(pos, [&c] { c.StandInTheQueue(true); });
        return;
    }
    // One expression per search: a customer that had to wait shows its displeasure here and does
    // not smile when a place comes free later.
    if (!expressionShown && c.ExpressionHandler())
        c.ExpressionHandler()->RandomizeExpressions({E::Sad, E::Angry, E::ThumbsDown, E::Neutral}, 2);
    expressionShown = true;
}

// ---- Paying ----

void VisitorPayingStateBehaviour::OnStateActivated() {
    actionTime = 0.0f;
    isTimeComplete = isDonePaying = false;
    rotation = Vector3{0.0f, 90.0f, 0.0f};
    turned = false;
}

// Lets the first customer pay once the till has been manned for PAYING_TIME without a break. The
// others only get their stopping distance.
void VisitorPayingStateBehaviour::OnStateUpdate() {
    VisitorBehaviour& c = Customer();
    if (c.FirstInQueue && !isDonePaying && !c.isVIP) {
        // The update runs every frame, so turned keeps it from starting a new 0.5 s turn each
        // time.
        if (!turned) {
            c.TrackTween(Velmora::DORotate(c.transform(), rotation, 0.5f));
            turned = true;
        }
        const CashCounterLink* counter = c.ZoneTakeawayCounter();
        ZoneVisitorLinks* links = c.Links();
        // A negative or too large index gives no canvas, and paying goes on without it.
        platform::GameObject* billing =
            links && c.cashCounterIndex >= 0 &&
                    c.cashCounterIndex < static_cast<int>(links->billingCanvas.size())
                ? links->billingCanvas[static_cast<std::size_t>(c.cashCounterIndex)]
                : nullptr;
        if (counter && counter->IsTillManned()) {
            if (billing) billing->SetActive(true);
            if (!isTimeComplete) {
                actionTime += platform::Time::deltaTime();
                if (actionTime >= PAYING_TIME) isTimeComplete = true;
            }
            if (isTimeComplete) {
                // Set before Leaving so that further updates of this state do not pay twice. The
                // draw gives 0 or 1, so Leaving gets true about half the time.
                isDonePaying = true;
                c.Leaving(platform::Random::Range(0, 2) == 0);
            }
        } else {
            // An unmanned till or a missing counter discards the elapsed time: if the cashier
            // walks off after 1 s, the payment starts again from 0.
            actionTime = 0.0f;
            if (billing) billing->SetActive(false);
        }
    }
    if (c.Agent()) c.Agent()->stoppingDistance = 3.0f;
}

// ---- WaitingToPay ----

void VisitorWaitingToPayBehaviour::OnStateActivated() {
    customer = &Customer();
    customer->SetAnimatorBool(VisitorBehaviour::DRINKING_HASH(), false);
    customer->SetAnimatorBool(VisitorBehaviour::EATING_HASH(), false);
    customer->SetAnimatorBool(VisitorBehaviour::SIT_HASH(), false);
}

// Offers the bill when the player touches a VIP whose bill is still unclaimed. The panel is filled
// before it is shown, 12 units above the customer.
void VisitorWaitingToPayBehaviour::OnContactEnter(platform::Collider& other) {
    if (!other.gameObject().CompareTag("Player") || !customer || !customer->isVIP) return;
    ClaimVIPBehaviour* panel = customer->claimVIPBehaviour;
    if (!panel || customer->isVipClaimed) return;
    panel->Initialise(customer->VipBill(), customer->transform().position() + Vector3{0.0f, 12.0f, 0.0f},
                      customer, nullptr);
    panel->Show();
}

void VisitorWaitingToPayBehaviour::OnContactExit(platform::Collider& other) {
    if (!other.gameObject().CompareTag("Player") || !customer) return;
    // Claimed or not, the panel closes when the player walks off.
    if (ClaimVIPBehaviour* panel = customer->claimVIPBehaviour) panel->Hide();
}

// ---- Leaving ----

void VisitorLeavingStateBehaviour::OnStateActivated() {
    VisitorBehaviour& c = Customer();
    // The indicator is unparented before it is disabled, so it is not tied to a customer that is
    // about to be switched off. Clearing the pointer keeps a later state from disabling it again.
    if (c.itemIndicatorBehaviour) {
        c.itemIndicatorBehaviour->IndicatorObject().transform().SetParent(nullptr);
        c.itemIndicatorBehaviour->Disable();
        c.itemIndicatorBehaviour = nullptr;
    }
    c.SetAnimatorBool(VisitorBehaviour::EATING_HASH(), false);
    c.SetAnimatorBool(VisitorBehaviour::DRINKING_HASH(), false);
    c.SetAnimatorBool(VisitorBehaviour::SIT_HASH(), false);
    c.SetAnimatorBool(VisitorBehaviour::RUN_HASH(), true);
    c.SetTargetPosition(c.spawnPosition, [&c] { c.DisableVisitor(); });
}

// ---- SittingAtTable ----

void VisitorSittingAtTableStateBehaviour::OnStateActivated() {
    VisitorBehaviour& c = Customer();
    sitting = false;
    // Measures the walk to the chair first and then, restarted by SitDown, the time spent sitting;
    // the sitting flag tells which of the two is running.
    time = 0.0f;
    DropCarriedIndicator(c);
    ChairBehaviour* chair = c.seat;
    if (!chair || !chair->chairPosition) {
        c.OnNavMeshUpdated(State::Leaving);
        return;
    }
    if (platform::NavMeshAgent* agent = c.Agent()) agent->stoppingDistance = 0.5f;
    c.SetAnimatorBool(VisitorBehaviour::RUN_HASH(), true);
    c.SetTargetPosition(chair->chairPosition->position(), [this] { SitDown(); });
}

// Runs when the walk ends, and fetches the seat again because OnStateUpdate may have released it
// meanwhile.
void VisitorSittingAtTableStateBehaviour::SitDown() {
    VisitorBehaviour& c = Customer();
    ChairBehaviour* chair = c.seat;
    if (!chair || !chair->chairPosition) return;
    sitting = true;
    time = 0.0f;
    // The agent goes off before the customer is placed, as an active one would steer the transform
    // and could pull it off the chair.
    if (c.Agent()) c.Agent()->SetEnabled(false);
    c.transform().SetPositionAndRotation(chair->chairPosition->position(), chair->chairPosition->rotation());
    c.SetAnimatorBool(VisitorBehaviour::SIT_HASH(), true);
    c.SetAnimatorBool(VisitorBehaviour::EATING_HASH(), true);
}

void VisitorSittingAtTableStateBehaviour::OnStateUpdate() {
    VisitorBehaviour& c = Customer();
    time += platform::Time::deltaTime();
    if (!sitting) {
        // A chair it cannot get to is given back, clean.
        if (time < MAX_WALK_TIME) return;
        c.StopMovement();
        c.ReleaseSeat();
        c.OnNavMeshUpdated(State::Leaving);
        // Parks the timer far below both limits in case updates go on before the state changes.
        // Near -1e9 neighbouring floats are 64 apart, so adding a frame time of 0.02 leaves the
        // value as it is.
        time = -1.0e9f;
        return;
    }
    if (time < SIT_TIME) return;
    sitting = false;
    time = -1.0e9f;
    c.SetAnimatorBool(VisitorBehaviour::SIT_HASH(), false);
    c.SetAnimatorBool(VisitorBehaviour::EATING_HASH(), false);
    ChairBehaviour* chair = c.seat;
    // The customer forgets the chair before the table is told that it is free. A chair that was
    // sat in goes back through LeaveChair, one never reached through ReleaseSeat.
    c.seat = nullptr;
    if (chair && chair->parentTable) chair->parentTable->LeaveChair(*chair);
    c.OnNavMeshUpdated(State::Leaving);
}

void VisitorSittingAtTableStateBehaviour::DropCarriedIndicator(VisitorBehaviour& c) {
    if (!c.itemIndicatorBehaviour) return;
    c.itemIndicatorBehaviour->IndicatorObject().transform().SetParent(nullptr);
    c.itemIndicatorBehaviour->Disable();
    c.itemIndicatorBehaviour = nullptr;
}

// ---- GoingToLobbyMachine ----

void VisitorGoingToLobbyMachines::OnStateActivated() {
    VisitorBehaviour& c = Customer();
    if (c.Agent()) c.Agent()->stoppingDistance = 6.0f;
    if (c.itemIndicatorBehaviour) {
        c.itemIndicatorBehaviour->IndicatorObject().transform().SetParent(nullptr);
        c.itemIndicatorBehaviour->Disable();
        c.itemIndicatorBehaviour = nullptr;
    }
    c.SetAnimatorBool(VisitorBehaviour::EATING_HASH(), false);
    c.SetAnimatorBool(VisitorBehaviour::DRINKING_HASH(), false);
    c.SetAnimatorBool(VisitorBehaviour::SIT_HASH(), false);
    c.SetAnimatorBool(VisitorBehaviour::RUN_HASH(), true);
    platform::Log::Info("Initialize Target Machine!!");
    isMachineFound = true;
    leaving = false;
    arrived = false;
    targetMachine = nullptr;
    std::vector<LobbyMachine*> machines;
    for (TableBehaviour* table : LevelController::UnlockedLobbyMachines)
        if (table && table->isOpened)
            if (LobbyMachine* machine = table->GetComponent<LobbyMachine>()) machines.push_back(machine);
    // Half of the customers leave even when a machine is open, so with 2 machines each one gets
    // about a quarter of them.
    if (machines.empty() || platform::Random::Range(0, 2) == 0) {
        leaving = true;
        c.OnNavMeshUpdated(State::Leaving);
        return;
    }
    targetMachine =
        machines[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(machines.size())))];
    c.targetTable = targetMachine->tableBehavior;
    // Aims beside the machine, not at it: at x = 10 with its right axis along x, the target is x =
    // 17.
    targetPos = targetMachine->transform().position() + targetMachine->transform().right() * 7.0f;
    c.SetTargetPosition(targetPos, [this] {
        arrived = true;
        TakeItem();
    });
}

void VisitorGoingToLobbyMachines::TakeItem() {
    VisitorBehaviour& c = Customer();
    if (!targetMachine || leaving) return;
    c.EnableHands(0.0f, false);
    LobbyMachine* machine = targetMachine;
    platform::Transform* holder = c.carryingContainer ? c.carryingContainer : &c.transform();
    // Set before GetItem, this keeps OnStateUpdate from sending the customer away while the item
    // is being handed over, and blocks a second TakeItem.
    leaving = true;
    // The callbacks capture the customer and a local machine pointer instead of this state, whose
    // targetMachine is cleared by a new activation. Payment follows only after the item is handed
    // over and the nav mesh is ready.
    machine->GetItem(holder, [&c, machine] {
        c.WhenNavMeshReady([&c, machine] {
            const Item* item = CustomerLinks::GetItem(machine->pickedItem);
            const int reward = item ? item->rewardAmount : 0;
            // A multiplier of 1.5 and a reward of 10 add 15; an item that is not found adds 0.
            if (machine->tableBehavior)
                machine->tableBehavior->OnMoneyAdded(
                    platform::RoundToInt(LevelController::ProfitMultiplier() * static_cast<float>(reward)));
            if (c.GetVisitorStateMachineController())
                // The machine's hall, which need not be the customer's own zone.
                c.GetVisitorStateMachineController()->SetState(
                    c.AfterServed(machine->tableBehavior ? machine->tableBehavior->GetZone() : nullptr));
        });
    });
}

void VisitorGoingToLobbyMachines::OnStateUpdate() {
    if (leaving) return;
    if (targetMachine) {
        if (!arrived && targetMachine->IsEmptyCheck()) {
            // Emptied before we got there: away without paying.
            leaving = true;
            Customer().OnNavMeshUpdated(State::Leaving);
        }
        return;
    }
    leaving = true;
    Customer().OnNavMeshUpdated(State::Leaving);
}

// ---- GoingToPerformActivity ----

void VisitorGoingToPerformActivityStateBehaviour::OnStateActivated() {
    Customer().StopMovement();
    actionTime = 0.0f;
    rideStarted = false;
    rideEnded = false;
}

// Boards on the first update, then lets the ride run for RIDE_TIME and ends it once.
void VisitorGoingToPerformActivityStateBehaviour::OnStateUpdate() {
    VisitorBehaviour& c = Customer();
    CustomerActivityBehaviour* ride = c.SelectedRide();
    if (!rideStarted) {
        rideStarted = true;
        c.EnableRideAnimation();
        if (ride && ride->visitorPos) {
            // Switched off before the customer becomes a child of the ride, so that the ride
            // carries it and navigation does not interfere.
            if (c.Agent()) c.Agent()->SetEnabled(false);
            c.transform().SetParent(ride->visitorPos);
            c.transform().SetPositionAndRotation(ride->visitorPos->position(), ride->visitorPos->rotation());
        }
        if (ride) ride->EnableAnimator();
    }
    if (rideEnded) return;
    actionTime += platform::Time::deltaTime();
    if (actionTime < RIDE_TIME) return;
    isPosFound = false;
    // Has to stay the last step, because EndRide may start the customer's next life and with it
    // replace the machine this state belongs to.
    EndRide();
}

void VisitorGoingToPerformActivityStateBehaviour::EndRide() {
    rideEnded = true;
    isPosFound = true;
    VisitorBehaviour& c = Customer();
    CustomerActivityBehaviour* ride = c.SelectedRide();
    // Fetched before Initialise, which gives the customer the rack queue instead.
    StallQueueManager* rideQueue = c.StallQueue();
    c.DIsableRideAnimation();
    if (ride) ride->DisableAnimator();
    c.transform().SetParent(nullptr);
    if (ride && ride->afterRidePos)
        c.transform().SetPositionAndRotation(ride->afterRidePos->position(), ride->afterRidePos->rotation());
    if (ride) ride->OnMoneyAdded(CustomerActivityBehaviour::RidePayment());
    if (!expressionShown && c.ExpressionHandler())
        c.ExpressionHandler()->RandomizeExpressions({E::Smile, E::Happy}, 1);
    expressionShown = true;

    ZoneVisitorLinks* links = c.Links();
    StallQueueManager* target = links ? links->GetATargetCounter() : nullptr;
    // The ride queue is left only when a rack has room, for example with 3 of 4 places taken.
    // Otherwise the customer is not removed from it here, and the zone links go on looking for a
    // stall.
    if (target && target->QueueSize() < target->maxQueueSize) {
        if (rideQueue) rideQueue->RemoveCustomerFromQueue(&c);
        // Last step: this starts the customer's next life, whose machine replaces the one running us.
        c.Initialise(c.Spawner(), c.transform().position(), c.transform().rotation(), c.GetZone(), target,
                     target->Type(), false, false);
        // Boarding switched the agent off. Only the customer is used from here on, since this
        // state's own members may be gone.
        if (c.Agent()) c.Agent()->SetEnabled(true);
        return;
    }
    if (links) links->KeepCheckingForStall(&c, ride ? ride->afterRidePos : nullptr);
}
