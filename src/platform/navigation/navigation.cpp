#include "platform/navigation/navigation.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/time.h"
#include "platform/transform.h"

namespace platform {

Navigation::Navigation(Engine& engine) : engine_(engine) {
    std::shared_ptr<const NavMesh> empty = NavMeshBuilder::Build(NavBuildInput{}, NavBuildSettings{});
    crowd_ = std::make_unique<NavCrowd>(std::move(empty));
}

Navigation::~Navigation() = default;

Navigation& Navigation::Current() {
    return Engine::Current().Module<Navigation>();
}

void Navigation::OnNavigationStep() {
    // Polling lands finished builds; a poll that swaps keeps its operation's done flag for its owner.
    for (std::size_t i = 0; i < running_.size();) {
        if (running_[i]->IsDone())
            running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    const float dt = Time::deltaTime();
    ForEachAgent([](NavMeshAgent& agent) { agent.BeforeCrowdStep(); });
    crowd_->Update(dt);
    ForEachAgent([dt](NavMeshAgent& agent) { agent.AfterCrowdStep(dt); });
}

template <typename F>
void Navigation::ForEachAgent(F&& f) {
    // The agents and their transforms lie all over the heap and the crowd update has just pushed them out
    // of the cache: each agent is asked for a few agents ahead, its transform once the agent has arrived.
    constexpr std::size_t AHEAD = 8;
    const std::size_t count = agents_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + AHEAD < count) {
            const char* agent = reinterpret_cast<const char*>(agents_[i + AHEAD]);
            __builtin_prefetch(agent);
            __builtin_prefetch(agent + 64);
            __builtin_prefetch(agent + 128);
        }
        if (i + AHEAD / 2 < count) {
            const char* transform = reinterpret_cast<const char*>(&agents_[i + AHEAD / 2]->transform());
            __builtin_prefetch(transform);
            __builtin_prefetch(transform + 64);
            __builtin_prefetch(transform + 128);
        }
        f(*agents_[i]);
    }
}

void Navigation::OnShutdown() {
    // Running builds finish on their threads; their results are dropped, and an operation the game still
    // holds must not reach back into a navigation that is going away.
    for (const auto& operation : running_) operation->navigation_ = nullptr;
    running_.clear();
}

void Navigation::SwapMesh(std::shared_ptr<const NavMesh> mesh, std::uint64_t requestSequence) {
    if (!mesh || requestSequence <= swappedSequence_) return;
    swappedSequence_ = requestSequence;
    ++meshVersion_;
    crowd_->SetMesh(std::move(mesh));
    for (NavMeshAgent* agent : agents_) agent->WritePosition();
}

void Navigation::Track(std::shared_ptr<NavMeshBuildOperation> operation) {
    if (operation) running_.push_back(std::move(operation));
}

void Navigation::Register(NavMeshAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
}

void Navigation::Unregister(NavMeshAgent& agent) {
    std::erase(agents_, &agent);
}

NavBox Navigation::WorldBox(const Transform& transform, const Vector3& center, const Vector3& size) {
    NavBox box;
    const Vector3 scale = transform.lossyScale();
    box.center = transform.TransformPoint(center);
    box.halfExtents = glm::abs(size * scale) * 0.5f;
    box.rotation = glm::mat3_cast(transform.rotation());
    return box;
}

}  // namespace platform
