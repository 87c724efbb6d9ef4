/*
 * Exercises an event that only its named owner classes can raise while any code may listen.
 * Listeners joined with Add are dropped by the event itself, while those joined with Subscribe
 * last as long as the Subscription handle that was returned. The tests raise events through small
 * owner types and record what each listener heard, mostly while listeners leave, join or replace
 * the event in mid-raise.
 */
#include "platform/event.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

using platform::Event;
using platform::Subscription;

namespace {

/// Owns an event and raises it; everyone else only listens.
struct Announcer {
    // Invoke is open to the first template argument; the remaining ones are what each listener
    // receives.
    Event<Announcer, int> OnNumber;
    void Announce(int value) { OnNumber.Invoke(value); }
};

// Declared early because Shared names it, while its own body needs Shared to be complete.
class SecondAnnouncer;
/// An event two classes may raise.
struct Shared {
    Event<platform::RaisedBy<Announcer, SecondAnnouncer>> OnSomething;
};
class SecondAnnouncer {
public:
    static void Announce(Shared& shared) { shared.OnSomething.Invoke(); }
};

// Access is checked inside the requires expression, so an Invoke this scope may not call makes the
// concept false instead of breaking the build.
template <typename E, typename... Args>
concept RaisableFromOutside = requires(E& event, Args... args) {
    event.Invoke(args...);
};

static_assert(!RaisableFromOutside<Event<Announcer, int>, int>, "only the owner raises an event");
static_assert(!RaisableFromOutside<Event<platform::RaisedBy<Announcer, SecondAnnouncer>>>,
              "only the listed classes raise an event");

TEST(Event, ListenersRunInOrderAndMayLeaveOrJoinWhileRaised) {
    Announcer announcer;
    std::vector<int> seen;
    std::vector<Subscription> joined;
    announcer.OnNumber.Add([&](int v) { seen.push_back(v); });
    Subscription second;
    // The handle has to exist before this assignment, since the listener captures it by reference
    // and ends itself on its first call.
    second = announcer.OnNumber.Subscribe([&](int v) {
        seen.push_back(v * 10);
        second.Reset();
    });
    // The new handle is stored in joined because a dropped one would end its listener at once.
    announcer.OnNumber.Add([&](int v) {
        seen.push_back(v * 100);
        joined.push_back(
            announcer.OnNumber.Subscribe([&](int) { seen.push_back(-1); }));  // from the next raise
    });
    announcer.Announce(1);
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 100}));
    seen.clear();
    announcer.Announce(2);
    // The second listener left in the first raise, so there is no 20; the -1 comes from the
    // listener that joined then.
    EXPECT_EQ(seen, (std::vector<int>{2, 200, -1}));
    // Two added listeners plus one newcomer from each of the two raises.
    EXPECT_EQ(announcer.OnNumber.Count(), 4u);
    joined.clear();
    EXPECT_EQ(announcer.OnNumber.Count(), 2u);
}

TEST(Event, ASubscriptionEndsWithItsHolderAndMovesWithIt) {
    Announcer announcer;
    int heard = 0;
    std::optional<Subscription> kept;
    {
        Subscription scoped = announcer.OnNumber.Subscribe([&](int) { ++heard; });
        EXPECT_TRUE(scoped.Active());
        announcer.Announce(0);
        // The move hands the listener over, so the end of this scope destroys an empty handle and
        // heard can go from 1 to 2.
        kept.emplace(std::move(scoped));
        EXPECT_FALSE(scoped.Active());  // NOLINT(bugprone-use-after-move): a moved-from one is empty
    }
    announcer.Announce(0);
    EXPECT_EQ(heard, 2) << "the moved subscription still listens";
    kept.reset();
    announcer.Announce(0);
    EXPECT_EQ(heard, 2) << "gone with its holder";
    EXPECT_TRUE(announcer.OnNumber.Empty());

    Subscription reassigned = announcer.OnNumber.Subscribe([&](int) { heard += 10; });
    reassigned = announcer.OnNumber.Subscribe([&](int) { heard += 100; });
    announcer.Announce(0);
    // 2 + 100: had the old listener survived the assignment, this would be 112.
    EXPECT_EQ(heard, 102) << "assigning a new subscription ends the old one";
}

TEST(Event, OutlivingOrReplacingTheEventIsHarmless) {
    Subscription orphan;
    {
        Announcer gone;
        orphan = gone.OnNumber.Subscribe([](int) {});
    }
    EXPECT_FALSE(orphan.Active());
    orphan.Reset();  // its event is gone: nothing to remove

    // A listener may replace the event it is raised from (a restart clearing the process-wide events).
    Announcer announcer;
    int later = 0;
    Subscription first = announcer.OnNumber.Subscribe([&](int) { announcer.OnNumber = {}; });
    Subscription second = announcer.OnNumber.Subscribe([&](int) { ++later; });
    announcer.Announce(0);
    EXPECT_EQ(later, 1) << "the raise runs to its end on the list it started with";
    EXPECT_FALSE(second.Active());
    announcer.Announce(0);
    EXPECT_EQ(later, 1);

    // A listener that holds its own subscription ends it as it goes, however the list drops it.
    for (int way = 0; way < 3; ++way) {
        auto owner = std::make_unique<Announcer>();
        // The event owns the listener and the listener owns its own subscription, so dropping the
        // listener ends a subscription on the very list being emptied.
        auto own = std::make_shared<Subscription>();
        *own = owner->OnNumber.Subscribe([own](int) {});
        owner->OnNumber.Add([](int) {});
        own.reset();
        // Way 0 clears the list, way 1 assigns an empty event, and way 2 leaves it to the owner's
        // destructor.
        if (way == 0) owner->OnNumber.Clear();
        if (way == 1) owner->OnNumber = {};
        owner.reset();
    }
    {
        Announcer once;
        int calls = 0;
        auto own = std::make_shared<Subscription>();
        *own = once.OnNumber.Subscribe([own, &calls](int) {
            ++calls;
            own->Reset();
        });
        own.reset();
        once.Announce(0);
        once.Announce(0);
        EXPECT_EQ(calls, 1) << "a listener may end its own subscription while it runs";
        EXPECT_TRUE(once.OnNumber.Empty());
    }

    Shared shared;
    int something = 0;
    shared.OnSomething.Add([&] { ++something; });
    SecondAnnouncer::Announce(shared);
    EXPECT_EQ(something, 1);
}

}  // namespace
