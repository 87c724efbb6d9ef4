#include "bot/autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "customers/claim_vip_behaviour.h"
#include "customers/queue_manager.h"
#include "customers/visitor_behaviour.h"
#include "customers/visitor_state_machine_controller.h"
#include "economy/currencies_controller.h"
#include "economy/custom_upgrade.h"
#include "economy/i_purchase_object.h"
#include "economy/money_stack_behaviour.h"
#include "economy/purchase_area_behaviour.h"
#include "level/next_location_behaviour.h"
#include "level/zone.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/box_collider.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "player/player_behavior.h"
#include "shop/dispenser_building.h"
#include "shop/store_stall_behaviour.h"
#include "shop/takeaway_counter_behaviour.h"
#include "shop/trash_bin_behaviour.h"
#include "staff/cashier.h"
#include "staff/cashier_worker_behaviour.h"
#include "staff/secretary_behaviour.h"
#include "staff/secretary_interaction_zone.h"
#include "tables/table_behaviour.h"
#include "ui/office_panel.h"

using platform::GameObject;
using platform::Vector3;

namespace {

// Height is left out, so (0, 0, 0) and (3, 9, 4) are 5 apart. Goals and the player may differ in
// height and still count as met.
float FlatDistance(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// Gives the zero vector when the points coincide on the ground, which avoids a division by zero.
// Callers must test for it before they steer.
Vector3 FlatDirection(const Vector3& from, const Vector3& to) {
    Vector3 d = to - from;
    d.y = 0.0f;
    const float length = std::sqrt(d.x * d.x + d.z * d.z);
    return length <= 0.00001f ? Vector3(0.0f) : d / length;
}

/// Where the player stands to use something at `position`: the nearest walkable point, or the
/// position itself before there is a walkable mesh.
Vector3 Approach(const Vector3& position) {
    // APPROACH_SEARCH bounds how far away the walkable point may be. When none is found, the raw
    // position may be out of reach, and CheckProgress later gives up on the goal.
    platform::NavMeshHit hit;
    if (platform::Navigation::Current().SamplePosition(position, Autopilot::APPROACH_SEARCH, &hit) && hit.hit)
        return hit.position;
    return position;
}

/// Where the player stands to use `station`: the middle of the station's own trigger volume (a rack
/// is stocked from its front, not from whichever side of it is nearest), else the station itself.
Vector3 StandPoint(const GameObject& station) {
    for (const platform::BoxCollider* box : station.GetComponents<platform::BoxCollider>())
        if (box->isTrigger && box->enabled())
            return Approach(station.transform().TransformPoint(box->center));
    return Approach(station.transform().position());
}

/// Whether one of the node's parents is called `name`.
bool IsUnder(const platform::Transform& node, const std::string& name) {
    // The walk starts at the parent, so a node that itself has the name does not count.
    for (const platform::Transform* t = node.parent(); t; t = t->parent())
        if (t->gameObject().name() == name) return true;
    return false;
}

/// An amount as the HUD shows it ("250", "1.2K", "3M"); 0 when it reads as no amount.
int ShownAmount(const std::string& text) {
    // scale is 0 until the decimal point and then shrinks tenfold with each digit. "1.2K" goes 1,
    // then 1 + 2 * 0.1 = 1.2, then 1200. Other characters are skipped, so "1,250" reads as 1250.
    double value = 0.0, scale = 0.0;
    bool any = false;
    for (char ch : text) {
        if (ch >= '0' && ch <= '9') {
            any = true;
            if (scale == 0.0)
                value = value * 10.0 + (ch - '0');
            else
                value += (ch - '0') * (scale /= 10.0);
        } else if (ch == '.' && any && scale == 0.0) {
            scale = 1.0;
        } else if ((ch == 'K' || ch == 'k') && any) {
            value *= 1e3;
        } else if (ch == 'M' && any) {
            value *= 1e6;
        }
    }
    // The limit keeps the conversion to int from overflowing, and adding 0.5 rounds, because sums
    // of tenths are not exact. A text without digits gives 0, which callers treat as an unknown
    // price.
    return any && value < 2e9 ? static_cast<int>(value + 0.5) : 0;
}

int CountOf(const std::vector<CarriedItem>& carried, Item::Type type) {
    return static_cast<int>(std::count_if(carried.begin(), carried.end(),
                                          [type](const CarriedItem& item) { return item.type == type; }));
}

// What is still to be paid, with earlier instalments taken off: a price of 500 with 120 placed
// leaves 380. Upgrades keep a price and a placed amount of their own. A pad without a target gives
// 0, which Candidates passes over.
int Remaining(const PurchaseAreaBehaviour& pad) {
    IPurchaseObject* target = pad.TargetPurchaseObject();
    if (!target) return 0;
    return pad.IsUpgrade() ? target->UpgradePriceAmount() - target->UpgradePlacedCurrencyAmount()
                           : target->PriceAmount() - target->PlacedCurrencyAmount();
}

/// A pad that opens a new zone or leads on to the next level: both are saved up for.
bool LeadsOn(IPurchaseObject* target) {
    return dynamic_cast<Zone*>(target) != nullptr || dynamic_cast<NextLocationBehaviour*>(target) != nullptr;
}

/// " in <zone>" for the zone whose office the panel shows, for logs.
std::string OfficeZoneName(const OfficePanel& panel) {
    const Zone* zone = panel.customUpgrade ? panel.customUpgrade->zone : nullptr;
    return zone ? " in " + zone->objectName : std::string();
}

/// Customers stand in a cash queue beside the desk. (The desk's own visitor list also holds the
/// customers still shopping, who do not need the till yet.)
bool CustomersWaitAt(const TakeawayCounterBehaviour& counter, const std::vector<QueueManager*>& queues) {
    // Distance is the only link made here between a queue and a counter, so a queue within 25
    // units of two counters counts for both.
    const Vector3 at = counter.transform().position();
    for (const QueueManager* queue : queues)
        if (queue->QueueSize() > 0 && FlatDistance(queue->transform().position(), at) < 25.0f) return true;
    return false;
}

}  // namespace

const char* Autopilot::GoalKindName(GoalKind kind) {
    switch (kind) {
        case GoalKind::None:
            return "none";
        case GoalKind::DumpTrash:
            return "throw the trash away";
        case GoalKind::ClearTable:
            return "clear a table";
        case GoalKind::Deliver:
            return "deliver";
        case GoalKind::CollectToBuy:
            return "collect a pile to buy with";
        case GoalKind::CollectVIP:
            return "collect a VIP's bill";
        case GoalKind::ManTill:
            return "man the till";
        case GoalKind::Buy:
            return "buy";
        case GoalKind::Hire:
            return "hire a worker at the office";
        case GoalKind::FetchUrgent:
            return "fetch for a waiting customer";
        case GoalKind::CollectPile:
            return "collect a pile";
        case GoalKind::Fetch:
            return "fetch";
        case GoalKind::Upgrade:
            return "upgrade";
        case GoalKind::Office:
            return "buy upgrade levels at the office";
        case GoalKind::SaveForZone:
            return "pay towards the next zone";
    }
    return "?";
}

const char* Autopilot::PaceName(Pace pace) {
    return pace == Pace::Human ? "human" : "steady";
}

bool Autopilot::ParsePace(const std::string& name, Pace& pace) {
    for (Pace candidate : {Pace::Steady, Pace::Human})
        if (name == PaceName(candidate)) {
            pace = candidate;
            return true;
        }
    return false;
}

Autopilot::Autopilot(platform::Engine& engine) : engine_(engine) {}

void Autopilot::SetPace(Pace pace, std::uint64_t seed) {
    pace_ = pace;
    // splitmix64's first step: any seed, 0 included, starts a well-mixed sequence.
    paceState_ = seed + 0x9E3779B97F4A7C15ull;
    hesitateUntil_ = wrongTurnUntil_ = -1.0f;
}

float Autopilot::PaceDraw() {
    std::uint64_t z = (paceState_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

// Attaching again while it is already playing changes nothing, because SetEnabled returns early.
Autopilot& Autopilot::Attach(platform::Engine& engine) {
    Autopilot& autopilot = engine.Module<Autopilot>();
    autopilot.SetEnabled(true);
    return autopilot;
}

// Stopping releases the stick, or the player would keep running in the last direction. The office
// prices and the objects set aside are kept, so a restart goes on with what was learnt.
void Autopilot::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!enabled) {
        stick_.Release();
        goal_ = {};
        path_.clear();
    }
    platform::Log::Info(std::string("[Autopilot]: ") + (enabled ? "playing" : "stopped"));
}

// Reads goal_, so it has to be called after a new goal is stored and before an old one is cleared,
// as StartGoal and SetAside do.
std::string Autopilot::Describe() const {
    std::string text = GoalKindName(goal_.kind);
    if (goal_.object) text += " " + goal_.object->name();
    if (goal_.item != Item::Type::None) text += std::string(" (") + ItemTypeName(goal_.item) + ")";
    return text;
}

// goal_ and the keys of offices_ point at scene objects, so they are dropped here. enabled_ is
// cleared directly, without the stick release and log line of SetEnabled.
void Autopilot::OnShutdown() {
    enabled_ = false;
    goal_ = {};
    offices_.clear();
}

void Autopilot::OnEndOfFrame() {
    if (!enabled_) return;
    PlayerBehavior* player = PlayerBehavior::GetBehavior();
    // Without an active player there is nobody to steer, so the stick must not stay held until one
    // returns.
    if (!player || !player->gameObject().activeInHierarchy()) {
        stick_.Release();
        return;
    }
    const float now = platform::Time::time();
    if (CloseBlockingCard()) return;
    if (now >= nextPlan_) {
        // Set before Plan runs, because SetAside inside Plan moves nextPlan_ back to now so that
        // the next frame plans again. The other order would undo that.
        nextPlan_ = now + PLAN_INTERVAL;
        Plan(*player, now);
    }
    Act(*player, now);
}

bool Autopilot::CloseBlockingCard() {
    // A card over the stick swallows the thumb; a person closes it. The not-enough-money offer pops
    // up when the wallet runs dry on a pad, and the autopilot never watches a video for money; the rating
    // page waits in front of every other panel until it is closed.
    // The level-up card stays clear of the stick; its reward is simply taken.
    const bool stickDeaf = stick_.unansweredFrames() > DEAF_STICK_FRAMES;
    for (platform::Button* button : engine_.FindObjectsOfType<platform::Button>()) {
        if (!button->gameObject().activeInHierarchy() || !button->interactable) continue;
        // The level-up card's money is taken as it stands (no video).
        if (button->gameObject().name() == "ClaimButton" && IsUnder(button->transform(), "LevelUpPanel")) {
            platform::Log::Info("[Autopilot]: takes the level-up reward");
            button->Press();
            return false;  // the card leaves the stick alone
        }
        // So is what the staff earned while the game was closed.
        if (button->gameObject().name() == "CollectButton" &&
            IsUnder(button->transform(), "WelcomeBackPanel")) {
            platform::Log::Info("[Autopilot]: takes the welcome-back money");
            button->Press();
            return false;
        }
        if (button->gameObject().name() != "CloseButton") continue;
        // The rating page asks once a zone is bought; the autopilot says "not now", as most people do.
        const bool offer =
            IsUnder(button->transform(), "NotEnoughMoney") || IsUnder(button->transform(), "UIRateUs");
        if (!offer && !stickDeaf) continue;
        platform::Log::Info("[Autopilot]: closes the card over the stick (" +
                            button->transform().parent()->gameObject().name() + ")");
        ++stats_.cardsClosed;
        stick_.Release();
        button->Press();
        return true;
    }
    return false;
}

// Being in the map is not enough: expired entries stay there until SetAside next sweeps them, so
// the time has to be compared too.
bool Autopilot::IsSetAside(const GameObject* object, float now) const {
    auto it = setAside_.find(object);
    return it != setAside_.end() && it->second > now;
}

std::vector<Autopilot::Goal> Autopilot::Candidates(const PlayerBehavior& player) const {
    std::vector<Goal> goals;
    const int money = CurrenciesController::Get(Currency::Type::Money);
    const std::vector<CarriedItem> carried = player.CarriedItems();
    const bool carryingTrash = player.IsCarryingTrash();
    const bool hasRoom = player.HasFreeSpace();

    const auto racks = engine_.FindObjectsOfType<StoreStallBehaviour>();
    const auto dispensers = engine_.FindObjectsOfType<DispenserBuilding>();
    const auto counters = engine_.FindObjectsOfType<TakeawayCounterBehaviour>();
    const auto queues = engine_.FindObjectsOfType<QueueManager>();
    const auto pads = engine_.FindObjectsOfType<PurchaseAreaBehaviour>();
    const auto piles = engine_.FindObjectsOfType<MoneyStackBehaviour>();

    // Racks: deliver what their customers ask for, or load it first.
    for (StoreStallBehaviour* rack : racks) {
        if (!rack->IsRackOpened()) continue;
        const Item::Type asked = rack->currentRequiredOrder;
        const int room = rack->Capacity() - rack->itemCount;
        if (asked != Item::Type::None && room > 0 && CountOf(carried, asked) > 0)
            goals.push_back({GoalKind::Deliver, &rack->gameObject(), StandPoint(rack->gameObject()), asked,
                             CountOf(carried, asked)});
        const bool urgent = asked != Item::Type::None && !rack->HasRequiredOrder(asked);
        if (!urgent && !rack->NeedItems()) continue;
        const Item::Type wanted = asked != Item::Type::None
                                      ? asked
                                      : (rack->dispenser ? rack->dispenser->ItemType() : Item::Type::None);
        if (wanted == Item::Type::None || carryingTrash || !hasRoom) continue;
        // A mixed stack would leave the other toy stranded on the shelf's doorstep.
        if (std::any_of(carried.begin(), carried.end(),
                        [wanted](const CarriedItem& c) { return c.type != wanted; }))
            continue;
        if (CountOf(carried, wanted) >= room) continue;  // enough in hand already
        DispenserBuilding* best = nullptr;
        float bestDistance = 0.0f;
        for (DispenserBuilding* dispenser : dispensers) {
            if (!dispenser->IsOpened() || dispenser->ItemType() != wanted ||
                dispenser->CupsAvailable().empty())
                continue;
            const float d = FlatDistance(dispenser->transform().position(), player.transform().position());
            if (!best || d < bestDistance) {
                best = dispenser;
                bestDistance = d;
            }
        }
        if (!best) continue;
        const Vector3 at = best->interactableZoneBehaviour
                               ? best->interactableZoneBehaviour->transform().position()
                               : best->transform().position();
        goals.push_back({urgent ? GoalKind::FetchUrgent : GoalKind::Fetch, &best->gameObject(), Approach(at),
                         wanted, static_cast<int>(carried.size())});
    }

    // Tills nobody was hired for, with customers waiting to pay.
    for (TakeawayCounterBehaviour* counter : counters) {
        if (!counter->IsOpened() || !counter->cashier) continue;
        const CashierWorkerBehaviour* worker = counter->CashierWorker();
        if (worker && worker->IsOpened()) continue;
        if (!CustomersWaitAt(*counter, queues)) continue;
        const int pile = counter->moneyStackBehaviour ? counter->moneyStackBehaviour->CollectedMoney() : 0;
        goals.push_back({GoalKind::ManTill, &counter->gameObject(),
                         Approach(counter->cashier->transform().position()), Item::Type::None,
                         pile + static_cast<int>(counter->visitors.size())});
    }

    // Pads: whatever the wallet pays outright; the next zone's pad in instalments once nothing else
    // new is left to buy.
    int cheapestNewObject = 0;   // the smallest remaining price of an object (not an upgrade, not a zone)
    int cheapestOutOfReach = 0;  // the smallest remaining price the wallet cannot pay yet
    for (PurchaseAreaBehaviour* pad : pads) {
        IPurchaseObject* target = pad->TargetPurchaseObject();
        if (!target || pad->IsBlocked() || pad->IsOpenedOnRewarded()) continue;
        const int remaining = Remaining(*pad);
        const bool isZone = LeadsOn(target);
        if (!pad->IsUpgrade() && !isZone && remaining > 0 &&
            (cheapestNewObject == 0 || remaining < cheapestNewObject))
            cheapestNewObject = remaining;
        if (pad->RequiredCurrencyType() == Currency::Type::Money && remaining > money && !isZone &&
            (cheapestOutOfReach == 0 || remaining < cheapestOutOfReach))
            cheapestOutOfReach = remaining;
    }
    // The next zone's pad is worth more than what is left here.
    const auto zoneDueAt = [&](PurchaseAreaBehaviour& pad, int remaining) {
        return LeadsOn(pad.TargetPurchaseObject()) &&
               (cheapestNewObject == 0 || cheapestNewObject * ZONE_WORTH_OBJECTS >= remaining);
    };
    bool savingForZone = false;
    for (PurchaseAreaBehaviour* pad : pads)
        if (pad->TargetPurchaseObject() && !pad->IsBlocked() && !pad->IsOpenedOnRewarded() &&
            pad->RequiredCurrencyType() == Currency::Type::Money && Remaining(*pad) > 0)
            savingForZone = savingForZone || zoneDueAt(*pad, Remaining(*pad));
    for (PurchaseAreaBehaviour* pad : pads) {
        IPurchaseObject* target = pad->TargetPurchaseObject();
        if (!target || pad->IsBlocked() || pad->IsOpenedOnRewarded()) continue;
        if (pad->RequiredCurrencyType() != Currency::Type::Money) continue;
        const int remaining = Remaining(*pad);
        if (remaining <= 0) continue;
        const bool zoneDue = zoneDueAt(*pad, remaining);
        // A station's next level only changes its look: the money goes to what is new first.
        if (pad->IsUpgrade() && (savingForZone || cheapestNewObject > 0)) continue;
        GoalKind kind = GoalKind::None;
        if (remaining <= money)
            kind = pad->IsUpgrade() ? GoalKind::Upgrade : GoalKind::Buy;
        else if (zoneDue && money >= std::min(remaining, ZONE_INSTALMENT))
            kind = GoalKind::SaveForZone;
        if (kind == GoalKind::None) continue;
        goals.push_back(
            {kind, &pad->gameObject(), Approach(pad->transform().position()), Item::Type::None, remaining});
    }

    // Each zone's HR office, once the wallet holds its cheapest level or worker as last seen there,
    // unless the money is going to the next zone.
    // A worker is worth more than a level: hiring comes right after buying what is new, and so does a
    // first look at a newly opened office, to learn what its workers cost.
    if (money > 0 && !savingForZone)
        for (SecretaryBehaviour* desk : engine_.FindObjectsOfType<SecretaryBehaviour>()) {
            if (!desk->IsOpened() || !desk->secretaryInteractionZone) continue;
            const auto seen = offices_.find(&desk->gameObject());
            const bool unseen = seen == offices_.end() || !seen->second.staffSeen;
            const int cheapest = unseen ? 0 : seen->second.cheapest;
            const int hire = unseen ? 0 : seen->second.hire;
            const bool hireDue = unseen || (hire > 0 && money >= hire);
            if (money < cheapest && !hireDue) continue;
            goals.push_back({hireDue ? GoalKind::Hire : GoalKind::Office, &desk->gameObject(),
                             Approach(desk->secretaryInteractionZone->transform().position()),
                             Item::Type::None, money});
        }

    // VIPs at their spot, waiting for the player to take their bill.
    for (VisitorBehaviour* visitor : engine_.FindObjectsOfType<VisitorBehaviour>()) {
        if (!visitor->IsVIP() || visitor->isVipClaimed) continue;
        const auto* machine = visitor->GetVisitorStateMachineController();
        if (!machine || machine->CurrentState() != VisitorState::WaitingToPay) continue;
        goals.push_back({GoalKind::CollectVIP, &visitor->gameObject(),
                         Approach(visitor->transform().position()), Item::Type::None, visitor->VipBill()});
    }

    // Trash: a table's pieces go into the nearest bin, and the hands are free again only after that.
    if (carryingTrash) {
        TrashBinBehaviour* nearest = nullptr;
        for (TrashBinBehaviour* bin : engine_.FindObjectsOfType<TrashBinBehaviour>())
            if (!nearest || FlatDistance(bin->transform().position(), player.transform().position()) <
                                FlatDistance(nearest->transform().position(), player.transform().position()))
                nearest = bin;
        if (nearest)
            goals.push_back({GoalKind::DumpTrash, &nearest->gameObject(),
                             Approach(nearest->transform().position()), Item::Type::None,
                             static_cast<int>(carried.size())});
    } else if (carried.empty()) {
        for (TableBehaviour* table : engine_.FindObjectsOfType<TableBehaviour>()) {
            if (!table->IsPlainTable() || !table->IsOpened() || !table->HasTrash() ||
                !table->storageContainer)
                continue;
            goals.push_back({GoalKind::ClearTable, &table->gameObject(),
                             Approach(table->transform().position()), Item::Type::None,
                             table->storageContainer->childCount()});
        }
    }

    // Piles with money on them.
    for (MoneyStackBehaviour* pile : piles) {
        if (pile->CollectedMoney() <= 0 || pile->ActiveMoneyElementsAmount() <= 0) continue;
        const int amount = pile->CollectedMoney();
        const bool paysForSomething = cheapestOutOfReach > 0 && money + amount >= cheapestOutOfReach;
        goals.push_back(
            {paysForSomething || amount >= RICH_PILE ? GoalKind::CollectToBuy : GoalKind::CollectPile,
             &pile->gameObject(), Approach(pile->transform().position()), Item::Type::None,
             pile->CollectedMoney()});
    }

    const Vector3 from = player.transform().position();
    std::stable_sort(goals.begin(), goals.end(), [&from](const Goal& a, const Goal& b) {
        if (a.kind != b.kind) return static_cast<int>(a.kind) < static_cast<int>(b.kind);
        return FlatDistance(a.point, from) < FlatDistance(b.point, from);
    });
    return goals;
}

void Autopilot::Plan(PlayerBehavior& player, float now) {
    ++stats_.plans;
    const Vector3 position = player.transform().position();
    const std::vector<Goal> goals = Candidates(player);
    DropStrandedStack(player, goals, now);

    const Goal* current = nullptr;
    const Goal* best = nullptr;
    for (const Goal& goal : goals) {
        if (goal.kind == goal_.kind && goal.object == goal_.object && goal.item == goal_.item)
            current = &goal;
        if (!best && !IsSetAside(goal.object, now)) best = &goal;
    }
    if (current && (!best || static_cast<int>(best->kind) >= static_cast<int>(current->kind))) {
        CheckProgress(*current, position, now);
        return;
    }
    if (best) {
        StartGoal(*best, now);
        UpdatePath(position);
        return;
    }
    if (goal_.kind != GoalKind::None) {
        goal_ = {};
        path_.clear();
    }
}

void Autopilot::StartGoal(const Goal& goal, float now) {
    goal_ = goal;
    char line[160];
    std::snprintf(line, sizeof line, "[Autopilot]: %.1f s: %s (%d), wallet %d", now, Describe().c_str(),
                  goal.metric, CurrenciesController::Get(Currency::Type::Money));
    platform::Log::Info(line);
    ++stats_.goalsStarted;
    arrived_ = false;
    // Every visit to an office looks at its workers again: the last visit may have been cut short.
    staffLooked_ = false;
    nudges_ = 0;
    reentries_ = 0;
    lastProgress_ = now;
    bestDistance_ = 1e9f;
    if (pace_ == Pace::Human) {
        ++stats_.hesitations;
        hesitateUntil_ = now + HESITATION_MIN + (HESITATION_MAX - HESITATION_MIN) * PaceDraw();
        wrongTurnUntil_ = -1.0f;
        if (PaceDraw() * static_cast<float>(WRONG_TURN_EVERY) < 1.0f) {
            ++stats_.wrongTurns;
            const float angle = 6.2831853f * PaceDraw();
            wrongTurnDirection_ = Vector3(std::cos(angle), 0.0f, std::sin(angle));
            wrongTurnUntil_ = hesitateUntil_ + WRONG_TURN_TIME;
        }
    }
}

// Returns the length of the way, or -1 with an empty path_ when there is none; Act then walks
// straight at the goal. Only PathInvalid is refused, so a path that ends short of the goal is
// still followed.
float Autopilot::UpdatePath(const Vector3& from) {
    path_.clear();
    const auto status = platform::Navigation::Current().CalculatePath(from, goal_.point, &path_);
    if (status == platform::NavMeshPathStatus::PathInvalid || path_.empty()) {
        path_.clear();
        return -1.0f;
    }
    return platform::NavMesh::PathLength(path_);
}

void Autopilot::CheckProgress(const Goal& fresh, const Vector3& position, float now) {
    const int before = goal_.metric;
    const Vector3 oldPoint = goal_.point;
    goal_ = fresh;
    if (FlatDistance(oldPoint, fresh.point) > ARRIVE_DISTANCE) arrived_ = false;
    if (now < nudgeUntil_) return;
    // A moment's hesitation or a wrong turn is not being stuck.
    if (now < std::max(hesitateUntil_, wrongTurnUntil_)) {
        lastProgress_ = now;
        bestDistance_ = 1e9f;
        return;
    }

    if (!arrived_) {
        float distance = UpdatePath(position);
        // Without a walkable mesh the way is straight.
        if (distance < 0.0f) distance = FlatDistance(position, goal_.point);
        if (distance < bestDistance_ - 0.3f) {
            bestDistance_ = distance;
            lastProgress_ = now;
        } else if (now - lastProgress_ > STUCK_TIME) {
            if (++nudges_ > MAX_NUDGES) {
                SetAside(now, "no way through");
                return;
            }
            ++stats_.nudges;
            // Sideways to the way it was trying to go, alternating sides.
            const Vector3 side{lastDirection_.z * nudgeSign_, 0.0f, -lastDirection_.x * nudgeSign_};
            nudgeSign_ = -nudgeSign_;
            Nudge(side, now);
            lastProgress_ = now;
            bestDistance_ = 1e9f;
        }
        return;
    }

    // Standing on the goal: something must be happening.
    bool progressed = false;
    switch (goal_.kind) {
        case GoalKind::Fetch:
        case GoalKind::FetchUrgent:
            progressed = goal_.metric > before;
            break;
        case GoalKind::ManTill:
            progressed = goal_.metric != before;
            break;
        case GoalKind::CollectPile:
        case GoalKind::CollectToBuy: {
            const auto* pile = goal_.object ? goal_.object->GetComponent<MoneyStackBehaviour>() : nullptr;
            progressed = goal_.metric < before || (pile && pile->MoneyAnimationIsPlaying());
            break;
        }
        default:
            progressed = goal_.metric < before;
            break;
    }
    if (progressed) {
        lastProgress_ = now;
        return;
    }
    const float patience = goal_.kind == GoalKind::ManTill ? TILL_PATIENCE : STAND_PATIENCE;
    if (now - lastProgress_ <= patience) return;
    if (reentries_ < 1) {
        // Stations react to the player stepping in: step out and come back.
        ++reentries_;
        ++stats_.reentries;
        Vector3 away = FlatDirection(goal_.point, position);
        if (away == Vector3(0.0f)) away = -lastDirection_;
        Nudge(away, now);
        arrived_ = false;
        lastProgress_ = now;
        bestDistance_ = 1e9f;
        return;
    }
    SetAside(now, "nothing happens there");
}

// The bar is on the object, not on the kind of goal, so a rack or desk is passed over for every
// purpose until BLOCK_TIME has gone by. The log line comes first because Describe needs goal_
// uncleared.
void Autopilot::SetAside(float now, const char* why) {
    ++stats_.setAside;
    platform::Log::Info("[Autopilot]: leaves " + Describe() + " for now: " + why);
    setAside_[goal_.object] = now + BLOCK_TIME;
    // Expired entries are swept out here, which keeps the map from growing through a long run.
    for (auto it = setAside_.begin(); it != setAside_.end();)
        it = it->second <= now ? setAside_.erase(it) : std::next(it);
    goal_ = {};
    path_.clear();
    arrived_ = false;
    nextPlan_ = now;  // pick the next goal at once
}

// Only notes the direction and the end time. Act follows it ahead of the goal until then.
void Autopilot::Nudge(const Vector3& direction, float now) {
    nudgeDirection_ = direction;
    nudgeUntil_ = now + NUDGE_TIME;
}

void Autopilot::DropStrandedStack(const PlayerBehavior& player, const std::vector<Goal>& goals, float now) {
    const std::vector<CarriedItem> carried = player.CarriedItems();
    const bool deliverable =
        std::any_of(goals.begin(), goals.end(), [](const Goal& g) { return g.kind == GoalKind::Deliver; });
    bool otherToyWanted = false;
    if (!carried.empty() && !player.IsCarryingTrash() && !deliverable)
        for (StoreStallBehaviour* rack : engine_.FindObjectsOfType<StoreStallBehaviour>()) {
            const Item::Type asked = rack->currentRequiredOrder;
            if (rack->IsRackOpened() && asked != Item::Type::None && !rack->HasRequiredOrder(asked) &&
                CountOf(carried, asked) == 0)
                otherToyWanted = true;
        }
    if (!otherToyWanted) {
        strandedSince_ = -1.0f;
        return;
    }
    if (strandedSince_ < 0.0f) strandedSince_ = now;
    if (now - strandedSince_ < DROP_PATIENCE) return;
    for (platform::Button* button : engine_.FindObjectsOfType<platform::Button>()) {
        if (button->gameObject().name() != "DropButton" || !button->gameObject().activeInHierarchy())
            continue;
        platform::Log::Info("[Autopilot]: drops a stack no rack takes");
        ++stats_.drops;
        button->Press();
        break;
    }
    strandedSince_ = -1.0f;
}

// Whether another open office has levels whose prices have not been read. Having seen only its
// staff tab is not enough.
bool Autopilot::OtherOfficeUnseen(const GameObject* desk) const {
    for (const SecretaryBehaviour* other : engine_.FindObjectsOfType<SecretaryBehaviour>()) {
        if (&other->gameObject() == desk || !other->IsOpened() || !other->secretaryInteractionZone) continue;
        const auto seen = offices_.find(&other->gameObject());
        if (seen == offices_.end() || !seen->second.levelsSeen) return true;
    }
    return false;
}

bool Autopilot::CheaperElsewhere(const GameObject* desk, const std::string& type, int level,
                                 int price) const {
    for (const SecretaryBehaviour* other : engine_.FindObjectsOfType<SecretaryBehaviour>()) {
        if (&other->gameObject() == desk || !other->IsOpened() || !other->secretaryInteractionZone) continue;
        const auto seen = offices_.find(&other->gameObject());
        if (seen == offices_.end()) continue;
        const auto shown = seen->second.levels.find(type);
        if (shown != seen->second.levels.end() && shown->second.first == level &&
            shown->second.second < price)
            return true;
    }
    return false;
}

// Called in every frame spent standing at the desk, but makes at most one purchase per call and
// then waits 0.3 s through nextOfficePress_. Staff comes first, then the prices of all levels are
// read, then one level is bought. When nothing can be bought, the office is set aside.
void Autopilot::BuyOfficeUpgrades(float now) {
    if (now < nextOfficePress_) return;
    OfficePanel* panel = nullptr;
    for (OfficePanel* candidate : engine_.FindObjectsOfType<OfficePanel>())
        if (candidate->IsOpened()) panel = candidate;
    if (!panel || !goal_.object) {  // still opening, or the spot has not been met yet
        staffLooked_ = false;
        return;
    }
    // The first visit creates the entry, which Candidates looks up later under the same desk
    // object.
    OfficeSeen& seen = offices_[goal_.object];
    // True means that the staff look has pressed something or changed the tab, so the level
    // buttons are left for a later call.
    if (LookAtStaff(*panel, seen, now)) return;
    auto textAt = [panel](const std::string& path) -> const platform::Text* {
        platform::Transform* node = panel->transform().Find(path);
        return node ? node->gameObject().GetComponent<platform::Text>() : nullptr;
    };
    // Carrying more is the first bottleneck, then what each sale pays, then running.
    static const char* const ORDER[] = {"PlayerStrength", "ProfitUp", "PlayerMovementSpeed"};
    // Every price first, then the purchase: the comparison with the other desks needs this one's too.
    platform::Button* buttons[std::size(ORDER)] = {};
    for (std::size_t i = 0; i < std::size(ORDER); ++i) {
        const char* type = ORDER[i];
        const std::string box = std::string(OfficePanel::MANAGER) + "/" + type + "/";
        platform::Transform* node = panel->transform().Find(box + OfficePanel::BUY_BUTTON);
        if (!node || !node->gameObject().activeInHierarchy()) {  // at its last level
            // A price left over from before the last level would mislead the comparison with other
            // desks.
            seen.levels.erase(type);
            continue;
        }
        buttons[i] = node->gameObject().GetComponent<platform::Button>();
        const platform::Text* price = textAt(box + OfficePanel::BUY_BUTTON + "/" + OfficePanel::PRICE);
        const platform::Text* level = textAt(box + OfficePanel::LEVEL);
        // A missing text is stored as 0. An amount of 0 counts as unknown and is kept out of the
        // price comparison and of cheapest.
        seen.levels[type] = {level ? ShownAmount(level->text) : 0, price ? ShownAmount(price->text) : 0};
    }
    seen.levelsSeen = true;
    // Levels wait while another open office's prices are unknown; they still bring the autopilot back.
    const bool compareFirst = OtherOfficeUnseen(goal_.object);
    int cheapest = 0;
    for (std::size_t i = 0; i < std::size(ORDER); ++i) {
        const char* type = ORDER[i];
        platform::Button* button = buttons[i];
        const auto shown = seen.levels.find(type);
        if (!button || shown == seen.levels.end()) continue;
        const auto [shownLevel, amount] = shown->second;
        // The player's levels are the same at every desk; a later zone's desk charges that zone's prices.
        if (amount > 0 && CheaperElsewhere(goal_.object, type, shownLevel, amount)) continue;
        // While another office is still to be read, the level is not bought, but its price goes
        // into cheapest below, so the wallet can bring the player back for it.
        if (button->interactable && !compareFirst) {
            platform::Log::Info(std::string("[Autopilot]: buys a level of ") + type + OfficeZoneName(*panel));
            ++stats_.officeLevels;
            button->Press();
            nextOfficePress_ = now + 0.3f;  // let the panel redraw its prices
            return;
        }
        if (amount > 0 && (cheapest == 0 || amount < cheapest)) cheapest = amount;
    }
    // Nothing affordable: come back once the wallet holds the cheapest level or worker.
    if (seen.hire > 0 && (cheapest == 0 || seen.hire < cheapest)) cheapest = seen.hire;
    // With nothing left to buy, the price becomes 1 << 30, about 1.07 billion, as a sum out of
    // reach. A 0 would count as affordable and send the player back again and again.
    seen.cheapest = cheapest > 0 ? cheapest : 1 << 30;
    staffLooked_ = false;
    // Ends the visit even when it went well. It clears goal_, so it must come after everything
    // that reads the goal.
    SetAside(now, "nothing more to buy there for now");
}

// Works across several calls: open the hire tab, hire while the money lasts, note the next
// worker's price, return to the upgrades tab. True tells the caller to stop for this frame, false
// that it may go on to the levels.
bool Autopilot::LookAtStaff(OfficePanel& panel, OfficeSeen& seen, float now) {
    // A hidden button comes back as null, just like a missing one, so a hire button that is not on
    // screen reads as nobody to hire.
    auto buttonAt = [&panel](const std::string& path) -> platform::Button* {
        platform::Transform* node = panel.transform().Find(path);
        auto* button = node ? node->gameObject().GetComponent<platform::Button>() : nullptr;
        return button && button->gameObject().activeInHierarchy() ? button : nullptr;
    };
    const std::string tabs = std::string(OfficePanel::TABS) + "/";
    platform::Button* hireTab = buttonAt(tabs + OfficePanel::HIRE_TAB);
    const std::string hirePath = std::string(OfficePanel::STAFF) + "/" + OfficePanel::HIRE_BOX + "/";
    platform::Button* hire = buttonAt(hirePath + OfficePanel::BUY_BUTTON);
    const bool staffShown = panel.staffUpgrade && panel.staffUpgrade->activeInHierarchy();
    if (!staffShown) {
        // Without a hire tab there is no staff to look at. With staffLooked_ set, this visit has
        // already been there, and going again would flip between the tabs forever.
        if (!hireTab || staffLooked_) {
            if (!hireTab) {  // this desk's zone has nobody to hire
                seen.hire = 0;
                seen.staffSeen = true;
            }
            return false;
        }
        // Workers first: each keeps racks stocked while the autopilot does the rest.
        staffLooked_ = true;
        hireTab->Press();
        nextOfficePress_ = now + 0.3f;
        return true;
    }
    const std::string where = OfficeZoneName(panel);
    // The staff tab stays open after a hire, so the next call can hire again. One visit takes on
    // workers 0.3 s apart until the button stops being interactable.
    if (hire && hire->interactable) {
        platform::Log::Info("[Autopilot]: hires a worker" + where);
        ++stats_.workersHired;
        hire->Press();
        nextOfficePress_ = now + 0.3f;
        return true;
    }
    // Cleared first, so a missing button or price leaves 0, which Candidates does not take for a
    // hire it could pay.
    seen.hire = 0;
    if (hire)
        if (platform::Transform* priceNode = hire->transform().Find(OfficePanel::PRICE))
            if (const auto* price = priceNode->gameObject().GetComponent<platform::Text>())
                seen.hire = ShownAmount(price->text);
    // Nothing to hire for now: on to the upgrades.
    staffLooked_ = true;
    seen.staffSeen = true;
    platform::Log::Info("[Autopilot]: the next worker" + where + " costs " + std::to_string(seen.hire));
    // The level buttons are read only while active in the hierarchy; if their tab stayed closed,
    // each level would look as if it had reached its end.
    if (platform::Button* upgradesTab = buttonAt(tabs + OfficePanel::UPGRADES_TAB)) upgradesTab->Press();
    nextOfficePress_ = now + 0.3f;
    return true;
}

// Runs in each frame spent at the VIP and does nothing until the panel is shown. The panel must
// belong to the goal's own visitor, so the bill of another VIP is not taken by mistake.
void Autopilot::ClaimVIPBill() {
    for (ClaimVIPBehaviour* panel : engine_.FindObjectsOfType<ClaimVIPBehaviour>()) {
        if (!panel->IsShown() || !panel->visitor || &panel->visitor->gameObject() != goal_.object) continue;
        for (platform::Button* button : panel->gameObject().GetComponentsInChildren<platform::Button>())
            if (button->gameObject().name() == "CollectButton" && button->gameObject().activeInHierarchy()) {
                button->Press();
                return;
            }
    }
}

void Autopilot::Act(PlayerBehavior& player, float now) {
    const Vector3 position = player.transform().position();
    if (now < nudgeUntil_) {
        stick_.Steer(position, nudgeDirection_);
        return;
    }
    if (goal_.kind == GoalKind::None || now < hesitateUntil_) {
        stick_.Release();
        return;
    }
    if (now < wrongTurnUntil_) {
        stick_.Steer(position, wrongTurnDirection_);
        return;
    }
    const float distance = FlatDistance(position, goal_.point);
    if (arrived_ && distance > 2.0f * ARRIVE_DISTANCE) arrived_ = false;  // pushed off
    if (!arrived_ && distance <= ARRIVE_DISTANCE) {
        arrived_ = true;
        ++stats_.arrivals;
        lastProgress_ = now;
    }
    if (arrived_) {
        stick_.Release();
        if (goal_.kind == GoalKind::CollectVIP) ClaimVIPBill();
        if (goal_.kind == GoalKind::Office || goal_.kind == GoalKind::Hire) BuyOfficeUpgrades(now);
        return;
    }
    // The first corner not yet reached; the goal itself when the path ran out.
    Vector3 next = goal_.point;
    while (!path_.empty() && FlatDistance(path_.front(), position) <= CORNER_DISTANCE)
        path_.erase(path_.begin());
    if (!path_.empty()) next = path_.front();
    const Vector3 direction = FlatDirection(position, next);
    if (direction == Vector3(0.0f)) {
        stick_.Release();
        return;
    }
    lastDirection_ = direction;
    stick_.Steer(position, direction);
}
