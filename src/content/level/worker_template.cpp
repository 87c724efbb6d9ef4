/*
 * Builds the prefab of a hired worker by filling the root that the prefab hands to one lambda. The
 * trigger body, agent and animator go on the root itself, while the looks, the carry point and the
 * sleeping sign become its children. NurseBehaviour comes last and receives pointers to these
 * parts, so they must stay in the hierarchy as long as the worker uses them. The looks and the
 * sign are left inactive here.
 */
#include "content/level/worker_template.h"

#include <cstdint>
#include <string>
#include <vector>

#include "content/level/level_look.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/animator.h"
#include "platform/transform.h"
#include "staff/nurse_behaviour.h"

using platform::GameObject;
using platform::Vector3;

namespace {

struct StaffLook {
    std::uint32_t trousers, skin, hair;
    int hat;
};

// Staff wear the shop's orange shirt and a white apron over their own trousers, skin and hair.
constexpr std::uint32_t STAFF_SHIRT = 0xF77F00;
// The order here is the order of the behaviour's helpers list. Raise VARIANTS together with a new
// row: a missing row still compiles and gives a look with every colour 0x000000 and hat 0.
constexpr StaffLook LOOKS[WorkerTemplate::VARIANTS] = {
    {0x264653, 0xF1C27D, 0x6B3E26, 1},
    {0x3D405B, 0x8D5524, 0x111111, 0},
    {0x2B2D42, 0xFFDBAC, 0xE9C46A, 3},
};

}  // namespace

platform::Prefab WorkerTemplate::Worker() {
    return platform::Prefab("Worker", [](GameObject& root) {
        root.SetTag("Worker");
        // A trigger, so the player walking into a waiting worker is noticed, and nobody is pushed.
        auto& body = root.AddComponent<platform::CapsuleCollider>();
        body.radius = 0.9f;
        body.height = 5.0f;
        // Half the height, so the capsule stands on the root's origin and spans y 0 to 5.
        body.center = Vector3(0.0f, 2.5f, 0.0f);
        body.isTrigger = true;
        // Kinematic, so gravity and collisions don't compete with the agent for the root's
        // position.
        root.AddComponent<platform::Rigidbody>().isKinematic = true;
        auto& agent = root.AddComponent<platform::NavMeshAgent>();
        agent.speed = WORKER_SPEED;
        agent.acceleration = 30.0f;
        agent.angularSpeed = 720.0f;
        agent.stoppingDistance = WORKER_STOPPING_DISTANCE;
        agent.radius = 0.9f;
        auto& animator = root.AddComponent<platform::Animator>();
        animator.SetController(LevelLook::PersonController());

        std::vector<GameObject*> looks;
        int n = 0;
        for (const StaffLook& look : LOOKS) {
            GameObject& person =
                LevelLook::Person(root.transform(), "Helper" + std::to_string(n++), STAFF_SHIRT,
                                  look.trousers, look.skin, look.hair, look.hat);
            LevelLook::Piece(person.transform(), "Apron", {0.0f, 2.2f, 0.78f}, platform::MeshShape::Box,
                             {1.6f, 2.0f, 0.1f}, LevelLook::Colour(0xFFFFFF));
            // Every look is built up front and hidden, so changing looks later only means
            // activating one.
            person.SetActive(false);
            looks.push_back(&person);
        }
        GameObject& carry = root.engine().CreateGameObject("Carry", &root.transform());
        carry.transform().SetLocalPosition({0.0f, 2.4f, 1.6f});
        GameObject& sleeping = root.engine().CreateGameObject("Sleeping", &root.transform());
        sleeping.transform().SetLocalPosition({0.6f, 5.6f, 0.0f});
        // Three pieces that climb sideways and grow: offsets (0, 0), (0.35, 0.45), (0.7, 0.9) with
        // sizes 0.25, 0.35, 0.45.
        for (int i = 0; i < 3; ++i) {
            const float f = static_cast<float>(i);
            LevelLook::Piece(sleeping.transform(), "Z", {0.35f * f, 0.45f * f, 0.0f},
                             platform::MeshShape::Box, {0.25f + 0.1f * f, 0.25f + 0.1f * f, 0.08f},
                             LevelLook::Colour(0x9BF6FF));
        }
        sleeping.SetActive(false);

        // The fields are set after AddComponent returns, so code running inside that call can't
        // see them yet.
        auto& worker = root.AddComponent<NurseBehaviour>();
        worker.helpers = looks;
        worker.visitorAnimator = &animator;
        worker.carryingContainer = &carry.transform();
        worker.sleepingPS = &sleeping;
    });
}
