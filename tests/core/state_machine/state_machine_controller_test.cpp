/*
 * Drives a state machine with states that write each callback to a shared trace, then compares the
 * trace with the exact expected order. Initialise registers the states and activates the default
 * one, SetState switches, and the actor's per-frame Update forwards to the active state. Hooks on
 * the recording states let a test call back into the machine in the middle of a callback, where
 * the order of its internal steps matters most. Tests usually clear the trace after the set-up so
 * that only the step under test is compared.
 */
#include "core/state_machine/state_machine_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/state_machine/state_behaviour.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "support/temp_dir.h"

using platform::Log;
using Velmora::BaseStateBehaviour;
using Velmora::StateBehaviour;

namespace {

// The numbers appear in the trace as "cur=N" and in the refusal message. Ghost is never
// registered, and Disabled stands for having no active state.
enum class TestState : int { Disabled = 0, Idle = 1, Walking = 2, Paying = 3, Ghost = 9 };

// Needed because the types refer to each other: the state takes the controller as a template
// argument, and the controller takes the actor. The state's callbacks are defined further down,
// where the controller is complete.
class Actor;
class TestController;

/// Writes every call it gets, with what the controller reports at that moment, to a shared trace.
class RecordingState : public StateBehaviour<TestController> {
public:
    RecordingState(TestController& controller, std::string name_, std::vector<std::string>& trace_)
        : StateBehaviour(controller), name(std::move(name_)), trace(&trace_) {}

    void OnStateRegistered() override;
    void OnStateActivated() override;
    void OnStateDisabled() override;
    void OnStateUpdate() override;

    std::string name;
    std::vector<std::string>* trace;
    // Optional hooks, run after the callback has written its own trace line, so anything a hook
    // causes appears behind that line.
    std::function<void(RecordingState&)> onActivated;
    std::function<void(RecordingState&)> onUpdate;
    int updates = 0;
    // A value handed in from outside. It starts at 0, which lets a test tell a fresh state object
    // from a reused one.
    int payload = 0;

private:
    std::string Now() const;
};

class TestController : public Velmora::StateMachineController<Actor, TestState> {
public:
    explicit TestController(std::vector<std::string>& trace_, bool registerIdleTwice_ = false)
        : trace(&trace_), registerIdleTwice(registerIdleTwice_) {}

    // Dereferences the result, so it may only be asked for a registered state; GetState returns
    // null for the others.
    RecordingState& State(TestState state) { return *GetState<RecordingState>(state); }

    std::vector<std::string>* trace;
    bool registerIdleTwice;

protected:
    // The order here is the order of the "reg" lines the tests expect.
    void RegisterStates() override {
        RegisterState(std::make_unique<RecordingState>(*this, "Idle", *trace), TestState::Idle);
        // The second Idle has another name, so the trace and the lookup show which of the two was
        // kept.
        if (registerIdleTwice)
            RegisterState(std::make_unique<RecordingState>(*this, "Idle again", *trace), TestState::Idle);
        RegisterState(std::make_unique<RecordingState>(*this, "Walking", *trace), TestState::Walking);
        auto paying = std::make_unique<RecordingState>(*this, "Paying", *trace);
        paying->payload = 15;  // set before registration, as states that need values from the start are
        RegisterState(std::move(paying), TestState::Paying);
    }
};

/// An actor that advances its machine every frame, as customers and workers do.
class Actor : public platform::Component {
public:
    void Update() override {
        // The component exists before its controller is assigned, hence the check. The frame is
        // counted after the call, so a switch made during the update must return normally for the
        // count to rise.
        if (controller) controller->UpdateActiveState();
        ++frames;
    }
    std::unique_ptr<TestController> controller;
    int frames = 0;
};

// Gives the controller's view at the moment of the call, for example " cur=1 active". The current
// state and the active object are reported separately, so a callback made while the two disagree
// shows up in the trace.
std::string RecordingState::Now() const {
    const auto& c = StateMachineController();
    return " cur=" + std::to_string(static_cast<int>(c.CurrentState())) +
           (c.ActiveStateBehaviour() == this ? " active" : "");
}
void RecordingState::OnStateRegistered() {
    // Shows whether the parent was already set when the state was registered; states may rely on
    // it from that point on.
    trace->push_back("reg " + name + (StateMachineController().ParentBehaviour() ? " parent" : " orphan"));
}
void RecordingState::OnStateActivated() {
    trace->push_back("act " + name + Now());
    if (onActivated) onActivated(*this);
}
void RecordingState::OnStateDisabled() {
    trace->push_back("dis " + name + Now());
}
void RecordingState::OnStateUpdate() {
    ++updates;
    trace->push_back("upd " + name);
    if (onUpdate) onUpdate(*this);
}

using Trace = std::vector<std::string>;

class StateMachineTest : public ::testing::Test {
protected:
    // Creates the controller but does not initialise it, so a test chooses the default state and
    // can look at the machine before its first start.
    StateMachineTest() {
        Log::SetEcho(false);
        Log::Clear();
        actor = &engine.CreateGameObject("Visitor").AddComponent<Actor>();
        actor->controller = std::make_unique<TestController>(trace);
    }
    static platform::EngineConfig Config(const testing_support::TempDir& dir) {
        platform::EngineConfig cfg;
        cfg.dataDir = dir.path();
        return cfg;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Tick(1.0f / 60.0f);
    }
    TestController& Machine() { return *actor->controller; }

    // Declaration order matters: the configuration takes its path from the folder, and the engine
    // is built from the configuration.
    testing_support::TempDir dir;
    platform::EngineConfig cfg = Config(dir);
    platform::Engine engine{cfg};
    Trace trace;
    Actor* actor = nullptr;
};

TEST_F(StateMachineTest, InitialiseRegistersEveryStateBeforeActivatingTheDefault) {
    EXPECT_EQ(Machine().CurrentState(), TestState::Disabled);
    EXPECT_EQ(Machine().ActiveStateBehaviour(), nullptr);
    Machine().Initialise(actor, TestState::Walking);
    EXPECT_EQ(trace, (Trace{"reg Idle parent", "reg Walking parent", "reg Paying parent",
                            "act Walking cur=2 active"}));
    EXPECT_EQ(Machine().ParentBehaviour(), actor);
    EXPECT_EQ(Machine().ActiveStateBehaviour(), Machine().GetState(TestState::Walking));
    EXPECT_EQ(Machine().State(TestState::Paying).payload, 15);
}

TEST_F(StateMachineTest, SwitchDisablesTheOldStateBeforeActivatingTheNew) {
    Machine().Initialise(actor, TestState::Idle);
    trace.clear();
    Machine().SetState(TestState::Paying);
    // The old state still sees itself as current while it is disabled (cur=1), and the new one
    // already sees itself as current when it is activated (cur=3).
    EXPECT_EQ(trace, (Trace{"dis Idle cur=1 active", "act Paying cur=3 active"}));
    EXPECT_EQ(Machine().CurrentState(), TestState::Paying);
}

TEST_F(StateMachineTest, FramesAdvanceTheActiveStateAndRepeatedSwitchesDoNothing) {
    Machine().Initialise(actor, TestState::Idle);
    Machine().State(TestState::Idle).onUpdate = [](RecordingState& self) {
        // Frame 1 brings the count to 1 and returns; frame 2 brings it to 2 and makes the switch.
        if (self.updates < 2) return;
        auto& machine = self.StateMachineController();
        machine.State(TestState::Walking).payload = 42;  // handed over before the switch
        machine.SetState(TestState::Walking);
        // The second request names the state that is already current, so it must add neither a
        // "dis" nor an "act" line.
        machine.SetState(TestState::Walking);
    };
    Machine().State(TestState::Walking).onActivated = [](RecordingState& self) {
        self.trace->push_back("got " + std::to_string(self.payload));
    };
    trace.clear();
    // Frames 1 and 2 update Idle, and Walking gets its first update in frame 3, not in the frame
    // of the switch. That leaves two Walking updates out of four frames.
    Step(4);
    EXPECT_EQ(trace, (Trace{"upd Idle", "upd Idle", "dis Idle cur=1 active", "act Walking cur=2 active",
                            "got 42", "upd Walking", "upd Walking"}));
    EXPECT_EQ(actor->frames, 4);
}

TEST_F(StateMachineTest, SwitchAskedForWhileActivatingTakesEffectAtOnce) {
    Machine().Initialise(actor, TestState::Idle);
    Machine().State(TestState::Walking).onActivated = [](RecordingState& self) {
        self.StateMachineController().SetState(TestState::Paying);
    };
    trace.clear();
    // The inner switch to Paying runs to its end before this outer call returns. The outer call
    // must therefore write nothing to the current state after the activation callback, or it would
    // put Walking back.
    Machine().SetState(TestState::Walking);
    EXPECT_EQ(trace, (Trace{"dis Idle cur=1 active", "act Walking cur=2 active", "dis Walking cur=2 active",
                            "act Paying cur=3 active"}));
    EXPECT_EQ(Machine().CurrentState(), TestState::Paying);
    EXPECT_EQ(Machine().ActiveStateBehaviour(), Machine().GetState(TestState::Paying));
}

TEST_F(StateMachineTest, DisabledDefaultLeavesNoActiveState) {
    Machine().Initialise(actor, TestState::Disabled);
    EXPECT_EQ(trace, (Trace{"reg Idle parent", "reg Walking parent", "reg Paying parent"}));
    EXPECT_EQ(Machine().ActiveStateBehaviour(), nullptr);
    Step(2);
    EXPECT_EQ(trace.size(), 3u) << "nothing is forwarded while no state is active";
    Machine().SetState(TestState::Idle);
    EXPECT_EQ(trace.back(), "act Idle cur=1 active") << "no state to disable on the first switch";
}

TEST_F(StateMachineTest, UnregisteredStatesAreRefusedAndLogged) {
    // Disabled is accepted as a default by Initialise, yet refused here like any state without a
    // registered object.
    for (const TestState target : {TestState::Ghost, TestState::Disabled}) {
        SCOPED_TRACE(static_cast<int>(target));
        // Initialising again also puts the second round back on Idle with new states.
        Machine().Initialise(actor, TestState::Idle);
        trace.clear();
        Log::Clear();
        Machine().SetState(target);
        EXPECT_TRUE(trace.empty()) << "the running state is not disabled for a switch that cannot happen";
        EXPECT_EQ(Machine().CurrentState(), TestState::Idle);
        EXPECT_TRUE(Log::Contains("TestController: cannot switch to unregistered state (" +
                                  std::to_string(static_cast<int>(target)) + ")"));
        EXPECT_EQ(Machine().GetState(target), nullptr);
    }
}

TEST_F(StateMachineTest, RegisteringAStateTwiceKeepsTheFirst) {
    // A machine of its own, used beside the actor's one, because registering twice is chosen in
    // the constructor.
    TestController machine(trace, true);
    machine.Initialise(actor, TestState::Idle);
    // The rejected duplicate leaves no "reg" line, so it never gets its registration callback.
    EXPECT_EQ(trace,
              (Trace{"reg Idle parent", "reg Walking parent", "reg Paying parent", "act Idle cur=1 active"}));
    EXPECT_EQ(machine.State(TestState::Idle).name, "Idle");
    EXPECT_TRUE(Log::Contains("state registered twice"));
}

TEST_F(StateMachineTest, EveryLifeStartsWithFreshStates) {
    // Covers both ways to begin a new life: replacing the controller, and initialising the same
    // one again.
    for (const bool newController : {true, false}) {
        SCOPED_TRACE(newController ? "new controller" : "same controller again");
        Machine().Initialise(actor, TestState::Idle);
        Machine().SetState(TestState::Walking);
        // Leaves marks on Walking, a payload and three updates, that must be gone after the
        // restart.
        Machine().State(TestState::Walking).payload = 7;
        Step(3);
        trace.clear();

        if (newController) actor->controller = std::make_unique<TestController>(trace);
        Machine().Initialise(actor, TestState::Idle);
        EXPECT_EQ(trace, (Trace{"reg Idle parent", "reg Walking parent", "reg Paying parent",
                                "act Idle cur=1 active"}))
            << "the last state of the old life is dropped without being disabled";
        EXPECT_EQ(Machine().State(TestState::Walking).payload, 0);
        EXPECT_EQ(Machine().State(TestState::Walking).updates, 0);
    }
}

TEST_F(StateMachineTest, ReinitialisingFromInsideAStateIsSafe) {
    Machine().Initialise(actor, TestState::Idle);
    Machine().State(TestState::Idle).onUpdate = [](RecordingState& self) {
        auto& machine = self.StateMachineController();
        machine.Initialise(machine.ParentBehaviour(), TestState::Paying);
        // Reads the old state after Initialise has replaced it. The running hook is itself a
        // member of that state, so the machine must keep replaced states alive until their
        // callback has returned.
        self.trace->push_back("still " + self.name);  // the old state object is still there
    };
    Step();
    // The new states were registered and Paying activated inside the hook, so this line comes
    // after theirs.
    EXPECT_EQ(trace.back(), "still Idle");
    EXPECT_EQ(Machine().CurrentState(), TestState::Paying);
}

}  // namespace
