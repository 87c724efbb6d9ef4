#include "platform/physics/physics.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/time.h"
#include "platform/transform.h"

namespace platform {

namespace {

bool ById(const Component* a, const Component* b) {
    return a->instanceId() < b->instanceId();
}

const char* HookName(int phase) {
    static const char* const NAMES[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};
    return NAMES[phase];
}

bool InMask(const GameObject& object, int layerMask) {
    const int layer = object.layer();
    return layer < 0 || layer > 31 || (static_cast<unsigned>(layerMask) >> layer) & 1u;
}

bool SameShape(const WorldShape& a, const WorldShape& b) {
    return a.kind == b.kind && a.center == b.center && a.axes == b.axes && a.halfExtents == b.halfExtents &&
           a.radius == b.radius && a.segmentA == b.segmentA && a.segmentB == b.segmentB;
}

bool Queryable(const Collider& c, bool triggersToo, int layerMask) {
    return !c.destroyed() && !c.gameObject().destroyed() && (triggersToo || !c.isTrigger) &&
           InMask(c.gameObject(), layerMask);
}

}  // namespace

Physics::Physics(Engine& engine) : engine_(engine) {}

Physics::~Physics() {
    for (Collider* c : colliders_) c->physics_ = nullptr;
    for (Rigidbody* b : bodies_) b->physics_ = nullptr;
}

Physics* Physics::Running() {
    return Engine::HasCurrent() ? Engine::Current().FindModule<Physics>() : nullptr;
}

void Physics::OnShutdown() {
    shuttingDown_ = true;
}

std::size_t Physics::contactCount() const {
    return static_cast<std::size_t>(
        std::count_if(contacts_.begin(), contacts_.end(), [](const Contact& c) { return c.alive; }));
}

// ---------------------------------------------------------------------------------------------
// Membership

void Physics::Register(Collider& collider) {
    if (collider.physics_ == this) return;
    collider.physics_ = this;
    const auto at = std::upper_bound(colliders_.begin(), colliders_.end(), &collider, ById);
    shapes_.insert(shapes_.begin() + (at - colliders_.begin()), WorldShape{});
    colliders_.insert(at, &collider);
    sweep_.push_back(&collider);
}

void Physics::Unregister(Collider& collider, bool deliver) {
    if (collider.physics_ != this) return;
    collider.physics_ = nullptr;
    if (auto it = std::lower_bound(colliders_.begin(), colliders_.end(), &collider, ById);
        it != colliders_.end() && *it == &collider) {
        shapes_.erase(shapes_.begin() + (it - colliders_.begin()));
        colliders_.erase(it);
    }
    std::erase(sweep_, &collider);
    // Its pairs of the last step go with it (it is not taken for here again at the next step), and it must
    // not count as unchanged when it comes back.
    collider.proxyStep_ = 0;
    collider.seenValid_ = false;
    // Contacts only change flags here, never size: a step may be walking these lists right now.
    const bool tell = deliver && !shuttingDown_;
    for (std::vector<Contact>* list : {&contacts_, &ending_}) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            Contact& contact = (*list)[i];
            if (!contact.alive || (contact.a != &collider && contact.b != &collider)) continue;
            if (tell) {
                EndContact(contact, contact.a == &collider ? 0 : 1);
            } else {
                contact.alive = false;
                contact.entered[0] = contact.entered[1] = false;
            }
        }
    }
}

void Physics::Register(Rigidbody& body) {
    if (body.physics_ == this) return;
    body.physics_ = this;
    ++bodiesVersion_;
    bodies_.insert(std::upper_bound(bodies_.begin(), bodies_.end(), &body, ById), &body);
    const std::pair<const GameObject*, Rigidbody*> entry{&body.gameObject(), &body};
    bodyObjects_.insert(std::upper_bound(bodyObjects_.begin(), bodyObjects_.end(), entry,
                                         [](const auto& x, const auto& y) {
                                             return x.first != y.first
                                                        ? std::less<>()(x.first, y.first)
                                                        : x.second->instanceId() < y.second->instanceId();
                                         }),
                        entry);
}

void Physics::Unregister(Rigidbody& body) {
    if (body.physics_ != this) return;
    body.physics_ = nullptr;
    ++bodiesVersion_;
    std::erase(bodies_, &body);
    std::erase_if(bodyObjects_, [&body](const auto& entry) { return entry.second == &body; });
}

Rigidbody* Physics::BodyOf(const Collider& collider) const {
    if (bodyObjects_.empty()) return nullptr;
    for (const Transform* t = &collider.transform(); t; t = t->parent()) {
        const GameObject* object = &t->gameObject();
        auto it = std::lower_bound(
            bodyObjects_.begin(), bodyObjects_.end(), object,
            [](const auto& entry, const GameObject* o) { return std::less<>()(entry.first, o); });
        if (it != bodyObjects_.end() && it->first == object) return it->second;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// The step

void Physics::OnPhysicsStep() {
    ++step_;
    const float dt = Time::fixedDeltaTime();
    for (std::size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->Simulate(dt, gravity, floorHeight);
    BuildProxies();
    FindOverlaps();
    UpdateContacts();
    DeliverContacts();
}

void Physics::BuildProxies() {
    proxies_.clear();
    proxies_.reserve(colliders_.size());
    Vector3 sum(0.0f), sumSq(0.0f);
    stepBodiesVersion_ = bodiesVersion_;
    stepStayVersion_ = engine_.triggerStayVersion();
    // The colliders and their objects lie all over the heap and the navigation step has long pushed them out
    // of the cache by now: ask for them a few colliders ahead, the collider first and its object and
    // transform once the collider has had time to arrive.
    constexpr std::size_t AHEAD = 16;
    const std::size_t count = colliders_.size();
    for (std::size_t i = 0; i < count && i < AHEAD / 2; ++i) Prefetch(*colliders_[i]);
    const std::size_t lastCount = carriedIndex_.size();
    carriedIndex_.assign(lastCount, NOT_CARRIED);
    for (std::size_t i = 0; i < count; ++i) {
        if (i + AHEAD < count) __builtin_prefetch(colliders_[i + AHEAD]);
        if (i + AHEAD / 2 < count) Prefetch(*colliders_[i + AHEAD / 2]);
        Collider* c = colliders_[i];
        // An object waiting for release at the end of the frame is already gone for its contacts.
        if (c->destroyed() || c->gameObject().destroyed()) continue;
        const bool wasHere = c->proxyStep_ + 1 == step_;
        const bool unchanged = RefreshSeen(*c, shapes_[i]);
        if (wasHere && unchanged && c->proxy_ < lastCount)
            carriedIndex_[c->proxy_] = static_cast<std::uint32_t>(proxies_.size());
        c->proxy_ = proxies_.size();
        c->proxyStep_ = step_;
        proxies_.push_back({c, c->seenBody_, &c->gameObject(), &shapes_[i], c->instanceId(), 0.0f, 0.0f,
                            c->isTrigger, wasHere && unchanged, c->seenStay_});
        const Vector3 mid = shapes_[i].bounds.center();
        sum += mid;
        sumSq += mid * mid;
    }
    // Sweep along the axis the colliders spread most on, so a long row of stations stays cheap.
    if (!proxies_.empty()) {
        const float n = static_cast<float>(proxies_.size());
        const Vector3 variance = sumSq / n - (sum / n) * (sum / n);
        int axis = 0;
        if (variance.y > variance[axis]) axis = 1;
        if (variance.z > variance[axis]) axis = 2;
        const bool changed = axis != sweepAxis_;
        sweepAxis_ = axis;
        const int c0 = axis == 0 ? 1 : 0, c1 = axis == 2 ? 1 : 2;
        bandAxis_ = variance[c1] > variance[c0] ? c1 : c0;
        for (Proxy& p : proxies_) {
            p.low = p.shape->bounds.min[axis];
            p.high = p.shape->bounds.max[axis];
        }
        order_.clear();
        for (Collider* c : sweep_)
            if (c->proxyStep_ == step_) order_.push_back(static_cast<std::uint32_t>(c->proxy_));
        // Proxy indices follow creation order, so they break ties and keep the sort deterministic.
        auto before = [this](std::uint32_t x, std::uint32_t y) {
            return proxies_[x].low != proxies_[y].low ? proxies_[x].low < proxies_[y].low : x < y;
        };
        if (changed) {
            std::sort(order_.begin(), order_.end(), before);
        } else {
            for (std::size_t i = 1; i < order_.size(); ++i) {
                const std::uint32_t item = order_[i];
                std::size_t j = i;
                for (; j > 0 && before(item, order_[j - 1]); --j) order_[j] = order_[j - 1];
                order_[j] = item;
            }
        }
        // Colliders left out this step (being destroyed) keep a place at the end until they leave.
        std::erase_if(sweep_, [this](Collider* c) { return c->proxyStep_ == step_; });
        // Both lists keep their buffers from step to step.
        waiting_.swap(sweep_);
        sweep_.clear();
        for (std::uint32_t i : order_) sweep_.push_back(proxies_[i].collider);
        sweep_.insert(sweep_.end(), waiting_.begin(), waiting_.end());
        waiting_.clear();
    } else {
        order_.clear();
    }
}

void Physics::Prefetch(const Collider& c) {
    // The collider's own fields and those of its shape (what RefreshSeen compares) span three lines.
    const char* collider = reinterpret_cast<const char*>(&c);
    __builtin_prefetch(collider + 64);
    __builtin_prefetch(collider + 128);
    // The object's flags sit just before its transform, whose pose version and dirty flag come last.
    const Transform& t = c.gameObject().transform();
    const char* transform = reinterpret_cast<const char*>(&t);
    __builtin_prefetch(transform);
    __builtin_prefetch(transform + sizeof(Transform) - 1);
}

bool Physics::RefreshSeen(Collider& c, WorldShape& seenShape) {
    bool unchanged = c.seenValid_ && c.seenBodyValid_ && c.seenTrigger_ == c.isTrigger;
    c.seenTrigger_ = c.isTrigger;
    // The body hangs on the set of bodies and on the chain of parents, nothing else.
    const std::uint64_t hierarchy = engine_.hierarchyVersion();
    bool bodyLooked = false;
    if (!c.seenBodyValid_ || c.seenBodiesVersion_ != bodiesVersion_ || c.seenHierarchyVersion_ != hierarchy) {
        Rigidbody* body = BodyOf(c);
        if (body != c.seenBody_) unchanged = false;
        c.seenBody_ = body;
        c.seenBodiesVersion_ = bodiesVersion_;
        c.seenHierarchyVersion_ = hierarchy;
        c.seenBodyValid_ = true;
        bodyLooked = true;
    }
    // Who hears stays hangs on the body and on stay hooks joining or leaving anywhere.
    const std::uint64_t stayVersion = engine_.triggerStayVersion();
    if (bodyLooked || c.seenStayVersion_ != stayVersion) {
        c.seenStay_ = c.gameObject().hasTriggerStayHook() ||
                      (c.seenBody_ && c.seenBody_->gameObject().hasTriggerStayHook());
        c.seenStayVersion_ = stayVersion;
    }
    // The volume hangs on the world pose, the centre and the collider's own sizes.
    const Transform& t = c.transform();
    t.localToWorldMatrix();
    const std::array<float, 4> params = c.ShapeParams();
    if (c.seenValid_ && t.worldVersion() == c.seenPoseVersion_ && c.center == c.seenCenter_ &&
        params == c.seenParams_)
        return unchanged;
    const WorldShape shape = c.WorldVolume();
    // Set again to the same values (a standing agent written back to where it is) is no change.
    if (!c.seenValid_ || !SameShape(shape, seenShape)) unchanged = false;
    seenShape = shape;
    c.seenPoseVersion_ = t.worldVersion();
    c.seenCenter_ = c.center;
    c.seenParams_ = params;
    c.seenValid_ = true;
    return unchanged;
}

void Physics::FindOverlaps() {
    // The last step's pairs are what overlaps_ still holds.
    seenPairs_.swap(overlaps_);
    overlaps_.clear();
    const int axis = sweepAxis_;
    const int c0 = axis == 0 ? 1 : 0, c1 = axis == 2 ? 1 : 2;
    const std::size_t n = order_.size();
    items_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Proxy& p = proxies_[order_[i]];
        const Aabb& b = p.shape->bounds;
        items_[i] = {
            p.low, p.high, {b.min[c0], b.min[c1]}, {b.max[c0], b.max[c1]}, order_[i], p.trigger, p.stable,
            0,     0};
    }
    // The level is flat: a sweep along one axis meets every item whose span along it overlaps, however far
    // apart the two are on the other. So the items are also split into bands across the sweep, along the
    // cross axis they spread most on, and each band is swept on its own (its items in sweep order). A pair
    // is reported only in the band that holds the start of the stretch the two share across, so once.
    const int cross = bandAxis_ == c0 ? 0 : 1;
    float crossMin = std::numeric_limits<float>::max(), crossMax = std::numeric_limits<float>::lowest();
    for (const SweepItem& item : items_) {
        crossMin = std::min(crossMin, item.crossLow[cross]);
        crossMax = std::max(crossMax, item.crossHigh[cross]);
    }
    int bands = static_cast<int>(std::clamp<std::size_t>(n / BAND_ITEMS, 1, MAX_BANDS));
    if (!(crossMax > crossMin) || !std::isfinite(crossMax - crossMin)) bands = 1;
    const float perUnit = bands > 1 ? static_cast<float>(bands) / (crossMax - crossMin) : 0.0f;
    // Monotone in `v`, so an item's bands are the run from its low side's band to its high side's.
    auto bandOf = [crossMin, perUnit, bands](float v) {
        const float f = (v - crossMin) * perUnit;
        if (!(f > 0.0f)) return 0;
        return f >= static_cast<float>(bands) ? bands - 1 : static_cast<int>(f);
    };
    bandStart_.assign(static_cast<std::size_t>(bands) + 1, 0);
    for (SweepItem& item : items_) {
        item.firstBand = static_cast<std::uint8_t>(bandOf(item.crossLow[cross]));
        item.lastBand = static_cast<std::uint8_t>(bandOf(item.crossHigh[cross]));
        for (int b = item.firstBand; b <= item.lastBand; ++b) ++bandStart_[static_cast<std::size_t>(b) + 1];
    }
    for (int b = 0; b < bands; ++b) bandStart_[b + 1] += bandStart_[b];
    bandItems_.resize(bandStart_[bands]);
    bandFill_.assign(bandStart_.begin(), bandStart_.end() - 1);
    for (std::size_t i = 0; i < n; ++i)
        for (int b = items_[i].firstBand; b <= items_[i].lastBand; ++b)
            bandItems_[bandFill_[b]++] = static_cast<std::uint32_t>(i);
    // Per band position, the next position (same band) of each kind a sweep looks for; the band's end
    // stands for none.
    hops_.resize(bandItems_.size());
    for (int b = 0; b < bands; ++b) {
        const auto first = bandStart_[b], end = bandStart_[b + 1];
        std::uint32_t trigger = end, changed = end, changedTrigger = end;
        for (std::uint32_t k = end; k-- > first;) {
            hops_[k] = {trigger, changed, changedTrigger};
            const SweepItem& item = items_[bandItems_[k]];
            if (item.trigger) trigger = k;
            if (!item.stable) changed = k;
            if (item.trigger && !item.stable) changedTrigger = k;
        }
    }
    int band = 0;
    auto test = [this, &band, &bandOf, cross](const SweepItem& a, const SweepItem& b) {
        if (a.crossLow.x > b.crossHigh.x || b.crossLow.x > a.crossHigh.x || a.crossLow.y > b.crossHigh.y ||
            b.crossLow.y > a.crossHigh.y)
            return;
        if (bandOf(std::max(a.crossLow[cross], b.crossLow[cross])) != band) return;
        const Proxy& pa = proxies_[a.proxy];
        const Proxy& pb = proxies_[b.proxy];
        if (pa.object == pb.object || (pa.body && pa.body == pb.body)) return;
        if (!WorldShape::Overlaps(*pa.shape, *pb.shape)) return;
        const std::uint64_t lo = std::min(a.proxy, b.proxy), hi = std::max(a.proxy, b.proxy);
        overlaps_.push_back(lo << 32 | hi);
    };
    // Each item looks forward along its band only at the partners it could newly pair with: two solids
    // never pair, and two unchanged volumes are taken from the last step below, so an unchanged item hops
    // from changed item to changed item and a solid from trigger to trigger.
    for (band = 0; band < bands; ++band) {
        const std::uint32_t end = bandStart_[band + 1];
        for (std::uint32_t k = bandStart_[band]; k < end; ++k) {
            const SweepItem& a = items_[bandItems_[k]];
            const Hops& next = hops_[k];
            const float high = a.high;
            auto sweep = [&](std::uint32_t from, std::uint32_t Hops::*kind) {
                for (std::uint32_t q = from; q < end; q = hops_[q].*kind) {
                    const SweepItem& b = items_[bandItems_[q]];
                    if (b.low > high) break;
                    test(a, b);
                }
            };
            if (a.stable) {
                sweep(a.trigger ? next.changed : next.changedTrigger,
                      a.trigger ? &Hops::changed : &Hops::changedTrigger);
            } else if (a.trigger) {
                for (std::uint32_t q = k + 1; q < end; ++q) {
                    const SweepItem& b = items_[bandItems_[q]];
                    if (b.low > high) break;
                    test(a, b);
                }
            } else {
                sweep(next.trigger, &Hops::trigger);
            }
        }
    }
    std::sort(overlaps_.begin(), overlaps_.end());
    // Two volumes that have not changed since the last step overlap exactly as they did then (that step
    // tested every pair whose boxes met, as this one would), and the pairs that did not are not looked at.
    // The last step's pairs are in creation order, and so are this step's proxy indices, so the carried
    // pairs come out sorted and merge with the swept ones (no pair is in both: a swept pair has a changed
    // side).
    carried_.clear();
    for (const std::uint64_t pair : seenPairs_) {
        const std::uint32_t older = carriedIndex_[pair >> 32], newer = carriedIndex_[pair & 0xFFFFFFFFu];
        if (older == NOT_CARRIED || newer == NOT_CARRIED) continue;
        carried_.push_back(static_cast<std::uint64_t>(older) << 32 | newer);
    }
    // Into a kept buffer: an in-place merge would take a temporary one from the heap at every step.
    merged_.resize(overlaps_.size() + carried_.size());
    std::merge(overlaps_.begin(), overlaps_.end(), carried_.begin(), carried_.end(), merged_.begin());
    overlaps_.swap(merged_);
    carriedIndex_.resize(proxies_.size());
}

void Physics::UpdateContacts() {
    ending_.clear();
    pending_.clear();
    // Most steps find the pairs the last one had, in the same order: as far as they do, the contacts are
    // brought up to date where they lie, and only the rest of the list is merged anew.
    const std::size_t same = RefreshSamePairs();
    if (same == contacts_.size() && same == overlaps_.size()) return;
    nextContacts_.assign(contacts_.begin(), contacts_.begin() + static_cast<std::ptrdiff_t>(same));
    std::size_t i = same, j = same;
    while (i < contacts_.size() || j < overlaps_.size()) {
        if (i < contacts_.size() && !contacts_[i].alive) {
            ++i;
            continue;
        }
        const Contact* old = i < contacts_.size() ? &contacts_[i] : nullptr;
        const Proxy* pa = j < overlaps_.size() ? &proxies_[overlaps_[j] >> 32] : nullptr;
        const Proxy* pb = j < overlaps_.size() ? &proxies_[overlaps_[j] & 0xFFFFFFFFu] : nullptr;
        if (old && pa) {
            const std::uint64_t ia = pa->id, ib = pb->id;
            if (old->idA == ia && old->idB == ib) {
                nextContacts_.push_back(*old);
                if (Refresh(nextContacts_.back(), *pa, *pb)) pending_.push_back(nextContacts_.size() - 1);
                ++i;
                ++j;
                continue;
            }
            if (old->idA < ia || (old->idA == ia && old->idB < ib))
                pa = nullptr;
            else
                old = nullptr;
        }
        if (old) {
            ending_.push_back(*old);
            ++i;
        } else {
            nextContacts_.push_back({pa->collider,
                                     pb->collider,
                                     pa->id,
                                     pb->id,
                                     {pa->body, pb->body},
                                     {false, false},
                                     true,
                                     {false, false},
                                     {pa->stay, pb->stay}});
            pending_.push_back(nextContacts_.size() - 1);
            ++j;
        }
    }
    contacts_.swap(nextContacts_);
}

std::size_t Physics::RefreshSamePairs() {
    const std::size_t count = std::min(contacts_.size(), overlaps_.size());
    for (std::size_t k = 0; k < count; ++k) {
        Contact& contact = contacts_[k];
        const Proxy& pa = proxies_[overlaps_[k] >> 32];
        const Proxy& pb = proxies_[overlaps_[k] & 0xFFFFFFFFu];
        if (!contact.alive || contact.idA != pa.id || contact.idB != pb.id) return k;
        if (Refresh(contact, pa, pb)) pending_.push_back(k);
    }
    return count;
}

bool Physics::Refresh(Contact& contact, const Proxy& a, const Proxy& b) {
    contact.bodies[0] = a.body;
    contact.bodies[1] = b.body;
    contact.stay[0] = a.stay;
    contact.stay[1] = b.stay;
    return !contact.entered[0] || !contact.entered[1] || contact.stay[0] || contact.stay[1];
}

void Physics::DeliverContacts() {
    // Exits first, so something that moves from one volume into the next hears them in that order.
    // Callbacks may end contacts (Unregister flips their flags) but never resize these lists.
    for (std::size_t i = 0; i < ending_.size(); ++i)
        if (ending_[i].alive) EndContact(ending_[i], -1);
    ending_.clear();
    std::size_t next = 0;
    for (std::size_t i = 0; i < contacts_.size(); ++i) {
        // While no body and no stay hook has come or gone since the step began, a contact both of whose
        // sides heard their enter and want no stays has nothing coming (see below): only the listed ones
        // are visited.
        if (StepViewHolds()) {
            while (next < pending_.size() && pending_[next] < i) ++next;
            if (next == pending_.size()) break;
            i = pending_[next];
        }
        for (int side = 0; side < 2; ++side) {
            Contact& contact = contacts_[i];
            if (!contact.alive) break;
            // A side that heard its enter and wants no stays has nothing coming, and while no body and no
            // stay hook has come or gone since the proxies were taken, the step's own answer to "wants
            // stays" still holds, so neither collider needs to be looked at.
            if (contact.entered[side] && !contact.stay[side] && StepViewHolds()) continue;
            Collider& self = side == 0 ? *contact.a : *contact.b;
            Collider& other = side == 0 ? *contact.b : *contact.a;
            // A side that could not hear its enter (its object was being destroyed, say) hears it later.
            if (!Deliverable(self) || !Deliverable(other)) continue;
            // The body found at the start of the step holds unless a callback has since taken it away.
            Rigidbody* body = contact.bodies[side];
            if (body && body->physics_ != this) body = BodyOf(self);
            if (!contact.entered[side]) {
                contact.entered[side] = contact.entering[side] = true;
                Deliver(self, other, Phase::ENTER, &contact, side, body);
                contact.entering[side] = false;
            } else if (self.gameObject().hasTriggerStayHook() ||
                       (body && body->gameObject().hasTriggerStayHook())) {
                // Most trigger users want only enter and exit: a stay nobody overrides is not walked.
                Deliver(self, other, Phase::STAY, &contact, side, body);
            }
        }
    }
    std::erase_if(contacts_, [](const Contact& c) { return !c.alive; });
}

void Physics::EndContact(Contact& contact, int leaving) {
    contact.alive = false;
    const int first = leaving == 0 ? 1 : 0;
    for (int side : {first, 1 - first}) {
        // An enter still being delivered to this side closes itself once the current call returns.
        if (!contact.entered[side] || contact.entering[side]) continue;
        contact.entered[side] = false;
        Collider& self = side == 0 ? *contact.a : *contact.b;
        Collider& other = side == 0 ? *contact.b : *contact.a;
        Deliver(self, other, Phase::EXIT, nullptr, side, BodyOf(self));
    }
}

bool Physics::Deliverable(const Collider& collider) {
    return collider.registered() && collider.isActiveAndEnabled() && !collider.destroyed() &&
           !collider.gameObject().destroyed();
}

void Physics::Deliver(Collider& self, Collider& other, Phase phase, Contact* contact, int side,
                      Rigidbody* body) {
    GameObject* targets[2] = {&self.gameObject(), nullptr};
    if (body && &body->gameObject() != targets[0]) targets[1] = &body->gameObject();
    auto call = [](Component& c, Phase what, Collider& about) {
        try {
            switch (what) {
                case Phase::ENTER:
                    c.OnTriggerEnter(about);
                    break;
                case Phase::STAY:
                    c.OnTriggerStay(about);
                    break;
                case Phase::EXIT:
                    c.OnTriggerExit(about);
                    break;
            }
        } catch (const std::exception& e) {
            Log::Error(std::string("[Physics]: ") + HookName(static_cast<int>(what)) + " of " + c.name() +
                       " threw: " + e.what());
        } catch (...) {
            Log::Error(std::string("[Physics]: ") + HookName(static_cast<int>(what)) + " of " + c.name() +
                       " threw an unknown exception");
        }
    };
    auto live = [](const GameObject& object, const Component& c) {
        return !object.destroyed() && object.activeInHierarchy() && (c.hooks() & Component::HOOK_TRIGGER) &&
               c.isActiveAndEnabled() && !c.destroyed();
    };
    std::vector<std::pair<GameObject*, Component*>> heard;
    for (GameObject* object : targets) {
        if (!object) continue;
        const auto& components = object->components();
        // Index loop: a callback may add components to the object.
        for (std::size_t i = 0; i < components.size(); ++i) {
            if (contact && !contact->alive) break;
            Component& c = *components[i];
            if (!live(*object, c) || (phase == Phase::STAY && !(c.hooks() & Component::HOOK_TRIGGER_STAY)))
                continue;
            if (phase == Phase::ENTER) heard.emplace_back(object, &c);
            call(c, phase, other);
        }
    }
    // The contact ended while its enter was on the way: the components that heard the enter hear the exit
    // (unless the contact was dropped silently, at shutdown).
    if (phase != Phase::ENTER || contact->alive || !contact->entered[side]) return;
    contact->entered[side] = false;
    for (auto [object, c] : heard)
        if (live(*object, *c)) call(*c, Phase::EXIT, other);
}

// ---------------------------------------------------------------------------------------------
// Queries

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, bool triggersToo,
                                              int layerMask) {
    std::vector<Collider*> out;
    Physics* physics = Running();
    if (!physics) return out;
    const WorldShape probe = WorldShape::Sphere(center, std::abs(radius));
    for (Collider* c : physics->colliders_)
        if (Queryable(*c, triggersToo, layerMask) && WorldShape::Overlaps(probe, c->WorldVolume()))
            out.push_back(c);
    return out;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                      bool triggersToo, int layerMask) {
    Physics* physics = Running();
    const Vector3 dir = Normalized(direction);
    if (!physics || dir == Vector3(0.0f) || !(maxDistance >= 0.0f)) return false;
    bool found = false;
    for (Collider* c : physics->colliders_) {
        if (!Queryable(*c, triggersToo, layerMask)) continue;
        float distance = 0.0f;
        Vector3 normal(0.0f);
        // Strictly nearer only: of two at the same distance the older collider wins.
        if (c->WorldVolume().Raycast(origin, dir, found ? hit.distance : maxDistance, distance, normal) &&
            (!found || distance < hit.distance)) {
            found = true;
            hit = {origin + dir * distance, normal, distance, c};
        }
    }
    return found;
}

std::vector<OrientedBox> Physics::CollectCarvingBoxes() {
    std::vector<OrientedBox> out;
    Physics* physics = Running();
    if (!physics) return out;
    for (Collider* c : physics->colliders_)
        if (!c->isTrigger && c->carvesNavMesh && Queryable(*c, false, ALL_LAYERS))
            out.push_back(c->WorldVolume().EnclosingBox());
    return out;
}

}  // namespace platform
