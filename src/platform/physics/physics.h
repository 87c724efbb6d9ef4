#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/physics/world_shape.h"

namespace platform {

class Collider;
class Rigidbody;

/// Where a ray met a collider.
struct RaycastHit {
    Vector3 point{0.0f};
    /// Outward surface normal at the point.
    Vector3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
};

/// The physics world of an engine (`engine.Module<Physics>()`, created by the first collider or body that
/// is enabled). After each fixed step's FixedUpdate pass it moves the simulated bodies, then finds the
/// overlapping collider pairs in which at least one side is a trigger and tells the components of both
/// objects: OnTriggerEnter for a new pair, OnTriggerStay at every step while it lasts, OnTriggerExit once
/// it ends. A pair also ends the moment one side is disabled or its object deactivated (exit to the
/// other side at once, and to the leaving side's components that are still live), or at the first step
/// or release after its object is destroyed. Pairs are handled in creation order of their colliders.
/// Colliders on the same object or the same Rigidbody never pair. Unlike a full engine, a trigger needs
/// no Rigidbody on either side to report.
class Physics : public EngineModule {
public:
    explicit Physics(Engine& engine);
    ~Physics() override;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    /// Acceleration of simulated bodies, units per second squared.
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    /// Height of the floor plane simulated bodies come to rest on.
    float floorHeight = 0.0f;

    void OnPhysicsStep() override;
    void OnShutdown() override;

    static constexpr int ALL_LAYERS = ~0;

    /// Colliders of the running engine that overlap the ball, in creation order; triggers only when asked.
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, bool triggersToo = false,
                                                int layerMask = ALL_LAYERS);
    /// The nearest collider of the running engine that a ray from `origin` along `direction` meets within
    /// `maxDistance`; a collider the ray starts inside is not seen. False when nothing is hit.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                        bool triggersToo = false, int layerMask = ALL_LAYERS);
    /// Obstacles for a navigation build: one world box per active, enabled, solid collider with
    /// `carvesNavMesh` (spheres and capsules as the box around them), in creation order.
    static std::vector<OrientedBox> CollectCarvingBoxes();

    /// Colliders taking part now.
    std::size_t colliderCount() const { return colliders_.size(); }
    /// Trigger pairs in contact now.
    std::size_t contactCount() const;

private:
    friend class Collider;
    friend class Rigidbody;

    enum class Phase { ENTER, STAY, EXIT };
    /// One collider as the current step sees it, with what the pair and contact passes ask of it, so they
    /// need not go back to the collider.
    struct Proxy {
        Collider* collider;
        Rigidbody* body;
        const GameObject* object;
        /// Its volume in shapes_ (valid until colliders join or leave, which no step does before delivery).
        const WorldShape* shape;
        std::uint64_t id;
        float low, high;
        bool trigger;
        /// Here last step too with the same volume, trigger flag and body: its pairs overlap as they did.
        bool stable;
        /// Someone on its object or its body's object overrides OnTriggerStay.
        bool stay;
    };
    /// A trigger pair in contact; `a` was created before `b`. `entered[side]` is set once that side was
    /// told of the enter, so each side hears exactly one exit for it.
    struct Contact {
        Collider* a;
        Collider* b;
        std::uint64_t idA, idB;
        /// The bodies of both sides as this step found them.
        Rigidbody* bodies[2];
        bool entered[2];
        bool alive;
        /// Set while the enter of that side is being delivered.
        bool entering[2];
        /// Whether that side wants stays, as the step found it (see DeliverContacts for when it holds).
        bool stay[2];
    };

    static Physics* Running();
    void Register(Collider& collider);
    /// Leaves the world; with `deliver` the contacts it had end with their exits now.
    void Unregister(Collider& collider, bool deliver);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    /// The enabled body a collider belongs to, from the bodies now in the world.
    Rigidbody* BodyOf(const Collider& collider) const;

    void BuildProxies();
    void FindOverlaps();
    void UpdateContacts();
    /// Brings the contacts that lead contacts_ up to date where they lie, as long as they are this step's
    /// pairs in the same order (listing the pending ones); how many were.
    std::size_t RefreshSamePairs();
    /// Takes a kept contact's bodies and stay wishes from this step's proxies; true when it has something
    /// to deliver (a side still to hear its enter, or one wanting stays).
    static bool Refresh(Contact& contact, const Proxy& a, const Proxy& b);
    void DeliverContacts();
    /// Exits to each side that had the enter; `leaving` (0 or 1) names the side that goes, heard last.
    void EndContact(Contact& contact, int leaving);
    /// Tells the components of `self`'s object (and of `body`'s object) about `other`. For an enter or stay
    /// of `contact` it stops as soon as a call ends the contact; an enter then closes with exits to the
    /// components that heard it, so no component hears an exit without its enter.
    void Deliver(Collider& self, Collider& other, Phase phase, Contact* contact, int side, Rigidbody* body);
    static bool Deliverable(const Collider& collider);
    /// Asks the cache for the parts of a collider, its object and its transform that a step reads.
    static void Prefetch(const Collider& collider);
    /// Brings the collider's volume (`seenShape`) and body as last seen up to date; true when neither
    /// changed.
    bool RefreshSeen(Collider& collider, WorldShape& seenShape);

    Engine& engine_;
    /// In creation order (instance id).
    std::vector<Collider*> colliders_;
    /// The volume each of colliders_ had at the last step it took part in, at the same index.
    std::vector<WorldShape> shapes_;
    std::vector<Rigidbody*> bodies_;
    /// Object → body, sorted by object for look-up only (never walked for order).
    std::vector<std::pair<const GameObject*, Rigidbody*>> bodyObjects_;
    /// Sweep order along the chosen axis, kept between steps so a still scene sorts in one pass.
    std::vector<Collider*> sweep_;
    /// Those of sweep_ left out of a step (being destroyed), while the step puts the rest in order.
    std::vector<Collider*> waiting_;
    int sweepAxis_ = 0;
    std::vector<Proxy> proxies_;
    std::vector<std::uint32_t> order_;
    /// The sweep's working set, packed small so the inner loop stays in cache.
    struct SweepItem {
        float low, high;
        Vector2 crossLow, crossHigh;
        std::uint32_t proxy;
        bool trigger;
        bool stable;
        /// The first and last band it lies in.
        std::uint8_t firstBand, lastBand;
    };
    std::vector<SweepItem> items_;
    /// Bands across the sweep (see FindOverlaps): about this many items a band, and at most this many bands.
    static constexpr std::size_t BAND_ITEMS = 16;
    static constexpr std::size_t MAX_BANDS = 16;
    /// The cross axis the bands divide.
    int bandAxis_ = 2;
    /// Each band's items (indices into items_, in sweep order), band after band from bandStart_[band].
    std::vector<std::uint32_t> bandStart_, bandFill_, bandItems_;
    /// For each position in bandItems_, the next position in the same band of each kind a sweep looks for:
    /// a trigger (solids only pair with triggers), a changed volume (two unchanged ones are carried over),
    /// both; the band's end when there is none.
    struct Hops {
        std::uint32_t trigger, changed, changedTrigger;
    };
    std::vector<Hops> hops_;
    /// Overlapping proxy pairs, the older (lower) index in the high half, so sorting gives creation order.
    std::vector<std::uint64_t> overlaps_;
    /// The pairs of two unchanged volumes taken over from the last step, in that order; the merge's buffer.
    std::vector<std::uint64_t> carried_, merged_;
    /// Last step's overlapping pairs, in last step's proxy indices (as overlaps_).
    std::vector<std::uint64_t> seenPairs_;
    /// For each of last step's proxies, its index in this step's when the collider is here again unchanged
    /// (its pairs with others like it carry over), else NOT_CARRIED. A collider that leaves the world is
    /// not here again as far as this goes, so its pairs go with it.
    std::vector<std::uint32_t> carriedIndex_;
    static constexpr std::uint32_t NOT_CARRIED = ~std::uint32_t{0};
    /// Goes up whenever a body joins or leaves, so the colliders' cached bodies are looked up again.
    std::uint64_t bodiesVersion_ = 0;
    std::vector<Contact> contacts_, nextContacts_, ending_;
    /// Indices into contacts_ of those with something to deliver as the step began: a side still to hear
    /// its enter, or one that wants stays.
    std::vector<std::size_t> pending_;
    /// The body set and stay hooks as this step's proxies saw them.
    std::uint64_t stepBodiesVersion_ = 0, stepStayVersion_ = 0;
    /// No body and no stay hook has come or gone since this step's proxies were taken, so what they
    /// found about bodies and stays still holds (delivery may change it at any call).
    bool StepViewHolds() const {
        return bodiesVersion_ == stepBodiesVersion_ && engine_.triggerStayVersion() == stepStayVersion_;
    }
    std::uint64_t step_ = 0;
    bool shuttingDown_ = false;
};

}  // namespace platform
