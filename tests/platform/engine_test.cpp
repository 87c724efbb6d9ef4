/*
 * Checks the engine's contract with components: which hooks run, in what order and when, how time
 * is split into fixed steps, and when destroyed objects are released. Most tests add Recorder
 * components, which write their hook calls to one shared list, then act on the scene or tick and
 * compare the list. Others use small components that override a single hook or none. Type look-ups
 * are compared with a plain walk over all objects, and a last test covers what happens when the
 * engine itself is destroyed.
 */
#include "platform/engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/statics.h"
#include "platform/time.h"
#include "support/temp_dir.h"

using namespace platform;

namespace {

// Shared by all Recorders, so entries from different components keep their relative order. SetUp
// empties it, because it outlives the engine of a single test.
std::vector<std::string> calls;

// Writes "tag.Hook" for the hooks it overrides; the tag tells apart several Recorders in one test.
struct Recorder : Component {
    std::string tag;
    explicit Recorder(std::string t = "r") : tag(std::move(t)) {}
    void Awake() override { calls.push_back(tag + ".Awake"); }
    void OnEnable() override { calls.push_back(tag + ".OnEnable"); }
    void Start() override { calls.push_back(tag + ".Start"); }
    void Update() override { calls.push_back(tag + ".Update"); }
    void FixedUpdate() override { calls.push_back(tag + ".FixedUpdate"); }
    void LateUpdate() override { calls.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(tag + ".OnDestroy"); }
};

struct Idle : Component {};

struct OnlyLate : Component {
    int lates = 0;
    void LateUpdate() override { ++lates; }
};

struct Sibling : Component {};
// Notes during Awake whether a Sibling is already on the same object, so the result depends on
// when Awake runs.
struct SeesSiblingInAwake : Component {
    bool sawSibling = false;
    void Awake() override { sawSibling = GetComponent<Sibling>() != nullptr; }
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        calls.clear();
        EngineConfig cfg;
        cfg.dataDir = dir.path();
        engine = std::make_unique<Engine>(cfg);
    }
    void TearDown() override { engine.reset(); }
    testing_support::TempDir dir;
    std::unique_ptr<Engine> engine;
};

TEST_F(EngineTest, FrameRunsHooksInTheFixedOrder) {
    GameObject& a = engine->CreateGameObject("a");
    a.AddComponent<Recorder>("a");
    // Awake and OnEnable run inside AddComponent; Start waits for the first frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    calls.clear();
    engine->Tick(0.02f);  // exactly one fixed step
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(EngineTest, FixedStepsFollowScaledTimeAndStopAtTimeScaleZero) {
    GameObject& a = engine->CreateGameObject("a");
    a.AddComponent<Recorder>("a");
    auto fixedCount = [] { return std::count(calls.begin(), calls.end(), "a.FixedUpdate"); };
    // 0.1 s holds five steps of 0.02 s.
    engine->Tick(0.1f);
    EXPECT_EQ(fixedCount(), 5);
    calls.clear();
    Time::SetTimeScale(0.0f);
    engine->Tick(0.1f);
    EXPECT_EQ(fixedCount(), 0);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    // A time scale of zero stops the fixed steps but not the frame: Update still runs, with a
    // deltaTime of 0.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "a.Update"), 1);
}

// A pad starts its paying routine from a trigger contact, inside a fixed step: its waits must last as
// long late in a session as at its start, by the same clock the routines are resumed on.
struct WaitsFromAFixedStep : Component {
    int startAfterSteps = 0;
    int steps = 0;
    float startedAt = -1.0f;
    float resumedAt = -1.0f;
    void FixedUpdate() override {
        // Compares for equality so that the routine starts once, on that exact step.
        if (++steps != startAfterSteps) return;
        // Measured by counting frames, so the result does not lean on the engine clocks under
        // test.
        startedAt = static_cast<float>(Time::frameCount()) / 60.0f;
        StartRoutine(Wait());
    }
    // Runs up to co_await when started, and sets resumedAt only once the engine resumes it after
    // the wait.
    Routine Wait() {
        co_await WaitForSeconds{0.5f};
        resumedAt = static_cast<float>(Time::frameCount()) / 60.0f;
    }
};

TEST_F(EngineTest, ClocksAgreeAfterAnHourOfFrames) {
    auto& waiter = engine->CreateGameObject("w").AddComponent<WaitsFromAFixedStep>();
    waiter.startAfterSteps = 50 * 3600;  // an hour of 0.02 s steps
    // Five seconds more than the hour, which leaves ample room for the half-second wait to end.
    for (int frame = 0; frame < 60 * 3605; ++frame) engine->Tick(1.0f / 60.0f);
    const double frameClock = static_cast<double>(Time::frameCount()) / 60.0;
    EXPECT_NEAR(Time::time(), frameClock, 0.01);
    // The fixed clock moves in 0.02 s steps and can trail the frame clock by up to one step, hence
    // the wider tolerance.
    EXPECT_NEAR(Time::fixedTime(), frameClock, 0.03);
    // resumedAt starts at -1, so a wait that never ends fails here with a clear message.
    ASSERT_GT(waiter.resumedAt, 0.0f) << "the wait never ended";
    // A routine can only resume on a frame, so the wait is allowed to miss 0.5 s by one and a half
    // frames.
    EXPECT_NEAR(waiter.resumedAt - waiter.startedAt, 0.5f, 1.5f / 60.0f);
}

TEST_F(EngineTest, OnlyComponentsOverridingAHookAreVisited) {
    GameObject& o = engine->CreateGameObject("o");
    for (int i = 0; i < 100; ++i) o.AddComponent<Idle>();
    auto& late = o.AddComponent<OnlyLate>();
    // There are 101 components, but none overrides Update, so the list walked for that hook stays
    // empty.
    EXPECT_EQ(engine->updateListSize(), 0u);
    engine->Tick(1 / 60.f);
    EXPECT_EQ(late.lates, 1);
    EXPECT_EQ(Component::HooksOf<Idle>(), 0u);
    EXPECT_EQ(Component::HooksOf<OnlyLate>(), unsigned(Component::HOOK_LATE_UPDATE));
}

TEST_F(EngineTest, ComponentsRunInCreationOrderAcrossEnableChanges) {
    GameObject& o = engine->CreateGameObject("o");
    auto& first = o.AddComponent<Recorder>("1");
    o.AddComponent<Recorder>("2");
    engine->Tick(1 / 60.f);
    // Switching off and on must not move the component to the back: the order follows creation,
    // not the latest enabling.
    first.SetEnabled(false);
    first.SetEnabled(true);
    calls.clear();
    engine->Tick(1 / 60.f);
    std::vector<std::string> updates;
    for (auto& c : calls)
        if (c.ends_with(".Update")) updates.push_back(c);
    EXPECT_EQ(updates, (std::vector<std::string>{"1.Update", "2.Update"}));
}

TEST_F(EngineTest, DeactivationDisablesSubtreeAndReactivationDoesNotAwakeTwice) {
    GameObject& parent = engine->CreateGameObject("p");
    GameObject& child = engine->CreateGameObject("c", &parent.transform());
    child.AddComponent<Recorder>("c");
    calls.clear();
    // OnDisable reaches the child inside this call, without a tick. The child's own active flag
    // stays set; only its state in the hierarchy changes.
    parent.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_EQ(calls, (std::vector<std::string>{"c.OnDisable"}));
    calls.clear();
    engine->Tick(1 / 60.f);
    EXPECT_TRUE(calls.empty());
    parent.SetActive(true);
    // Awake already ran when the component was added, so coming back gives OnEnable alone.
    EXPECT_EQ(calls, (std::vector<std::string>{"c.OnEnable"}));
}

TEST_F(EngineTest, ComponentOnInactiveObjectAwakesWhenActivated) {
    GameObject& o = engine->CreateGameObject("o");
    o.SetActive(false);
    // On an inactive object AddComponent runs no hooks; both come later, inside SetActive(true).
    o.AddComponent<Recorder>("x");
    EXPECT_TRUE(calls.empty());
    o.SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"x.Awake", "x.OnEnable"}));
}

TEST_F(EngineTest, TemplateBuildDefersAwakeUntilTheTreeIsWired) {
    Prefab prefab("Thing", [](GameObject& root) {
        // Added before its Sibling on purpose: if Awake ran right inside AddComponent, as it does
        // on an ordinary active object, it would find nothing.
        auto& seer = root.AddComponent<SeesSiblingInAwake>();
        (void)seer;
        root.AddComponent<Sibling>();
    });
    GameObject& copy = engine->Instantiate(prefab);
    EXPECT_EQ(copy.name(), "Thing(Clone)");
    EXPECT_TRUE(copy.GetComponent<SeesSiblingInAwake>()->sawSibling);
}

TEST_F(EngineTest, DestroyReleasesAtEndOfFrameWithHooksOnce) {
    GameObject& parent = engine->CreateGameObject("p");
    parent.AddComponent<Recorder>("p");
    GameObject& child = engine->CreateGameObject("c", &parent.transform());
    child.AddComponent<Recorder>("c");
    const auto before = engine->objectCount();
    engine->Destroy(parent);
    // A repeated Destroy before the release must change nothing; the counts below check that the
    // hooks still run once.
    engine->Destroy(parent);
    // The child is marked along with its parent at once, while objectCount stays the same until
    // the tick.
    EXPECT_TRUE(child.destroyed());
    EXPECT_EQ(engine->objectCount(), before);
    calls.clear();
    engine->Tick(1 / 60.f);
    EXPECT_EQ(engine->objectCount(), before - 2);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "p.OnDestroy"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "c.OnDestroy"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "c.OnDisable"), 1);
}

TEST_F(EngineTest, WorldPoseFollowsParentAndSurvivesReparenting) {
    GameObject& parent = engine->CreateGameObject("p");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetRotation(quat::Euler(0, 90, 0));
    GameObject& child = engine->CreateGameObject("c", &parent.transform());
    // The yaw of 90° turns local (0, 0, 1) into world (1, 0, 0), so x = 10 + 1 = 11 and z = 0.
    child.transform().SetLocalPosition({0, 0, 1});  // one unit along the parent's forward (+X here)
    const Vector3 p = child.transform().position();
    EXPECT_NEAR(p.x, 11.0f, 1e-4f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
    // Only the parent moves here; the child's world position has to follow although it was read
    // before.
    parent.transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(child.transform().position().x, 1.0f, 1e-4f);
    // Passing true keeps the world pose. Keeping the local values instead would leave the child at
    // (0, 0, 1) without the turn.
    child.transform().SetParent(nullptr, true);
    EXPECT_NEAR(child.transform().position().x, 1.0f, 1e-4f);
    EXPECT_EQ(parent.transform().childCount(), 0);
    EXPECT_NEAR(quat::EulerAngles(child.transform().rotation()).y, 90.0f, 1e-2f);
}

TEST_F(EngineTest, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    engine->CreateGameObject("bad").AddComponent<Thrower>();
    auto& late = engine->CreateGameObject("good").AddComponent<OnlyLate>();
    engine->Tick(1 / 60.f);
    // LateUpdate comes after the phase that threw, so a count of 1 shows that the frame went on
    // past it.
    EXPECT_EQ(late.lates, 1);
    // The log line names the hook, the object and the exception's text.
    EXPECT_TRUE(Log::Contains("Update of bad threw: boom"));
}

// Not a Component, so it stands for an interface that components can be looked up by.
struct Labelled {
    virtual ~Labelled() = default;
};
struct Shelf : Component {};
// Matches a look-up for Shelf as well as one for Labelled, while Crate matches only Labelled.
struct LabelledShelf : Shelf, Labelled {};
struct Crate : Component, Labelled {};

/// What FindObjectsOfType must give: every object alive, in creation order, each one's components in order.
template <typename T>
std::vector<T*> WalkEverything(const Engine& engine, bool includeInactive) {
    // Looks at all components on each call and remembers nothing, which makes it a yardstick for
    // the engine's own look-up.
    std::vector<T*> out;
    for (GameObject* object : engine.AllObjects()) {
        // Objects marked as destroyed are skipped before their release. Components are not checked
        // for such a mark, so one waiting for release counts as long as its object still lists it.
        if (object->destroyed() || (!includeInactive && !object->activeInHierarchy())) continue;
        for (const auto& c : object->components())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

TEST_F(EngineTest, FindObjectsOfTypeKeepsUpWithAddsReleasesAndActivation) {
    // Compares all forms of the look-up with the walk, with and without inactive objects; when
    // names the stage in a failure message.
    auto expectWalkOrder = [&](const char* when) {
        SCOPED_TRACE(when);
        for (bool inactive : {false, true}) {
            EXPECT_EQ(engine->FindObjectsOfType<Shelf>(inactive), WalkEverything<Shelf>(*engine, inactive));
            EXPECT_EQ(engine->FindObjectsOfType<Labelled>(inactive),
                      WalkEverything<Labelled>(*engine, inactive));
            const std::vector<Shelf*> shelves = WalkEverything<Shelf>(*engine, inactive);
            EXPECT_EQ(engine->FindObjectOfType<Shelf>(inactive), shelves.empty() ? nullptr : shelves.front());
            std::vector<Shelf*> buffer{nullptr};  // a reused buffer starts over
            engine->FindObjectsOfType(buffer, inactive);
            EXPECT_EQ(buffer, shelves);
        }
    };
    GameObject& a = engine->CreateGameObject("a");
    a.AddComponent<Shelf>();
    GameObject& b = engine->CreateGameObject("b");
    b.AddComponent<Crate>();
    // Looking up before any change matters: the later stages must not be answered with what was
    // found here.
    expectWalkOrder("first look-up");
    GameObject& c = engine->CreateGameObject("c", &b.transform());
    c.AddComponent<LabelledShelf>();
    a.AddComponent<LabelledShelf>();  // an older object gains one: it comes before c's
    expectWalkOrder("after adding to a new and an old object");
    // Takes c out as well, since c is a child of b.
    b.SetActive(false);
    expectWalkOrder("with b and its child inactive");
    b.SetActive(true);
    Component& doomed = *a.GetComponent<Shelf>();
    engine->Destroy(doomed);
    expectWalkOrder("with a component waiting for release");
    engine->Destroy(c);
    expectWalkOrder("with an object waiting for release");
    engine->Tick(1 / 60.f);
    expectWalkOrder("after the releases");
    // There were three shelves, two on a and one on c; one of a's was destroyed and c took its own
    // along.
    EXPECT_EQ(engine->FindObjectsOfType<Shelf>().size(), 1u);
    // A template built afterwards is found, and its builder may already look itself up.
    std::size_t seenWhileBuilding = 0;
    Prefab prefab("Rack", [&](GameObject& root) {
        root.AddComponent<Shelf>();
        // The shelf left on a plus the one just added make 2, although the builder has not
        // returned yet.
        seenWhileBuilding = engine->FindObjectsOfType<Shelf>().size();
    });
    engine->Instantiate(prefab);
    EXPECT_EQ(seenWhileBuilding, 2u);
    expectWalkOrder("after a template build");
}

int resetCount = 0;
// Registers a block that runs when an engine is destroyed; counting the runs makes that visible.
TOYSHOP_STATIC_RESET({ ++resetCount; });

TEST(EngineLifetime, DestroyingTheEngineRunsStaticResets) {
    Log::SetEcho(false);
    testing_support::TempDir dir;
    // Engines of earlier tests in the same process may have raised the count already, so only the
    // difference is checked.
    const int before = resetCount;
    {
        EngineConfig cfg;
        cfg.dataDir = dir.path();
        // Lives on the stack, so the closing brace destroys it and runs the resets before the
        // count is read.
        Engine engine(cfg);
        engine.CreateGameObject("x").AddComponent<Recorder>("x");
    }
    EXPECT_EQ(resetCount, before + 1);
}

}  // namespace
