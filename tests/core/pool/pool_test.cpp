/*
 * Takes copies from pools, gives them back, destroys them and checks what the next take hands out,
 * for single templates, weighted sets, component-typed pools and pool settings. A Pool is filled
 * by Initialize or by its first take; a take then walks the entries in order, uses a free copy or
 * replaces a destroyed one, and grows only if allowed. The copy's own active flag is the shared
 * state: switching it off gives the copy back. Destroyed objects are freed during a tick, so Step
 * separates destroying from checking the null entries.
 */
#include "core/pool/pool.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/pool/pool_generic.h"
#include "core/pool/pool_manager.h"
#include "core/pool/pool_settings.h"
#include "core/pool/runtime_generic_pool.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "support/temp_dir.h"

using platform::GameObject;
using platform::Log;
using platform::Prefab;
using platform::Vector3;
using Velmora::Pool;
using Velmora::PooledObjectSettings;
using Velmora::PoolGeneric;
using Velmora::PoolSettings;

namespace {

/// Records where its object stood when it was switched on.
struct ToyMarker : platform::Component {
    Vector3 positionAtEnable{0.0f};
    // Borrowed pointer; it stays null when the object was switched on at the scene root.
    platform::Transform* parentAtEnable = nullptr;
    // Keeps the placement of this very moment. Looking at the transform after a take could not
    // tell whether the copy was placed before or after it was activated.
    void OnEnable() override {
        positionAtEnable = transform().position();
        parentAtEnable = transform().parent();
    }
};

Prefab MakeTemplate(const std::string& name) {
    return Prefab(name, [](GameObject& root) { root.AddComponent<ToyMarker>(); });
}

// Searching backwards from position 0 can match only at the start, so the rest of the text is
// never scanned.
bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.rfind(prefix, 0) == 0;
}

class PoolTest : public ::testing::Test {
protected:
    PoolTest() {
        Log::SetEcho(false);
        Log::Clear();
    }

    // Called while the fixture's members are still being initialised, so it is static and gets the
    // directory as an argument instead of reading other members.
    static platform::EngineConfig Config(const testing_support::TempDir& dir) {
        platform::EngineConfig cfg;
        cfg.dataDir = dir.path();
        cfg.seed = 7;
        return cfg;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Tick(1.0f / 60.0f);
    }
    GameObject& Container(const std::string& name = "Container") { return engine.CreateGameObject(name); }

    // The order matters: the config is made from the directory and the engine from the config.
    // Pools are locals of the tests, so they end before the engine does.
    testing_support::TempDir dir;
    platform::EngineConfig cfg = Config(dir);
    platform::Engine engine{cfg};
    Prefab toy = MakeTemplate("Toy");
};

TEST_F(PoolTest, GrowsOneCopyAtATimeOnlyWhenAllowed) {
    struct Case {
        int size;
        bool willGrow;
        int takes;
        int handedOut;
    };
    // Each row gives size, growth, takes and copies handed out. {2, true, 3, 3} uses both initial
    // copies and adds one, while {2, false, 3, 2} gets null on the third take.
    const Case cases[] = {{0, true, 3, 3}, {2, true, 3, 3}, {2, false, 3, 2}, {0, false, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.size) + (c.willGrow ? " growing" : " fixed"));
        Pool pool(PoolSettings("Toys", toy, c.size, c.willGrow));
        EXPECT_FALSE(pool.Inited());
        EXPECT_EQ(pool.ObjectsCount(), 0) << "nothing is copied before the first take";
        int handedOut = 0;
        for (int i = 0; i < c.takes; ++i) {
            GameObject* taken = pool.GetPooledObject();
            if (!taken) continue;
            ++handedOut;
            EXPECT_TRUE(taken->activeSelf());
        }
        EXPECT_EQ(handedOut, c.handedOut);
        // The first take fills the pool to its full size, and growth adds only what is short. For
        // size 2 and three takes that gives max(2, 3) = 3 when growing and max(2, 2) = 2 when
        // fixed.
        EXPECT_EQ(pool.ObjectsCount(), std::max(c.size, c.handedOut));
    }
}

TEST_F(PoolTest, DeactivatingACopyGivesItBack) {
    Pool pool(PoolSettings("Toys", toy, 0, true));
    GameObject* first = pool.GetPooledObject();
    ASSERT_NE(first, nullptr);
    first->SetActive(false);
    EXPECT_EQ(pool.GetPooledObject(), first);
    EXPECT_EQ(pool.ObjectsCount(), 1);

    // Taken without activating, a copy still counts as free until its user activates it.
    GameObject* idle = pool.GetPooledObject(false);
    ASSERT_NE(idle, nullptr);
    EXPECT_FALSE(idle->activeSelf());
    EXPECT_EQ(pool.GetPooledObject(false), idle);
    idle->SetActive(true);
    GameObject* next = pool.GetPooledObject();
    EXPECT_NE(next, idle);
    EXPECT_NE(next, first);
    // The first copy is active from its second take and the idle one was activated by hand, so the
    // last take found nothing free and made the third.
    EXPECT_EQ(pool.ObjectsCount(), 3);
}

TEST_F(PoolTest, CopiesAreNamedWithTheCountOfEveryCopyMade) {
    Pool toys(PoolSettings("Toys", toy, 2, true));
    Pool bills(PoolSettings(MakeTemplate("Bill"), 1, false));
    EXPECT_EQ(bills.Name(), "Bill") << "a pool made from a template alone is named after it";
    toys.Initialize();
    bills.Initialize();
    ASSERT_EQ(toys.PooledObjects().size(), 2u);
    EXPECT_EQ(toys.PooledObjects()[0]->name(), "Toy(Clone) 1");
    EXPECT_EQ(toys.PooledObjects()[1]->name(), "Toy(Clone) 2");
    // One counter serves all pools. The toys are filled first and use 1 and 2, which leaves 3 for
    // the bill; swapping the two Initialize calls would change these names.
    EXPECT_EQ(bills.PooledObjects()[0]->name(), "Bill(Clone) 3");

    // Two takes use up the initial copies and the third makes the pool grow, which creates copy
    // number 4.
    for (int i = 0; i < 3; ++i) ASSERT_NE(toys.GetPooledObject(), nullptr);
    EXPECT_EQ(toys.PooledObjects()[2]->name(), "Toy(Clone) e4") << "copies made by growth carry an e";

    engine.Destroy(*toys.PooledObjects()[0]);
    Step();
    // Place 1 now holds a free copy, but the walk reaches the emptied place 0 first. The take
    // therefore makes copy 5 there instead of reusing the free one.
    toys.PooledObjects()[1]->SetActive(false);
    ASSERT_NE(toys.GetPooledObject(), nullptr);
    EXPECT_EQ(toys.PooledObjects()[0]->name(), "Toy(Clone) 5")
        << "a replacement is named like an initial copy";
    EXPECT_EQ(Velmora::PoolManager::SpawnedObjectsAmount(), 5);
}

TEST_F(PoolTest, DestroyedCopyIsReplacedAtItsPlace) {
    for (const bool released : {false, true}) {
        SCOPED_TRACE(released ? "freed at the end of the frame" : "destroyed this frame");
        // Without the step the object is destroyed but not yet freed; with it, the entry has
        // already become null. The next take has to treat both states alike and fill the same
        // place.
        Pool pool(PoolSettings("Toys", toy, 3, false));
        std::vector<GameObject*> taken;
        for (int i = 0; i < 3; ++i) taken.push_back(pool.GetPooledObject());
        // Saved before the destruction, because the object may be freed by the time the names are
        // compared.
        const std::string oldName = taken[1]->name();
        engine.Destroy(*taken[1]);
        if (released) {
            Step();
            EXPECT_EQ(pool.PooledObjects()[1], nullptr) << "the pool heard that its copy was freed";
        }

        GameObject* replacement = pool.GetPooledObject();
        ASSERT_NE(replacement, nullptr) << "a fixed pool still replaces what others destroyed";
        ASSERT_EQ(pool.PooledObjects().size(), 3u);
        EXPECT_EQ(pool.PooledObjects()[1], replacement);
        // Copy numbers are not reused: in the first round copies 1 to 3 are made, number 2 is
        // destroyed and its replacement becomes number 4. The name tells them apart even if the
        // new object were to get the old address.
        EXPECT_NE(replacement->name(), oldName);
        EXPECT_TRUE(replacement->activeSelf());
        EXPECT_EQ(pool.PooledObjects()[0], taken[0]);
        EXPECT_EQ(pool.PooledObjects()[2], taken[2]);
        // Lets the object destroyed in the first round be freed before the next round starts.
        Step();
    }
}

TEST_F(PoolTest, HierarchyTakeCountsCopiesUnderInactiveParents) {
    GameObject& container = Container();
    Pool pool(PoolSettings("Toys", toy, 1, false, &container.transform()));
    GameObject* taken = pool.GetPooledObject();
    ASSERT_NE(taken, nullptr);
    // Switching off the container leaves the copy's own flag on. The two takes below differ only
    // in which of these states they read, and since the pool cannot grow, null means that nothing
    // counted as free.
    container.SetActive(false);
    EXPECT_EQ(pool.GetPooledObject(), nullptr) << "active itself, so not free";
    EXPECT_EQ(pool.GetHierarchyPooledObject(), taken) << "inactive in the hierarchy, so free";
}

TEST_F(PoolTest, TakenCopyIsPlacedBeforeItIsActivated) {
    GameObject& parent = Container("Rack");
    parent.transform().SetPosition({10.0f, 0.0f, 0.0f});
    Pool pool(PoolSettings("Toys", toy, 1, false));
    GameObject* taken = pool.GetPooledObject(PooledObjectSettings()
                                                 .SetParent(&parent.transform())
                                                 .SetLocalPosition({1.0f, 2.0f, 3.0f})
                                                 .SetLocalScale({2.0f, 2.0f, 2.0f}));
    ASSERT_NE(taken, nullptr);
    const auto* marker = taken->GetComponent<ToyMarker>();
    EXPECT_EQ(marker->parentAtEnable, &parent.transform());
    // The rack stands at x = 10 without rotation or scale, so local (1, 2, 3) becomes (11, 2, 3)
    // in the world. The marker could not have seen this in OnEnable if the copy had been activated
    // before it was placed.
    EXPECT_EQ(marker->positionAtEnable, Vector3(11.0f, 2.0f, 3.0f));
    EXPECT_EQ(taken->transform().localScale(), Vector3(2.0f));

    taken->SetActive(false);
    // The overload for a point sets a world position: x is 0 here although the copy last stood
    // under a parent at x = 10.
    GameObject* atPoint = pool.GetPooledObject(Vector3(0.0f, 0.0f, 5.0f));
    EXPECT_EQ(atPoint, taken);
    EXPECT_EQ(atPoint->transform().position(), Vector3(0.0f, 0.0f, 5.0f));
}

TEST_F(PoolTest, MultiPoolChoosesTemplatesByWeight) {
    struct Case {
        std::vector<int> weights;
    };
    const Case cases[] = {{{1, 1, 1}}, {{1, 3, 6}}, {{0, 5}}};
    constexpr int TAKES = 6000;
    for (const Case& c : cases) {
        std::vector<Pool::MultiPoolPrefab> prefabs;
        int total = 0;
        for (std::size_t i = 0; i < c.weights.size(); ++i) {
            prefabs.emplace_back(MakeTemplate("T" + std::to_string(i)), c.weights[i]);
            total += c.weights[i];
        }
        Pool pool(PoolSettings("Mixed", prefabs, 0, true));
        std::map<std::string, int> counts;
        for (int i = 0; i < TAKES; ++i) {
            GameObject* taken = pool.GetPooledObject();
            ASSERT_NE(taken, nullptr);
            // A copy's name begins with that of its template, so the first two characters, such as
            // T0, tell which one was chosen. This holds only while the index has a single digit.
            ++counts[taken->name().substr(0, 2)];
            // Given back at once, so that later choices of this template reuse the copy instead of
            // growing the pool on each of the 6000 takes.
            taken->SetActive(false);
        }
        for (std::size_t i = 0; i < c.weights.size(); ++i) {
            SCOPED_TRACE("template " + std::to_string(i));
            const double share = counts["T" + std::to_string(i)] / static_cast<double>(TAKES);
            // For weights 1, 3 and 6 the total is 10 and the shares are 0.1, 0.3 and 0.6, or about
            // 600, 1800 and 3600 takes. The tolerance of 0.03 is 180 takes, over four times the
            // standard deviation of at most about 39.
            EXPECT_NEAR(share, c.weights[i] / static_cast<double>(total), 0.03);
            if (c.weights[i] > 0) {
                EXPECT_GT(counts["T" + std::to_string(i)], 0);
            }
        }
        // Returned copies are reused: one copy per template that was ever chosen.
        EXPECT_LE(pool.ObjectsCount(), static_cast<int>(c.weights.size()));
    }
    EXPECT_FALSE(Log::Contains("out of weights sum range"));
}

TEST_F(PoolTest, WeightsThatSumToNothingFallBackToTheFirstTemplate) {
    // The weights sum to 0, so the random value 1 in the message lies past the last template. The
    // take logs that and still hands out a copy of the template at index 0.
    Pool pool(PoolSettings("Mixed", {{MakeTemplate("A"), 0}, {MakeTemplate("B"), 0}}, 0, true));
    GameObject* taken = pool.GetPooledObject();
    ASSERT_NE(taken, nullptr);
    EXPECT_TRUE(StartsWith(taken->name(), "A(Clone)"));
    EXPECT_TRUE(
        Log::Contains("[Pool Manager] Random value(1) is out of weights sum range at pool: \"Mixed\""));
}

TEST_F(PoolTest, MultiPoolTakesByTemplateIndex) {
    // The size applies to each template, giving four copies here. They are made template by
    // template: A gets numbers 1 and 2, so the first B is number 3.
    Pool pool(PoolSettings("Mixed", {{MakeTemplate("A"), 1}, {MakeTemplate("B"), 1}}, 2, false));
    pool.Initialize();
    ASSERT_EQ(pool.MultiPooledObjects().size(), 2u);
    EXPECT_EQ(pool.MultiPooledObjects()[1].size(), 2u);
    EXPECT_EQ(pool.MultiPooledObjects()[1][0]->name(), "B(Clone) 3");

    const PooledObjectSettings take;
    EXPECT_EQ(pool.GetMultiPooledObjectByIndex(1, take), pool.MultiPooledObjects()[1][0]);
    EXPECT_EQ(pool.GetMultiPooledObjectByIndex(1, take), pool.MultiPooledObjects()[1][1]);
    // The free copies of A do not stand in for B, as the index binds the take to one template.
    EXPECT_EQ(pool.GetMultiPooledObjectByIndex(1, take), nullptr) << "that template's copies are all out";
    EXPECT_NE(pool.GetMultiPooledObjectByIndex(0, take), nullptr);
    EXPECT_EQ(pool.GetMultiPooledObjectByIndex(5, take), nullptr);
    EXPECT_TRUE(Log::Contains("Template index 5 is out of range at pool: \"Mixed\""));
}

TEST_F(PoolTest, MissingTemplatesHandOutNothing) {
    // A default-constructed Prefab is no template. Filling fails and leaves the pool
    // uninitialised, so the second take tries again and logs a second error.
    Pool single(PoolSettings("Empty", Prefab(), 2, true));
    EXPECT_EQ(single.GetPooledObject(), nullptr);
    EXPECT_FALSE(single.Inited());
    EXPECT_EQ(single.GetPooledObject(), nullptr);
    EXPECT_EQ(Log::Count(platform::LogLevel::Error), 2u) << "every take retries and logs, naming the pool";
    EXPECT_TRUE(Log::Contains("\"Empty\""));

    Log::Clear();
    Pool multi(PoolSettings("Holey", {{MakeTemplate("A"), 1}, {Prefab(), 1}}, 1, true));
    multi.Initialize();
    // One missing template does not stop the rest: the pool counts as initialised and keeps an
    // empty list at index 1, so the other indices still match their templates.
    EXPECT_TRUE(multi.Inited());
    EXPECT_TRUE(Log::Contains("\"Holey\" at index 1"));
    EXPECT_TRUE(multi.MultiPooledObjects()[1].empty());
    EXPECT_EQ(multi.GetMultiPooledObjectByIndex(1, PooledObjectSettings()), nullptr);
    EXPECT_NE(multi.GetMultiPooledObjectByIndex(0, PooledObjectSettings()), nullptr);
    // The single object is the one copy of A, which the take by index 0 reused.
    EXPECT_EQ(engine.objectCount(), 1u) << "no object is made for a missing template";
}

TEST_F(PoolTest, ReturnToPoolEverythingDeactivatesAndReparents) {
    GameObject& container = Container();
    GameObject& rack = Container("Rack");
    Pool pool(PoolSettings("Toys", toy, 0, true, &container.transform()));
    GameObject* onRack = pool.GetPooledObject(PooledObjectSettings().SetParent(&rack.transform()));
    GameObject* loose = pool.GetPooledObject();
    ASSERT_TRUE(onRack && loose);

    pool.ReturnToPoolEverything(false);
    EXPECT_FALSE(onRack->activeSelf());
    EXPECT_FALSE(loose->activeSelf());
    EXPECT_EQ(onRack->transform().parent(), &rack.transform());

    // Made active again so that the second call has a copy in use to return. With true, the copy
    // also leaves the rack for the pool's own container.
    onRack->SetActive(true);
    pool.ReturnToPoolEverything(true);
    EXPECT_FALSE(onRack->activeSelf());
    EXPECT_EQ(onRack->transform().parent(), &container.transform());
}

TEST_F(PoolTest, ClearDestroysCopiesAndTheNextTakeStartsOver) {
    // Counts calls of the hook that Clear is expected to make once. The inherited constructors let
    // it take the same settings as a plain Pool.
    struct CountingPool : Pool {
        using Pool::Pool;
        int cleared = 0;
        void OnPoolCleared() override { ++cleared; }
    };
    for (const bool multi : {false, true}) {
        SCOPED_TRACE(multi ? "multi" : "single");
        CountingPool pool(multi ? PoolSettings("Toys", {{toy, 1}}, 2, false)
                                : PoolSettings("Toys", toy, 2, false));
        pool.Initialize();
        pool.Clear();
        EXPECT_EQ(pool.cleared, 1);
        EXPECT_EQ(pool.ObjectsCount(), 0);
        // Clear empties the pool's list at once, but the objects are freed in the tick, so the
        // engine's count is read after it.
        Step();
        EXPECT_EQ(engine.objectCount(), 0u);

        ASSERT_NE(pool.GetPooledObject(), nullptr);
        // The take after Clear fills the pool to its whole size again, so there are 2 copies and
        // not just the one handed out.
        EXPECT_EQ(pool.ObjectsCount(), 2);
        // Leaves no object behind, because the next round expects the engine's count to reach 0.
        pool.Clear();
        Step();
    }
}

TEST_F(PoolTest, DeleteAllNullRefsDropsDestroyedCopies) {
    PoolGeneric<ToyMarker> pool(PoolSettings("Toys", toy, 3, false));
    pool.Initialize();
    engine.Destroy(*pool.PooledObjects()[0]);
    engine.Destroy(*pool.PooledObjects()[2]);
    Step();
    pool.DeleteAllNullRefsInSpawnedObjects();
    // The surviving middle copy moves to index 0. Objects and components are kept in parallel
    // lists, so both have to lose the same entries or a component would be paired with another
    // copy's object.
    ASSERT_EQ(pool.PooledObjects().size(), 1u);
    ASSERT_EQ(pool.PooledComponents().size(), 1u);
    EXPECT_EQ(&pool.PooledComponents()[0]->gameObject(), pool.PooledObjects()[0]);
}

TEST_F(PoolTest, DestroyedContainerTakesItsCopiesAndLeavesTheSceneRoot) {
    GameObject* container = &Container();
    Pool pool(PoolSettings("Toys", toy, 2, false, &container->transform()));
    pool.Initialize();
    // The copies are children of the container and are destroyed along with it, though none was
    // taken.
    engine.Destroy(*container);
    Step();
    EXPECT_EQ(pool.ObjectsContainer(), nullptr);
    EXPECT_EQ(pool.ObjectsCount(), 0);

    GameObject* taken = pool.GetPooledObject();
    ASSERT_NE(taken, nullptr);
    // With the container gone there is no parent to use, so the new copy stands at the scene root.
    EXPECT_EQ(taken->transform().parent(), nullptr);
    // ObjectsCount leaves out null entries. Both places are still there but empty; the take fills
    // the first and stops, which gives 1.
    EXPECT_EQ(pool.ObjectsCount(), 1) << "only the entry that was walked is replaced";
}

TEST_F(PoolTest, CopiesOutliveTheirPoolSafely) {
    GameObject& container = Container();
    auto pool = std::make_unique<Pool>(PoolSettings("Toys", toy, 2, false, &container.transform()));
    GameObject* taken = pool->GetPooledObject();
    // The pool ends while its copies live on, so their later destruction must not reach back into
    // it. The copy that was never taken goes with the container, which brings the engine's count
    // to 0.
    pool.reset();
    engine.Destroy(*taken);
    engine.Destroy(container);
    Step();
    EXPECT_EQ(engine.objectCount(), 0u);
}

TEST_F(PoolTest, GenericPoolHandsOutComponentsOfLiveCopies) {
    PoolGeneric<ToyMarker> pool(PoolSettings("Toys", toy, 2, false));
    ToyMarker* first = pool.GetPooledComponent();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(&first->gameObject(), pool.PooledObjects()[0]);
    EXPECT_TRUE(first->gameObject().activeSelf());

    engine.Destroy(first->gameObject());
    Step();
    // The component entry is cleared together with its object, so no pointer into a freed copy is
    // left in the list.
    EXPECT_EQ(pool.PooledComponents()[0], nullptr);
    ToyMarker* replacement = pool.GetPooledComponent();
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(&replacement->gameObject(), pool.PooledObjects()[0]);

    PoolGeneric<ToyMarker> mixed(
        PoolSettings("Mixed", {{MakeTemplate("A"), 1}, {MakeTemplate("B"), 1}}, 1, false));
    ToyMarker* b = mixed.GetMultiPooledComponentByIndex(1, PooledObjectSettings());
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(StartsWith(b->name(), "B(Clone)"));
    // The only copy of B is out and the pool is fixed; the free copy of A is not offered in its
    // place.
    EXPECT_EQ(mixed.GetMultiPooledComponentByIndex(1, PooledObjectSettings()), nullptr);
}

TEST_F(PoolTest, GenericPoolLogsCopiesWithoutTheComponent) {
    struct Other : platform::Component {};
    // The template carries only a ToyMarker, so the copy is made but has no component of this type
    // to hand out.
    PoolGeneric<Other> pool(PoolSettings("Toys", toy, 1, false));
    EXPECT_EQ(pool.GetPooledComponent(), nullptr);
    EXPECT_TRUE(Log::Contains("of pool \"Toys\" has no"));
}

TEST_F(PoolTest, RuntimeGenericPoolActivatesFreeCopiesOrMakesMore) {
    GameObject& parent = Container("Effects");
    // Filled in the constructor with 2 inactive copies, unlike Pool, which waits for Initialize or
    // the first take.
    Velmora::RuntimeGenericPool<ToyMarker> pool(toy, 2, &parent.transform());
    ASSERT_EQ(pool.Objects().size(), 2u);
    for (GameObject* object : pool.Objects()) {
        EXPECT_FALSE(object->activeSelf());
        EXPECT_EQ(object->transform().parent(), &parent.transform());
    }
    ToyMarker* a = pool.GetComponent();
    ToyMarker* b = pool.GetComponent();
    // Both initial copies are active by now, so this call makes a third without any setting that
    // allows growth.
    ToyMarker* c = pool.GetComponent();
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(&a->gameObject(), pool.Objects()[0]);
    EXPECT_EQ(&b->gameObject(), pool.Objects()[1]);
    EXPECT_TRUE(c->gameObject().activeSelf());
    EXPECT_EQ(pool.Objects().size(), 3u);

    a->gameObject().SetActive(false);
    EXPECT_EQ(pool.GetComponent(), a);
    engine.Destroy(b->gameObject());
    Step();
    EXPECT_EQ(pool.Objects()[1], nullptr);
    // The other two copies are active, so only the empty place at index 1 is left. It gets a new
    // copy and the list stays at 3 entries.
    EXPECT_NE(pool.GetComponent(), nullptr);
    EXPECT_EQ(pool.Objects().size(), 3u) << "the freed place is reused";
}

TEST(PoolSettingsTest, RecalculateWeightsKeepsLockedOnesAndSharesTheRest) {
    // The templates can stay empty, as only the weights are worked on. The third value of the
    // first entry locks its weight.
    PoolSettings settings("Mixed", {{Prefab(), 50, true}, {Prefab(), 1}, {Prefab(), 1}, {Prefab(), 1}}, 0,
                          true);
    settings.RecalculateWeights();
    std::vector<int> weights;
    for (const auto& entry : settings.multiPoolPrefabsList) weights.push_back(entry.weight);
    // The weights are brought to a sum of 100. The locked entry keeps 50 and the others share the
    // remaining 50: a third is 16.67, so two get 17 and the last gets 50 - 34 = 16.
    EXPECT_EQ(weights, (std::vector<int>{50, 17, 17, 16}));

    settings.SetSize(4).SetAutoSizeIncrement(false).Reset();
    // Reset goes back to a default size of 10, neither to the 4 just set nor to the 0 given to the
    // constructor, and it drops the list of templates too.
    EXPECT_EQ(settings.size, 10);
    EXPECT_TRUE(settings.autoSizeIncrement);
    EXPECT_TRUE(settings.multiPoolPrefabsList.empty());
}

}  // namespace
