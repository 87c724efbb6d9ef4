/*
 * Steps a real engine and checks which trigger hooks fire, in what order and how often, as
 * colliders move, change, leave or are destroyed. Make gives an object a collider and a Probe, and
 * the Probes of one test write into a shared list, so a test can compare the whole conversation
 * line by line. Changes made between steps mostly show at the next Step, while disabling or
 * deactivating ends contacts inside the call itself. Further tests cover bodies, overlap and ray
 * queries, and the boxes handed to navigation.
 */
#include "platform/physics/physics.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "support/temp_dir.h"

using namespace platform;

namespace {

/// Counts and records the trigger hooks it hears; optional reactions run inside the hook.
struct Probe : Component {
    // May be null, in which case the hooks are only counted.
    std::vector<std::string>* log = nullptr;
    /// Counts hooks heard while this component or its object was disabled, inactive or destroyed.
    int* deadDeliveries = nullptr;
    int enters = 0, stays = 0, exits = 0;
    std::function<void(Collider&)> onEnter, onStay, onExit;

    // The count and the note come before the reaction, so anything the reaction sets off is
    // recorded after the event that caused it.
    void OnTriggerEnter(Collider& other) override {
        ++enters;
        Note("enter", other);
        if (onEnter) onEnter(other);
    }
    void OnTriggerStay(Collider& other) override {
        ++stays;
        Note("stay", other);
        if (onStay) onStay(other);
    }
    void OnTriggerExit(Collider& other) override {
        ++exits;
        Note("exit", other);
        if (onExit) onExit(other);
    }
    // Runs on every hook, so a delivery to a component that should no longer hear anything is
    // counted even when no log is set. Entries read hearer, event, other: "zone enter visitor".
    void Note(const char* what, Collider& other) {
        if (deadDeliveries && (!isActiveAndEnabled() || destroyed() || gameObject().destroyed()))
            ++*deadDeliveries;
        if (log) log->push_back(name() + " " + what + " " + other.name());
    }
};

/// Has no trigger hook, so the physics step never visits it.
struct Bystander : Component {};

enum class Shape { BOX, SPHERE, CAPSULE };

Collider& AddShape(GameObject& object, Shape shape) {
    switch (shape) {
        case Shape::BOX:
            return object.AddComponent<BoxCollider>();
        case Shape::SPHERE:
            return object.AddComponent<SphereCollider>();
        case Shape::CAPSULE:
            return object.AddComponent<CapsuleCollider>();
    }
    // Reached only by a value outside the enum; without it such a value would run off the end of
    // the function.
    return object.AddComponent<BoxCollider>();
}

class PhysicsTest : public ::testing::Test {
protected:
    // The log is cleared for each test, so a search in it cannot match a message from an earlier
    // one.
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        EngineConfig config;
        config.dataDir = dir.path();
        engine = std::make_unique<Engine>(config);
    }
    void TearDown() override { engine.reset(); }

    /// An object at `position` with a unit collider of `shape` (every shape reaches 0.5 across) and a Probe.
    Collider& Make(const std::string& name, Shape shape, const Vector3& position, bool trigger) {
        // The object is placed before its collider is added, so it never takes part from the
        // origin. Calling this inside a hook is allowed, and one of the tests does so.
        GameObject& object = engine->CreateGameObject(name);
        object.transform().SetPosition(position);
        Collider& collider = AddShape(object, shape);
        collider.isTrigger = trigger;
        Probe& probe = object.AddComponent<Probe>();
        probe.log = &events;
        probe.deadDeliveries = &deadDeliveries;
        return collider;
    }
    // The collider's own object must carry a Probe, as those from Make do; the result is
    // dereferenced without a check.
    static Probe& ProbeOf(const Collider& c) { return *c.GetComponent<Probe>(); }
    // The expected counts rely on one tick of 0.02 seconds running exactly one physics step.
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) engine->Tick(0.02f);
    }

    // Declared before the engine, so the directory is destroyed after the engine that uses it.
    testing_support::TempDir dir;
    std::unique_ptr<Engine> engine;
    std::vector<std::string> events;
    int deadDeliveries = 0;
};

struct Counts {
    int enters, stays, exits;
    friend bool operator==(const Counts&, const Counts&) = default;
};
Counts CountsOf(const Probe& p) {
    return {p.enters, p.stays, p.exits};
}
// Lives in the same namespace as Counts, so gtest finds it by argument-dependent lookup and prints
// readable numbers when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Counts& c) {
    return out << "{" << c.enters << ", " << c.stays << ", " << c.exits << "}";
}

}  // namespace

TEST_F(PhysicsTest, EnterStayExitForEveryPairOfShapes) {
    struct Case {
        std::string name;
        Shape a, b;
        bool aTrigger, bTrigger;
        // The turn and the scale apply to the first shape, which stays at the origin; the second
        // keeps its unit form and is the one that moves.
        Vector3 aEuler{0.0f}, aScale{1.0f};
        // The two spots lie just either side of first touch. A sphere scaled by 3 reaches 1.5 and
        // a unit box 0.5, so they meet at 2.0, between 1.8 and 2.2. A capsule laid along x reaches
        // 1.0 and a sphere 0.5, so they meet at 1.5, between 1.4 and 1.6.
        Vector3 inside, outside;
        int expected;  // enters (and exits) each side hears; stays are twice that
    };
    // Off-axis rows need more than a sum of reaches. For the turned box the centres lie along the
    // diagonal, where its face reaches 0.5 and the other box's corner 0.707, together 1.207. At
    // (0.8, 0.8) the distance is 1.131 and they touch; at (0.9, 0.9) it is 1.273 and they do not.
    // For sphere and capsule the nearest point of the capsule's core is 0.3 up, giving distances
    // of 0.854 and 1.237 against a joint radius of 1.
    const std::vector<Case> cases = {
        {"box box", Shape::BOX, Shape::BOX, true, false, {}, Vector3(1), {0.8f, 0, 0}, {1.2f, 0, 0}, 1},
        {"box sphere", Shape::BOX, Shape::SPHERE, true, false, {}, Vector3(1), {0.8f, 0, 0}, {1.2f, 0, 0}, 1},
        {"box capsule",
         Shape::BOX,
         Shape::CAPSULE,
         false,
         true,
         {},
         Vector3(1),
         {0.8f, 0, 0},
         {1.2f, 0, 0},
         1},
        {"sphere sphere",
         Shape::SPHERE,
         Shape::SPHERE,
         true,
         true,
         {},
         Vector3(1),
         {0.8f, 0, 0},
         {1.2f, 0, 0},
         1},
        {"sphere capsule",
         Shape::SPHERE,
         Shape::CAPSULE,
         true,
         false,
         {},
         Vector3(1),
         {0, 0.8f, 0.8f},
         {0, 0.8f, 1.2f},
         1},
        {"capsule capsule",
         Shape::CAPSULE,
         Shape::CAPSULE,
         true,
         false,
         {},
         Vector3(1),
         {0, 0.5f, 0.9f},
         {0, 0.5f, 1.1f},
         1},
        // The turned box's bounds reach the other box at the outside spot; its faces do not.
        {"turned box box",
         Shape::BOX,
         Shape::BOX,
         true,
         false,
         {0, 45, 0},
         Vector3(1),
         {0.8f, 0, 0.8f},
         {0.9f, 0, 0.9f},
         1},
        {"scaled sphere box",
         Shape::SPHERE,
         Shape::BOX,
         true,
         false,
         {},
         Vector3(3),
         {1.8f, 0, 0},
         {2.2f, 0, 0},
         1},
        {"capsule laid along x by a turn",
         Shape::CAPSULE,
         Shape::SPHERE,
         true,
         false,
         {0, 0, 90},
         Vector3(1),
         {1.4f, 0, 0},
         {1.6f, 0, 0},
         1},
        {"solid solid reports nothing",
         Shape::BOX,
         Shape::SPHERE,
         false,
         false,
         {},
         Vector3(1),
         {0.5f, 0, 0},
         {3, 0, 0},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Collider& a = Make("a", c.a, {0, 0, 0}, c.aTrigger);
        a.transform().SetEulerAngles(c.aEuler);
        a.transform().SetLocalScale(c.aScale);
        Collider& b = Make("b", c.b, c.outside, c.bTrigger);
        // A step at the outside spot proves the gap: an enter here would upset the totals checked
        // at the end.
        Step();
        b.transform().SetPosition(c.inside);
        Step(3);  // enter, then two stays
        b.transform().SetPosition(c.outside);
        Step(2);  // exit, then quiet
        const Counts want{c.expected, 2 * c.expected, c.expected};
        EXPECT_EQ(CountsOf(ProbeOf(a)), want);
        EXPECT_EQ(CountsOf(ProbeOf(b)), want);
        // Both objects must be gone before the next row makes its own at the same spots, or the
        // old pair would mix with the new. The step afterwards completes the destruction.
        engine->Destroy(a.gameObject());
        engine->Destroy(b.gameObject());
        Step();
    }
}

TEST_F(PhysicsTest, ExitComesWhenEitherSideLeaves) {
    enum class How { DEACTIVATE, DISABLE_COLLIDER, DESTROY_COLLIDER, DESTROY_OBJECT, DEACTIVATE_PARENT };
    struct Case {
        std::string name;
        How how;
        bool leaverIsTrigger;
        // True when the side that stays hears its exit inside the call that removes the other.
        // Destroying a whole object is the case where the exit waits for the stepping that
        // follows.
        bool exitBeforeNextStep;
        // With only its collider gone, the leaver's object is still active and hears the exit too.
        // An object that is inactive or being destroyed hears nothing.
        bool leaverHearsExit;
    };
    const std::vector<Case> cases = {
        {"deactivate the visitor", How::DEACTIVATE, false, true, false},
        {"deactivate the trigger", How::DEACTIVATE, true, true, false},
        {"disable the visitor's collider", How::DISABLE_COLLIDER, false, true, true},
        {"disable the trigger's collider", How::DISABLE_COLLIDER, true, true, true},
        {"destroy the visitor's collider", How::DESTROY_COLLIDER, false, true, true},
        {"destroy the visitor", How::DESTROY_OBJECT, false, false, false},
        {"destroy the trigger", How::DESTROY_OBJECT, true, false, false},
        {"deactivate the trigger's parent", How::DEACTIVATE_PARENT, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& parent = engine->CreateGameObject("parent");
        Collider& zone = Make("zone", Shape::BOX, {0, 0, 0}, true);
        zone.transform().SetParent(&parent.transform());
        Collider& visitor = Make("visitor", Shape::CAPSULE, {0.3f, 0, 0}, false);
        // The first step enters and the second stays, which accounts for the {1, 1, 1} expected of
        // the stayer once the exit is in.
        Step(2);
        ASSERT_EQ(ProbeOf(zone).enters, 1);
        Collider& leaver = c.leaverIsTrigger ? zone : visitor;
        Probe& stayer = ProbeOf(c.leaverIsTrigger ? visitor : zone);
        Probe& gone = ProbeOf(leaver);
        switch (c.how) {
            case How::DEACTIVATE:
                leaver.gameObject().SetActive(false);
                break;
            case How::DISABLE_COLLIDER:
                leaver.SetEnabled(false);
                break;
            case How::DESTROY_COLLIDER:
                engine->Destroy(leaver);
                break;
            case How::DESTROY_OBJECT:
                engine->Destroy(leaver.gameObject());
                break;
            case How::DEACTIVATE_PARENT:
                parent.SetActive(false);
                break;
        }
        EXPECT_EQ(stayer.exits, c.exitBeforeNextStep ? 1 : 0);
        // Reading the leaver here is fine even after Destroy on its object, since the object is
        // only released in the course of a later frame.
        const int goneExitsNow = gone.exits;
        Step(2);
        EXPECT_EQ(CountsOf(stayer), (Counts{1, 1, 1}));
        // After the two steps a destroyed object's Probe has been released, so gone may not be
        // read in that case.
        if (c.how != How::DESTROY_OBJECT) {
            EXPECT_EQ(gone.exits, c.leaverHearsExit ? 1 : 0);
            EXPECT_EQ(gone.exits, goneExitsNow) << "the leaver's exit comes at once or not at all";
            EXPECT_EQ(gone.enters, 1);
        }
        EXPECT_EQ(engine->Module<Physics>().contactCount(), 0u);
        // Clears the parent and the survivors as well, so that each row begins with an empty
        // scene.
        for (GameObject* o : engine->AllObjects()) engine->Destroy(*o);
        Step();
    }
}

TEST_F(PhysicsTest, CallbacksThatTearThingsDownDuringDeliveryAreSafe) {
    // Three visitors enter one zone in the same step; a reaction inside a hook breaks something.
    enum class Reaction {
        DEACTIVATE_OTHER,
        DEACTIVATE_SELF,
        DESTROY_OTHER,
        DESTROY_SELF,
        DISABLE_OTHER,
        MOVE_OTHER
    };
    struct Case {
        std::string name;
        Reaction reaction;
        bool zoneReacts;  // else the first visitor reacts (with the zone as "other")
    };
    const std::vector<Case> cases = {
        {"zone deactivates a visitor", Reaction::DEACTIVATE_OTHER, true},
        {"zone deactivates itself", Reaction::DEACTIVATE_SELF, true},
        {"zone destroys a visitor", Reaction::DESTROY_OTHER, true},
        {"zone destroys itself", Reaction::DESTROY_SELF, true},
        {"zone disables a visitor's collider", Reaction::DISABLE_OTHER, true},
        {"zone moves a visitor away", Reaction::MOVE_OTHER, true},
        {"visitor deactivates the zone", Reaction::DEACTIVATE_OTHER, false},
        {"visitor destroys the zone", Reaction::DESTROY_OTHER, false},
        {"visitor deactivates itself", Reaction::DEACTIVATE_SELF, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Collider& zone = Make("zone", Shape::BOX, {0, 0, 0}, true);
        // A size of 4 reaches 2 from the centre, so all three visitors, at x = 0, 0.2 and 0.4, are
        // inside from the first step. They are solid, so they form no contacts with each other.
        zone.GetComponent<BoxCollider>()->size = Vector3(4);
        std::vector<Collider*> visitors;
        for (const char* name : {"v1", "v2", "v3"})
            visitors.push_back(
                &Make(name, Shape::SPHERE, {0.2f * static_cast<float>(visitors.size()), 0, 0}, false));
        Probe& reactor = c.zoneReacts ? ProbeOf(zone) : ProbeOf(*visitors[0]);
        bool reacted = false;
        // Fires once per case: without the flag the zone would react to each visitor in turn. It
        // refers to locals of this loop pass, which works because the objects holding it are
        // destroyed before the pass ends.
        reactor.onEnter = [&, self = &reactor](Collider& other) {
            if (reacted) return;
            reacted = true;
            switch (c.reaction) {
                case Reaction::DEACTIVATE_OTHER:
                    other.gameObject().SetActive(false);
                    break;
                case Reaction::DEACTIVATE_SELF:
                    self->gameObject().SetActive(false);
                    break;
                case Reaction::DESTROY_OTHER:
                    engine->Destroy(other.gameObject());
                    break;
                case Reaction::DESTROY_SELF:
                    engine->Destroy(self->gameObject());
                    break;
                case Reaction::DISABLE_OTHER:
                    other.SetEnabled(false);
                    break;
                case Reaction::MOVE_OTHER:
                    // Moving away does not end the contact within the hook; the position is looked
                    // at again in a later step.
                    other.transform().SetPosition({50, 0, 0});
                    break;
            }
        };
        // The first step delivers the enters with the reaction in the middle, and the other two
        // show whether anything left over is still delivered.
        Step(3);
        // Nothing spoke to a component that was gone, and what is still live heard a balanced story.
        EXPECT_EQ(deadDeliveries, 0);
        for (GameObject* object : engine->AllObjects()) {
            Probe* p = object->GetComponent<Probe>();
            if (!p || object->destroyed() || !object->activeInHierarchy()) continue;
            // A component may have missed an enter because the contact ended first, but it must
            // not hear an exit for an enter it never got.
            EXPECT_LE(p->exits, p->enters) << object->name();
            if (object->name() == "zone") {
                // Every contact here has the zone as one side, so its open enters must equal the
                // number of contacts the module still holds.
                EXPECT_EQ(p->enters - p->exits, static_cast<int>(engine->Module<Physics>().contactCount()));
            }
        }
        events.clear();
        for (GameObject* o : engine->AllObjects()) engine->Destroy(*o);
        Step();
    }
}

// Creation order is left, right, c, a, b, and the names are chosen so that sorting by name would
// give a different list. Pairs go by their older collider, then by the younger one, and within a
// pair the older side hears first.
TEST_F(PhysicsTest, PairsAreDeliveredInCreationOrderWithExitsFirst) {
    Collider& left = Make("left", Shape::BOX, {0, 0, 0}, true);
    Collider& right = Make("right", Shape::BOX, {5, 0, 0}, true);
    Collider& c = Make("c", Shape::SPHERE, {0.2f, 0, 0}, false);
    Collider& a = Make("a", Shape::SPHERE, {-0.2f, 0, 0}, false);
    Collider& b = Make("b", Shape::SPHERE, {5.2f, 0, 0}, false);
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"left enter c", "c enter left", "left enter a",
                                                "a enter left", "right enter b", "b enter right"}));
    events.clear();
    c.transform().SetPosition({5, 0, 0});
    Step();
    // The exit for c comes ahead of everything else. Enters and stays are not grouped by kind:
    // they follow creation order together, so the new pair of right and c comes between two stays.
    EXPECT_EQ(events,
              (std::vector<std::string>{"left exit c", "c exit left", "left stay a", "a stay left",
                                        "right enter c", "c enter right", "right stay b", "b stay right"}));
    (void)left, (void)right, (void)a, (void)b;
}

TEST_F(PhysicsTest, DeactivatedAndReactivatedInOneFrameHearsExitThenEnter) {
    Collider& zone = Make("zone", Shape::SPHERE, {0, 0, 0}, true);
    Collider& visitor = Make("visitor", Shape::BOX, {0, 0, 0}, false);
    Step();
    events.clear();
    visitor.gameObject().SetActive(false);
    visitor.gameObject().SetActive(true);
    Step();
    // The visitor was inactive when the exit went out, so only the zone hears it. Being active
    // again by the time of the step does not turn the contact into a stay; it starts afresh with
    // an enter for both.
    EXPECT_EQ(events,
              (std::vector<std::string>{"zone exit visitor", "zone enter visitor", "visitor enter zone"}));
    (void)zone;
}

TEST_F(PhysicsTest, ColliderAddedDuringAStepJoinsAtTheNext) {
    Collider& zone = Make("zone", Shape::BOX, {0, 0, 0}, true);
    Make("visitor", Shape::SPHERE, {0, 0, 0}, false);
    // Creates a collider while enters are being delivered. It already overlaps the zone, yet must
    // not show up in the step that is running.
    ProbeOf(zone).onEnter = [&](Collider&) { Make("late", Shape::SPHERE, {0.1f, 0, 0}, false); };
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"zone enter visitor", "visitor enter zone"}));
    events.clear();
    // The late collider's own enter would otherwise call the reaction again and create yet another
    // one.
    ProbeOf(zone).onEnter = nullptr;
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"zone stay visitor", "visitor stay zone", "zone enter late",
                                                "late enter zone"}));
}

TEST_F(PhysicsTest, SwitchingIsTriggerEndsOrStartsContacts) {
    Collider& door = Make("door", Shape::BOX, {0, 0, 0}, true);
    Collider& person = Make("person", Shape::CAPSULE, {0.5f, 0, 0}, false);
    Step();
    door.isTrigger = false;  // solid against solid: no contact any more
    Step();
    door.isTrigger = true;
    Step();
    // Enter, exit, enter: each step changes the state, so no step has a contact that merely goes
    // on and there are no stays.
    EXPECT_EQ(CountsOf(ProbeOf(person)), (Counts{2, 0, 1}));
}

// The hooks go to the object holding the body, though the colliders sit on its children. The other
// side is told of the child collider itself, hence "pile enter hands" and not "pile enter player".
TEST_F(PhysicsTest, BodyHearsContactsOfChildCollidersWhichNeverPairAmongThemselves) {
    GameObject& player = engine->CreateGameObject("player");
    player.AddComponent<Rigidbody>().isKinematic = true;
    Probe& playerProbe = player.AddComponent<Probe>();
    playerProbe.log = &events;
    GameObject& hands = engine->CreateGameObject("hands", &player.transform());
    hands.AddComponent<SphereCollider>().isTrigger = true;
    GameObject& feet = engine->CreateGameObject("feet", &player.transform());
    // Overlaps both others without causing an event: it shares a body with the hands, and against
    // the pile it is solid on solid.
    feet.AddComponent<BoxCollider>();
    Collider& pile = Make("pile", Shape::BOX, {0.3f, 0, 0}, false);
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"player enter pile", "pile enter hands"}));
    EXPECT_EQ(hands.GetComponent<Collider>()->attachedRigidbody(), player.GetComponent<Rigidbody>());
    EXPECT_EQ(pile.attachedRigidbody(), nullptr);
}

TEST_F(PhysicsTest, OnlyComponentsWithTriggerHooksAreVisited) {
    Collider& zone = Make("zone", Shape::BOX, {0, 0, 0}, true);
    zone.gameObject().AddComponent<Bystander>();
    Make("visitor", Shape::BOX, {0, 0, 0}, false);
    // HooksOf reports as a bit mask which hooks a component type has, so this can be checked per
    // type without an instance.
    EXPECT_EQ(Component::HooksOf<Bystander>() & Component::HOOK_TRIGGER, 0u);
    EXPECT_NE(Component::HooksOf<Probe>() & Component::HOOK_TRIGGER, 0u);
    Step();
    EXPECT_EQ(ProbeOf(zone).enters, 1);
}

TEST_F(PhysicsTest, KinematicBodiesStayPutAndSimulatedOnesFallToTheFloor) {
    GameObject& crate = engine->CreateGameObject("crate");
    crate.transform().SetPosition({0, 5, 0});
    Rigidbody& body = crate.AddComponent<Rigidbody>();
    // Two units tall, so its centre comes to rest 1 above the ground. No floor object is made
    // here; the crate stops at y = 0 all the same.
    crate.AddComponent<BoxCollider>().size = Vector3(1, 2, 1);
    body.isKinematic = true;
    Step(50);
    EXPECT_EQ(crate.transform().position(), Vector3(0, 5, 0));

    body.isKinematic = false;
    Step(10);
    const float falling = crate.transform().position().y;
    EXPECT_LT(falling, 5.0f);
    EXPECT_LT(body.velocity.y, 0.0f);

    // Turning kinematic in mid-fall freezes the crate exactly where it is and clears its velocity,
    // so the later fall starts from rest.
    body.isKinematic = true;
    Step(10);
    EXPECT_EQ(crate.transform().position().y, falling);
    EXPECT_EQ(body.velocity, Vector3(0));

    body.isKinematic = false;
    Step(100);
    EXPECT_NEAR(crate.transform().position().y, 1.0f, 1e-4f) << "rests with its bottom on y = 0";
    EXPECT_EQ(body.velocity, Vector3(0));
}

TEST_F(PhysicsTest, OverlapSphereFindsCollidersInCreationOrder) {
    Collider& box = Make("box", Shape::BOX, {2, 0, 0}, false);
    Collider& zone = Make("zone", Shape::SPHERE, {0, 0, 2}, true);
    Collider& capsule = Make("capsule", Shape::CAPSULE, {-2, 0, 0}, false);
    Collider& far = Make("far", Shape::SPHERE, {9, 0, 0}, false);
    Collider& off = Make("off", Shape::SPHERE, {0, 0, 0}, false);
    off.SetEnabled(false);
    capsule.gameObject().SetLayer(3);
    // Box, zone and capsule each have their nearest point 1.5 from the centre, inside the radius
    // of 1.6. The default leaves triggers out, which is why the zone is missing here, and the
    // disabled collider at the very centre is never found.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.6f), (std::vector<Collider*>{&box, &capsule}));
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.6f, true), (std::vector<Collider*>{&box, &zone, &capsule}));
    // The last argument is a mask of layers to include; clearing bit 3 drops the capsule, which
    // was put on layer 3.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.6f, true, ~(1 << 3)),
              (std::vector<Collider*>{&box, &zone}));
    (void)far;
}

TEST_F(PhysicsTest, RaycastReturnsTheNearestHit) {
    Make("wall", Shape::BOX, {0, 0, 10}, false).transform().SetLocalScale({10, 10, 1});
    Collider& post = Make("post", Shape::CAPSULE, {0, 0, 6}, false);
    Make("zone", Shape::SPHERE, {0, 0, 3}, true);
    RaycastHit hit;
    // The direction has length 2, yet the distance comes out in world units: the post's near side
    // is at 6 - 0.5 = 5.5. The zone at z = 3 is nearer but, being a trigger, is passed over unless
    // asked for.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, 100.0f, hit));
    EXPECT_EQ(hit.collider, &post);
    EXPECT_NEAR(hit.distance, 5.5f, 1e-4f);
    EXPECT_LT(glm::length(hit.point - Vector3(0, 0, 5.5f)), 1e-4f);
    EXPECT_LT(glm::length(hit.normal - Vector3(0, 0, -1)), 1e-4f);

    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit, true));
    EXPECT_EQ(hit.collider->name(), "zone");
    post.SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit));
    EXPECT_EQ(hit.collider->name(), "wall");
    // The wall is 1 thick around z = 10, so its near face is at 9.5, and a limit of 9 falls short
    // of it.
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 9.0f, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, 100.0f, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 10}, {0, 0, 1}, 100.0f, hit)) << "starts inside the wall";
}

TEST_F(PhysicsTest, CarvingBoxesComeFromActiveSolidCarvingColliders) {
    Collider& table = Make("table", Shape::BOX, {4, 0, 0}, false);
    table.carvesNavMesh = true;
    table.transform().SetEulerAngles({0, 90, 0});
    table.transform().SetLocalScale({2, 1, 1});
    Collider& pillar = Make("pillar", Shape::CAPSULE, {0, 0, 4}, false);
    pillar.carvesNavMesh = true;
    Collider& pad = Make("pad", Shape::BOX, {0, 0, 0}, true);
    pad.carvesNavMesh = true;  // triggers never carve
    Make("plain", Shape::BOX, {8, 0, 0}, false);
    Collider& hidden = Make("hidden", Shape::BOX, {0, 0, 8}, false);
    hidden.carvesNavMesh = true;
    hidden.gameObject().SetActive(false);

    // Only the table and the pillar qualify, in creation order. The half extents hold the scale
    // along the box's own axes and leave the turn to the rotation: the table scaled by 2 along x
    // gives (1, 0.5, 0.5) even though it lies along z. A capsule is handed over as the box around
    // it.
    const std::vector<OrientedBox> boxes = Physics::CollectCarvingBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].center, Vector3(4, 0, 0));
    EXPECT_LT(glm::length(boxes[0].halfExtents - Vector3(1, 0.5f, 0.5f)), 1e-5f);
    EXPECT_LT(glm::length(boxes[0].rotation[0] - Vector3(0, 0, -1)), 1e-5f) << "local x turned onto -z";
    EXPECT_LT(glm::length(boxes[1].halfExtents - Vector3(0.5f, 1, 0.5f)), 1e-5f);
}

TEST_F(PhysicsTest, AHookThatThrowsIsLoggedAndTheOthersStillHear) {
    Collider& zone = Make("zone", Shape::BOX, {0, 0, 0}, true);
    Collider& visitor = Make("visitor", Shape::BOX, {0, 0, 0}, false);
    // The exception must stop at the one hook that threw it: the visitor's enter, delivered
    // afterwards, still has to arrive.
    ProbeOf(zone).onEnter = [](Collider&) { throw std::runtime_error("broken pad"); };
    Step();
    EXPECT_TRUE(Log::Contains("OnTriggerEnter of zone threw: broken pad"));
    EXPECT_EQ(ProbeOf(visitor).enters, 1);
}

// The order depends on who leaves, not on age. With the younger visitor leaving first, both rules
// would give the same list, so the test then lets the older zone leave to tell them apart.
TEST_F(PhysicsTest, DisablingAColliderTellsTheOtherSideFirstThenItsOwnObject) {
    Collider& zone = Make("zone", Shape::BOX, {0, 0, 0}, true);
    Collider& visitor = Make("visitor", Shape::SPHERE, {0, 0, 0}, false);
    Step();
    events.clear();
    visitor.SetEnabled(false);
    // No step has run since the list was cleared; both exits came from within SetEnabled.
    EXPECT_EQ(events, (std::vector<std::string>{"zone exit visitor", "visitor exit zone"}));
    zone.SetEnabled(false);
    // Enabling both again and stepping opens a new contact, whose enters are cleared away before
    // the second exit is looked at.
    visitor.SetEnabled(true);
    zone.SetEnabled(true);
    Step();
    events.clear();
    zone.SetEnabled(false);  // now the older side leaves
    EXPECT_EQ(events, (std::vector<std::string>{"visitor exit zone", "zone exit visitor"}));
}

TEST_F(PhysicsTest, AContactEndedByOneHookIsNotEnteredByTheNextHookOfTheSameObject) {
    Collider& zone = Make("zone", Shape::BOX, {0, 0, 0}, true);
    Probe& second = zone.gameObject().AddComponent<Probe>();
    Collider& visitor = Make("visitor", Shape::SPHERE, {0, 0, 0}, false);
    // Switching off the visitor's collider ends the contact while its enters are still going out.
    // The first Probe has heard the enter and so gets its exit; the second Probe and the visitor
    // have heard neither and must stay at zero.
    ProbeOf(zone).onEnter = [](Collider& other) { other.SetEnabled(false); };
    Step(2);
    EXPECT_EQ(CountsOf(ProbeOf(zone)), (Counts{1, 0, 1}));
    EXPECT_EQ(CountsOf(second), (Counts{0, 0, 0}));
    EXPECT_EQ(CountsOf(ProbeOf(visitor)), (Counts{0, 0, 0}));
}

// The step keeps what it saw of each collider and reuses it while nothing changed; every kind of change
// to a collider at rest must still start or end its contacts.
TEST_F(PhysicsTest, EveryKindOfChangeToAStillColliderIsSeen) {
    struct Case {
        const char* name;
        bool touchingBefore;
        // A std::function and not a plain function pointer, because one of the changes captures
        // the fixture to create an object.
        std::function<void(Collider& zone, Collider& person)> change;
    };
    const std::vector<Case> cases = {
        {"moved away", true,
         [](Collider&, Collider& p) {
             p.transform().SetPosition({5, 0, 0});
         }},
        {"parent moved away", true,
         [](Collider&, Collider& p) {
             p.transform().parent()->SetPosition({5, 0, 0});
         }},
        {"grown into the zone", false,
         [](Collider&, Collider& p) {
             static_cast<BoxCollider&>(p).size = {8, 1, 1};
         }},
        {"centre moved into the zone", false,
         [](Collider&, Collider& p) {
             p.center = {-3, 0, 0};
         }},
        {"scaled into the zone", false,
         [](Collider&, Collider& p) {
             p.transform().SetLocalScale({8, 1, 1});
         }},
        {"zone grown onto it", false,
         [](Collider& z, Collider&) {
             static_cast<BoxCollider&>(z).size = {8, 1, 1};
         }},
        {"put under the zone's body", true,
         [](Collider& z, Collider& p) { p.transform().parent()->SetParent(&z.transform()); }},
        {"a body added above both", true,
         [this](Collider& z, Collider& p) {
             GameObject& holder = engine->CreateGameObject("holder");
             holder.AddComponent<Rigidbody>().isKinematic = true;
             z.transform().SetParent(&holder.transform());
             p.transform().parent()->SetParent(&holder.transform());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets an engine of its own. Resetting first means the old one is gone before
        // the new one is constructed.
        engine.reset();
        EngineConfig config;
        config.dataDir = dir.path();
        engine = std::make_unique<Engine>(config);
        Collider& zone = Make("zone", Shape::BOX, {0, 0, 0}, true);
        // The body has to be there before the change, so that only the reparenting brings both
        // colliders under one body and ends the contact.
        if (std::string(c.name) == "put under the zone's body")
            zone.gameObject().AddComponent<Rigidbody>().isKinematic = true;
        GameObject& carrier = engine->CreateGameObject("carrier");
        // At 0.5 two unit boxes overlap; at 3.0 there is a gap of 2. Growing either to 8 makes it
        // reach 4, which closes that gap, and moving the person's centre by -3 puts it right on
        // the zone.
        carrier.transform().SetPosition({c.touchingBefore ? 0.5f : 3.0f, 0, 0});
        GameObject& body = engine->CreateGameObject("person", &carrier.transform());
        Collider& person = body.AddComponent<BoxCollider>();
        Probe& probe = body.AddComponent<Probe>();
        // Several steps pass with nothing changing, so the collider really is at rest when the
        // change comes: one enter and two stays if touching, nothing at all if not.
        Step(3);
        ASSERT_EQ(CountsOf(probe), (Counts{c.touchingBefore ? 1 : 0, c.touchingBefore ? 2 : 0, 0}));
        c.change(zone, person);
        Step(2);
        // Two steps after the change, a contact that broke has added one exit and then silence,
        // while a new one has added an enter and a stay.
        EXPECT_EQ(CountsOf(probe), c.touchingBefore ? (Counts{1, 2, 1}) : (Counts{1, 1, 0}));
    }
}

TEST_F(PhysicsTest, StaysReachOnlyTheirListenersAndOnesAddedDuringTheContact) {
    // Overrides the enter hook alone, so its type must not be marked as wanting stays.
    struct EnterOnly : Component {
        int enters = 0;
        void OnTriggerEnter(Collider&) override { ++enters; }
    };
    EXPECT_EQ(Component::HooksOf<EnterOnly>() & Component::HOOK_TRIGGER_STAY, 0u);
    GameObject& zone = engine->CreateGameObject("zone");
    zone.AddComponent<BoxCollider>().isTrigger = true;
    EnterOnly& quiet = zone.AddComponent<EnterOnly>();
    Collider& visitor = Make("visitor", Shape::BOX, {0, 0, 0}, false);
    Step(2);
    EXPECT_EQ(quiet.enters, 1);
    EXPECT_EQ(CountsOf(ProbeOf(visitor)), (Counts{1, 1, 0}));
    Probe& late = zone.AddComponent<Probe>();  // joins a contact already going on: stays from the next step
    late.log = &events;
    Step(2);
    EXPECT_EQ(CountsOf(late), (Counts{0, 2, 0}));
    // The counts of late are read before this, since the reference must not be used once the
    // component has been released.
    engine->Destroy(late);
    Step(1);  // released at the end of this frame
    events.clear();
    Step(2);
    EXPECT_EQ(events, (std::vector<std::string>{"visitor stay zone", "visitor stay zone"}));
    // Seven steps have run since the two met: the first was the enter and the other six were
    // stays, untouched by listeners coming and going on the zone.
    EXPECT_EQ(CountsOf(ProbeOf(visitor)), (Counts{1, 6, 0}));
}

TEST_F(PhysicsTest, AStayListenerAddedByAnExitHearsTheStaysLaterInTheSameStep) {
    // Exits come first, so a listener one of them adds to a zone is there for that zone's contact in the
    // same step, although nobody on the zone wanted stays when the step began.
    Collider& door = Make("door", Shape::BOX, {10, 0, 0}, true);
    Collider& walker = Make("walker", Shape::BOX, {10, 0, 0}, false);
    GameObject& zone = engine->CreateGameObject("zone");
    zone.AddComponent<BoxCollider>().isTrigger = true;
    GameObject& visitor = engine->CreateGameObject("visitor");
    visitor.AddComponent<BoxCollider>();
    Step(2);
    ASSERT_EQ(CountsOf(ProbeOf(door)), (Counts{1, 1, 0}));
    Probe* late = nullptr;
    // The walker leaves the door, and its exit hook adds the zone's first Probe in the middle of
    // the step. Zone and visitor have overlapped since the start with nobody listening on either.
    ProbeOf(walker).onExit = [&](Collider&) { late = &zone.AddComponent<Probe>(); };
    walker.transform().SetPosition({30, 0, 0});
    Step(1);
    ASSERT_NE(late, nullptr);
    // A stay without an enter: the contact was already open when the listener arrived.
    EXPECT_EQ(CountsOf(*late), (Counts{0, 1, 0}));
    Step(1);
    EXPECT_EQ(CountsOf(*late), (Counts{0, 2, 0}));
}

TEST_F(PhysicsTest, ContactsMatchEveryOverlappingPairWhileACrowdMoves) {
    // A level's worth of colliders, big and small, still and moving, checked step by step against the
    // plain test of every pair: the sweep, its bands and the pairs carried over must find exactly those.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(-60.0f, 60.0f), z(-40.0f, 40.0f), size(0.5f, 4.0f),
        unit(0.0f, 1.0f);
    std::vector<Collider*> colliders;
    // Holds what the hooks have reported, as pairs of hearer and other. Each contact therefore
    // appears twice, once from each side.
    std::set<std::pair<const Collider*, const Collider*>> touching;
    const Shape shapes[] = {Shape::BOX, Shape::SPHERE, Shape::CAPSULE};
    for (int i = 0; i < 160; ++i) {
        // Picks 0, 25, 50 and so on up to 150, seven in all.
        const bool big = i % 25 == 0;  // zone-sized volumes that cross many bands
        Collider& c =
            Make("c" + std::to_string(i), shapes[i % 3], {x(random), 0, z(random)}, unit(random) < 0.6f);
        const float s = big ? 30.0f : size(random);
        c.transform().SetLocalScale({s, big ? 1.0f : s, s * (0.5f + unit(random))});
        c.transform().SetRotation(quat::Euler(0, 360.0f * unit(random), 0));
        Probe& probe = ProbeOf(c);
        probe.log = nullptr;
        // An insert that finds the pair already present means a second enter without an exit, and
        // an erase that removes nothing means an exit without an enter. Either one fails at the
        // very moment it is heard.
        probe.onEnter = [&touching, &c](Collider& other) {
            EXPECT_TRUE(touching.insert({&c, &other}).second);
        };
        probe.onExit = [&touching, &c](Collider& other) { EXPECT_EQ(touching.erase({&c, &other}), 1u); };
        colliders.push_back(&c);
    }
    for (int step = 0; step < 40; ++step) {
        SCOPED_TRACE(step);
        for (Collider* c : colliders)
            if (unit(random) < 0.3f)
                c->transform().SetPosition(c->transform().position() + Vector3(unit(random) * 4.0f - 2.0f,
                                                                               0.0f,
                                                                               unit(random) * 4.0f - 2.0f));
        // In steps 5, 15, 25 and 35 the collider with that index flips between trigger and solid,
        // so contacts also begin and end without movement.
        if (step % 10 == 5) colliders[static_cast<std::size_t>(step)]->isTrigger ^= true;
        Step(1);
        std::set<std::pair<const Collider*, const Collider*>> expected;
        for (std::size_t i = 0; i < colliders.size(); ++i)
            for (std::size_t j = i + 1; j < colliders.size(); ++j) {
                const Collider& a = *colliders[i];
                const Collider& b = *colliders[j];
                // The reference answer asks all 12,720 pairs directly. A pair counts if at least
                // one side is a trigger and the volumes overlap; there are no bodies in this scene
                // that could rule a pair out.
                if ((a.isTrigger || b.isTrigger) && WorldShape::Overlaps(a.WorldVolume(), b.WorldVolume())) {
                    expected.insert({&a, &b});
                    expected.insert({&b, &a});
                }
            }
        // Stops at the first mismatch, because the reported set carries over and every later step
        // would be off as well.
        ASSERT_EQ(touching, expected);
    }
    EXPECT_EQ(deadDeliveries, 0);
}

TEST_F(PhysicsTest, AContactThatGoesOnFollowsItsSidesBodyAndStayListeners) {
    // The pair stays the same from step to step while what hangs on it changes: a body joins above one
    // side (its object hears from then on), a stay listener joins the other, and the body leaves again.
    Collider& zone = Make("zone", Shape::BOX, {0, 0, 0}, true);
    GameObject& holder = engine->CreateGameObject("holder");
    Probe& holderProbe = holder.AddComponent<Probe>();
    GameObject& visitor = engine->CreateGameObject("visitor", &holder.transform());
    // The visitor has no listener of its own yet, and holder's Probe does not hear the child's
    // contact until holder has a body.
    visitor.AddComponent<BoxCollider>();
    Step(2);
    ASSERT_EQ(CountsOf(ProbeOf(zone)), (Counts{1, 1, 0}));
    Rigidbody& body = holder.AddComponent<Rigidbody>();
    body.isKinematic = true;
    Step(2);
    // No enter is made up for the late joiner: the contact is older than the body, so the two
    // steps bring two stays.
    EXPECT_EQ(CountsOf(holderProbe), (Counts{0, 2, 0})) << "the body's object hears the contact's stays";
    Probe& late = visitor.AddComponent<Probe>();
    Step(1);
    EXPECT_EQ(CountsOf(late), (Counts{0, 1, 0}));
    EXPECT_EQ(CountsOf(holderProbe), (Counts{0, 3, 0}));
    engine->Destroy(body);
    // Removing the body silences its object from the first of these steps, while late, on the
    // collider's own object, goes on from one stay to three.
    Step(2);
    EXPECT_EQ(CountsOf(holderProbe).stays, 3) << "without the body its object hears nothing more";
    EXPECT_EQ(CountsOf(late), (Counts{0, 3, 0}));
    // Seven steps in total: one enter and six stays. Had a change of body restarted the contact,
    // there would be an exit and a second enter here.
    EXPECT_EQ(CountsOf(ProbeOf(zone)), (Counts{1, 6, 0})) << "one contact all along";
}
