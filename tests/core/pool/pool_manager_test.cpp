/*
 * Registers pools by name in PoolManager's static registry and checks how they are found, added,
 * returned and cleaned up. The fixture holds an engine, a container object and two templates, and
 * most tests put a manager into the scene before using the static functions. A manager's list
 * takes effect at Initialise, which is either called directly or set off by the first
 * GetPoolByName. The registry goes on working after the manager's object is destroyed, but a new
 * engine starts with an empty one.
 */
#include "core/pool/pool_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "core/pool/pool.h"
#include "core/pool/pool_settings.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "support/temp_dir.h"

using platform::GameObject;
using platform::Log;
using platform::Prefab;
using Velmora::Pool;
using Velmora::PoolManager;
using Velmora::PoolSettings;

namespace {

// Copies of this template carry no component, as these tests look only at objects, names, parents
// and counts.
Prefab MakeTemplate(const std::string& name) {
    return Prefab(name, [](GameObject&) {});
}

platform::EngineConfig Config(const testing_support::TempDir& dir) {
    platform::EngineConfig cfg;
    cfg.dataDir = dir.path();
    return cfg;
}

class PoolManagerTest : public ::testing::Test {
protected:
    PoolManagerTest() {
        Log::SetEcho(false);
        Log::Clear();
    }
    // Advances whole frames of 1/60 s. A step is needed after Destroy before the pools see that a
    // copy is gone.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Tick(1.0f / 60.0f);
    }
    /// A scene manager whose definitions are a "Visitor" pool of 3 and a growing "Bills" pool of 0.
    PoolManager& SceneManager() {
        // This only builds and fills the component; nothing is registered yet. Each call adds a
        // further manager to the scene, which the test of repeated initialisation relies on.
        GameObject& object = engine.CreateGameObject("Pool Manager");
        PoolManager& manager = object.AddComponent<PoolManager>();
        manager.objectsContainer = &container.transform();
        manager.poolsList = {PoolSettings("Visitor", visitor, 3, true), PoolSettings("Bills", bill, 0, true)};
        return manager;
    }

    // Members are built in this order and destroyed in reverse: the config needs the directory,
    // the engine needs the config and the container needs the engine. Reordering them would use a
    // member before it exists.
    testing_support::TempDir dir;
    platform::EngineConfig cfg = Config(dir);
    platform::Engine engine{cfg};
    GameObject& container = engine.CreateGameObject("Pooled Objects");
    Prefab visitor = MakeTemplate("Visitor");
    Prefab bill = MakeTemplate("Bill");
};

TEST_F(PoolManagerTest, InitialiseRegistersAndFillsTheListedPools) {
    PoolManager& manager = SceneManager();
    EXPECT_FALSE(PoolManager::PoolExists("Visitor")) << "nothing is registered before Initialise";
    manager.Initialise();
    EXPECT_EQ(PoolManager::Instance(), &manager);

    Pool* visitors = PoolManager::GetPoolByName("Visitor");
    Pool* bills = PoolManager::GetPoolByName("Bills");
    ASSERT_TRUE(visitors && bills);
    EXPECT_TRUE(visitors->Inited());
    // Registration fills a pool to its size at once, so "Visitor" has 3 copies, while "Bills" with
    // size 0 stays empty until something is taken.
    EXPECT_EQ(visitors->ObjectsCount(), 3);
    EXPECT_EQ(bills->ObjectsCount(), 0);
    EXPECT_FALSE(visitors->IsRuntimeCreated()) << "defined with the scene";
    EXPECT_EQ(visitors->PooledObjects()[0]->transform().parent(), &container.transform())
        << "listed pools without a container of their own use the manager's";

    // A second manager (or a second call) changes nothing.
    PoolManager& other = SceneManager();
    other.Initialise();
    manager.Initialise();
    EXPECT_EQ(PoolManager::Instance(), &manager);
    // Still two pools and 3 + 0 copies: neither the second manager nor the repeated call
    // registered or filled anything again.
    EXPECT_EQ(PoolManager::Pools().size(), 2u);
    EXPECT_EQ(PoolManager::SpawnedObjectsAmount(), 3);
    EXPECT_EQ(Log::Count(platform::LogLevel::Warning), 0u);
}

TEST_F(PoolManagerTest, LookupFindsAndInitialisesTheSceneManager) {
    PoolManager& manager = SceneManager();
    // GetPoolByName finds the manager in the scene and initialises it, whereas PoolExists in the
    // test above only looks and answers false.
    Pool* visitors = PoolManager::GetPoolByName("Visitor");
    ASSERT_NE(visitors, nullptr);
    EXPECT_EQ(PoolManager::Instance(), &manager);
    EXPECT_EQ(visitors->ObjectsCount(), 3);
}

TEST_F(PoolManagerTest, UnknownNamesFindNothing) {
    EXPECT_EQ(PoolManager::GetPoolByName("Visitor"), nullptr) << "no manager in the scene at all";
    SceneManager().Initialise();
    // Names must match exactly: another case or a trailing space is enough to find nothing.
    for (const char* name : {"Nope", "visitor", "", "Visitor "}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(PoolManager::GetPoolByName(name), nullptr);
        EXPECT_FALSE(PoolManager::PoolExists(name));
    }
}

TEST_F(PoolManagerTest, AddPoolRejectsATakenNameAndKeepsTheFirstPool) {
    Pool* first = PoolManager::AddPool(PoolSettings("StorageHolder", visitor, 2, true));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsRuntimeCreated());
    EXPECT_EQ(first->ObjectsCount(), 2) << "added pools are initialised at once";

    // A refused call still returns a usable pool, the one that holds the name. It keeps its own
    // template and size, so the count stays 2 and not 5.
    Pool* second = PoolManager::AddPool(PoolSettings("StorageHolder", bill, 5, false));
    EXPECT_EQ(second, first);
    EXPECT_TRUE(
        Log::Contains("[Pool manager] Adding a new pool failed. Name \"StorageHolder\" already exists."));
    EXPECT_EQ(first->ObjectsCount(), 2);
    EXPECT_EQ(PoolManager::Pools().size(), 1u);
}

TEST_F(PoolManagerTest, PoolsMadeInCodeMayShareNames) {
    SceneManager().Initialise();
    // A pool constructed directly does not enter the registry, which is why names may repeat.
    // IsRuntimeCreated depends on whether the name is registered at construction: "Visitor" is,
    // "Local" is not.
    Pool shadow(PoolSettings("Visitor", visitor, 1, false));
    EXPECT_FALSE(shadow.IsRuntimeCreated()) << "a registered pool of that name existed";
    Pool a(PoolSettings("Local", bill, 1, false));
    Pool b(PoolSettings("Local", bill, 1, false));
    EXPECT_TRUE(a.IsRuntimeCreated());
    GameObject* fromA = a.GetPooledObject();
    GameObject* fromB = b.GetPooledObject();
    ASSERT_TRUE(fromA && fromB);
    EXPECT_NE(fromA, fromB);
    EXPECT_EQ(PoolManager::GetPoolByName("Visitor")->ObjectsCount(), 3) << "the registered pool is untouched";
}

TEST_F(PoolManagerTest, UnloadReturnsEveryCopyUnderItsContainer) {
    SceneManager().Initialise();
    GameObject& rack = engine.CreateGameObject("Rack");
    Pool* bills = PoolManager::GetPoolByName("Bills");
    // Taken under the rack, so that Unload has a foreign parent to undo and not just an active
    // flag.
    GameObject* bill1 = bills->GetPooledObject(Velmora::PooledObjectSettings().SetParent(&rack.transform()));
    GameObject* visitor1 = PoolManager::GetPoolByName("Visitor")->GetPooledObject();
    ASSERT_TRUE(bill1 && visitor1);

    PoolManager::Unload();
    EXPECT_FALSE(bill1->activeSelf());
    EXPECT_FALSE(visitor1->activeSelf());
    EXPECT_EQ(bill1->transform().parent(), &container.transform());
}

TEST_F(PoolManagerTest, RemoveAllNullObjectsDropsDestroyedCopies) {
    SceneManager().Initialise();
    Pool* visitors = PoolManager::GetPoolByName("Visitor");
    // After the step the middle entry is null. RemoveAllNullObjects drops it without making a
    // replacement, so the list shrinks from 3 to 2.
    engine.Destroy(*visitors->PooledObjects()[1]);
    Step();
    PoolManager::RemoveAllNullObjects();
    EXPECT_EQ(visitors->PooledObjects().size(), 2u);
}

TEST_F(PoolManagerTest, DestroyedManagerLeavesTheRegistryWorking) {
    PoolManager& manager = SceneManager();
    manager.Initialise();
    // Only Instance follows the component. The pools live on in the registry, and their container
    // is a separate object that is not destroyed here.
    engine.Destroy(manager.gameObject());
    Step();
    EXPECT_EQ(PoolManager::Instance(), nullptr);
    Pool* visitors = PoolManager::GetPoolByName("Visitor");
    ASSERT_NE(visitors, nullptr);
    EXPECT_NE(visitors->GetPooledObject(), nullptr);
}

// Runs without the fixture because it needs two engines in turn: the inner scope ends the first
// before the second is made.
TEST(PoolManagerRestartTest, ANewEngineStartsWithAnEmptyRegistry) {
    Log::SetEcho(false);
    testing_support::TempDir dir;
    const platform::EngineConfig cfg = Config(dir);
    {
        platform::Engine engine{cfg};
        GameObject& object = engine.CreateGameObject("Pool Manager");
        PoolManager& manager = object.AddComponent<PoolManager>();
        manager.poolsList = {PoolSettings("Visitor", MakeTemplate("Visitor"), 2, true)};
        manager.Initialise();
        PoolManager::AddPool(PoolSettings("Bills", MakeTemplate("Bill"), 1, true));
        ASSERT_EQ(PoolManager::SpawnedObjectsAmount(), 3);
        engine.Tick(1.0f / 60.0f);
    }
    platform::Engine engine{cfg};
    EXPECT_EQ(PoolManager::Instance(), nullptr);
    EXPECT_FALSE(PoolManager::PoolExists("Visitor"));
    EXPECT_FALSE(PoolManager::PoolExists("Bills"));
    EXPECT_TRUE(PoolManager::Pools().empty());
    EXPECT_EQ(PoolManager::SpawnedObjectsAmount(), 0);
    Pool* bills = PoolManager::AddPool(PoolSettings("Bills", MakeTemplate("Bill"), 1, true));
    ASSERT_NE(bills, nullptr);
    // The first engine made 2 + 1 = 3 copies, so a count carried over would have named this one
    // with 4.
    EXPECT_EQ(bills->PooledObjects()[0]->name(), "Bill(Clone) 1") << "the copy count starts over";
}

}  // namespace
