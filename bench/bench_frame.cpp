// Frame budgets of the shipped level fully built and busy (busy_shop.h), in CPU of the main thread:
//   - a frame with 150 customers at most 0.2 ms;
//   - the game's own work (everything but DetourCrowd's update) at most 0.3 µs per customer per frame;
//   - our crowd's update at most what DetourCrowd alone costs for the same walking and standing agents on
//     the same mesh (1.0x).
// The frame is measured at 25 to 400 customers and the curve printed at the end, so growth shows too.
// dtCrowd::update is timed on its own by wrapping it at link time (bench/CMakeLists.txt).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include "budget.h"
#include "busy_shop.h"
#include "platform/log.h"
#include "platform/navigation/nav_crowd.h"
#include "platform/navigation/navigation.h"
#include "scratch_folder.h"
#include "tutorial/tutorial_controller.h"

namespace {
double crowdCpuSeconds = 0.0;
long long crowdUpdates = 0;
}  // namespace

// The linker sends every call of dtCrowd::update(float, dtCrowdAgentDebugInfo*) here (--wrap); the member's
// `this` comes first, as in the C++ calling convention.
extern "C" void __real__ZN7dtCrowd6updateEfP21dtCrowdAgentDebugInfo(dtCrowd* self, float dt,
                                                                    dtCrowdAgentDebugInfo* debug);
extern "C" void __wrap__ZN7dtCrowd6updateEfP21dtCrowdAgentDebugInfo(dtCrowd* self, float dt,
                                                                    dtCrowdAgentDebugInfo* debug) {
    const double start = bench_budget::ThreadCpuSeconds();
    __real__ZN7dtCrowd6updateEfP21dtCrowdAgentDebugInfo(self, dt, debug);
    crowdCpuSeconds += bench_budget::ThreadCpuSeconds() - start;
    ++crowdUpdates;
}

namespace {

using bench_shop::BusyShop;
using platform::NavAgentId;
using platform::NavCrowd;

constexpr float FRAME = BusyShop::FRAME;
constexpr int BUDGET_CUSTOMERS = 150;
constexpr double FRAME_TARGET_MS = 0.2;
constexpr double GAME_PER_CUSTOMER_TARGET_US = 0.3;
constexpr double CROWD_TO_DETOUR_TARGET = 1.0;
constexpr int MEASURED_FRAMES = 1800;     // 30 simulated seconds
constexpr float SETTLE_SECONDS = 5.0f;    // after the count changed, before measuring
constexpr int CROWD_SETTLE_FRAMES = 120;  // the first round of path requests
constexpr int CROWD_COPY_FRAMES = 360;    // frames measured on one copy of the game's crowd
constexpr float CROWD_COPY_GAP_SECONDS = 3.0f;
constexpr float ARRIVE_SLACK = 0.1f;  // DetourCrowd alone never quite stops: this near is there

// One shop for every run: runs go up in customers, so a shop is topped up from the last one's count, and
// built anew only when fewer are asked for than it holds.
std::unique_ptr<ScratchFolder> shopFolder;
std::unique_ptr<BusyShop> shop;
int shopTarget = 0;

BusyShop* ShopWith(int customers, std::string& error) {
    if (!shop || shopTarget > customers) {
        shop.reset();
        shopFolder = std::make_unique<ScratchFolder>("frame");
        if (shopFolder->path().empty()) {
            error = "cannot create a data folder under /tmp";
            return nullptr;
        }
        shop = std::make_unique<BusyShop>(customers);
        if (error = shop->Build(shopFolder->path()); !error.empty()) {
            shop.reset();
            return nullptr;
        }
    } else {
        shop->SetTarget(customers);
        shop->RunSeconds(SETTLE_SECONDS);
    }
    shopTarget = customers;
    return shop.get();
}

/// One point of the curve: the cheapest run at that count.
struct CurvePoint {
    double customers = 0.0, frameMs = 0.0, crowdMs = 0.0, gameUsPerCustomer = 0.0;
    int runs = 0;
};
std::map<int, CurvePoint> curve;

void BM_FullLevelFrame(benchmark::State& state) {
    platform::Log::SetEcho(false);
    const int asked = static_cast<int>(state.range(0));
    std::string error;
    BusyShop* busy = ShopWith(asked, error);
    if (!busy) {
        state.SkipWithError(error.c_str());
        return;
    }
    double frameCpu = 0.0;
    long long customers = 0, walking = 0, frames = 0;
    crowdCpuSeconds = 0.0;
    crowdUpdates = 0;
    long long served = 0;
    platform::Subscription servedHandle =
        TutorialController::OnCustomerLeavingEvent.Subscribe([&served](VisitorBehaviour*) { ++served; });
    for (auto _ : state) {
        const double start = bench_budget::ThreadCpuSeconds();
        busy->Step(FRAME);
        frameCpu += bench_budget::ThreadCpuSeconds() - start;
        if (++frames % BusyShop::UPKEEP_EVERY == 0) {
            state.PauseTiming();
            customers += busy->Customers();
            walking += busy->WalkingCustomers();
            busy->Upkeep();
            state.ResumeTiming();
        }
    }
    servedHandle.Reset();
    if (crowdUpdates != frames) {
        state.SkipWithError("the crowd did not update once a frame: the wrap missed it");
        return;
    }
    const double samples = static_cast<double>(frames / BusyShop::UPKEEP_EVERY);
    const double present = samples > 0 ? static_cast<double>(customers) / samples : 0.0;
    const double frameMs = frameCpu * 1e3 / static_cast<double>(frames);
    const double crowdMs = crowdCpuSeconds * 1e3 / static_cast<double>(frames);
    const double gameMs = frameMs - crowdMs;
    const double perCustomerUs = present > 0.0 ? gameMs * 1e3 / present : 0.0;
    state.counters["frame_ms"] = frameMs;
    state.counters["crowd_ms"] = crowdMs;
    state.counters["game_ms"] = gameMs;
    state.counters["game_us_per_customer"] = perCustomerUs;
    state.counters["customers"] = present;
    state.counters["walking"] = samples > 0 ? static_cast<double>(walking) / samples : 0.0;
    state.counters["served_per_min"] = static_cast<double>(served) * 3600.0 / static_cast<double>(frames);
    state.counters["zones"] = busy->Zones();

    CurvePoint& point = curve[asked];
    if (point.runs == 0 || frameMs < point.frameMs)
        point = {present, frameMs, crowdMs, perCustomerUs, point.runs};
    ++point.runs;

    char note[160];
    std::snprintf(note, sizeof note,
                  "CPU per frame %.3f ms = DetourCrowd update %.3f ms + the game's own %.3f ms", frameMs,
                  crowdMs, gameMs);
    if (asked != BUDGET_CUSTOMERS) {
        state.SetLabel(note);
        return;
    }
    bench_budget::Report(state,
                         bench_budget::Clause(frameMs, bench_budget::Bound::AtMost, FRAME_TARGET_MS, "ms") +
                             "; " +
                             bench_budget::Clause(perCustomerUs, bench_budget::Bound::AtMost,
                                                  GAME_PER_CUSTOMER_TARGET_US, "us/customer"),
                         note);
}
BENCHMARK(BM_FullLevelFrame)
    ->ArgName("customers")
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Arg(150)
    ->Arg(200)
    ->Arg(300)
    ->Arg(400)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(MEASURED_FRAMES);

// The game's crowd against DetourCrowd alone. Both start from the busy shop's agents as they are — the
// same mesh, positions, sizes and speeds, the walking ones with their goals, the standing ones standing —
// and go on the same way: a walker that gets to its goal turns back to where it started, and the next
// time to its goal again; the standing ones stand. Our crowd does it through NavCrowd (what the game
// calls); DetourCrowd alone is a bare dtCrowd set up the same, every agent sampling its avoidance as
// DetourCrowd does by itself. The two update in turns, so machine load falls on both alike.
class CrowdPair {
public:
    struct Agent {
        platform::NavAgentParams params;
        glm::vec3 start{0.0f}, goal{0.0f};
        bool walking = false;
        NavAgentId ours = platform::INVALID_NAV_AGENT;
        int detour = -1;
        bool towardsGoal = true;
    };

    ~CrowdPair() { dtFreeCrowd(detour_); }

    /// Copies the agents of the running game's crowd; empty `error` when both crowds hold them all.
    std::string Copy(NavCrowd& game) {
        mesh_ = game.SharedMesh();
        const int count = game.AgentCount();
        for (NavAgentId id = 0; static_cast<int>(agents_.size()) < count && id < 100000; ++id) {
            if (!game.Contains(id) || !game.IsOnNavMesh(id)) {
                if (game.Contains(id)) agents_.push_back({});  // counted, but nothing to copy
                continue;
            }
            Agent agent;
            agent.params = game.Params(id);
            agent.start = game.Position(id);
            agent.goal = game.Destination(id);
            agent.walking = game.HasPath(id) && !game.IsStopped(id) && !game.IsGivingWay(id);
            agents_.push_back(agent);
        }
        std::erase_if(agents_, [](const Agent& a) { return a.params.radius == 0.0f; });
        ours_ = std::make_unique<NavCrowd>(mesh_, static_cast<int>(agents_.size()) + 1);
        detour_ = NavCrowd::NewDetourCrowd(static_cast<int>(agents_.size()) + 1, *mesh_);
        if (!detour_) return "DetourCrowd could not be set up";
        for (Agent& agent : agents_) {
            agent.ours = ours_->AddAgent(agent.start, agent.params);
            const dtCrowdAgentParams params = NavCrowd::DetourParams(agent.params, agent.params.speed);
            agent.detour = detour_->addAgent(&agent.start.x, &params);
            if (!ours_->IsOnNavMesh(agent.ours) || agent.detour < 0) return "an agent could not be placed";
            if (agent.walking) Send(agent, agent.goal);
        }
        return {};
    }

    /// One frame of each crowd, timed apart; then the walkers that got there turn round.
    void Step(double& oursCpu, double& detourCpu) {
        double start = bench_budget::ThreadCpuSeconds();
        ours_->Update(FRAME);
        oursCpu += bench_budget::ThreadCpuSeconds() - start;
        start = bench_budget::ThreadCpuSeconds();
        detour_->update(FRAME, nullptr);
        detourCpu += bench_budget::ThreadCpuSeconds() - start;
        for (Agent& agent : agents_) {
            if (!agent.walking) continue;
            const glm::vec3& target = agent.towardsGoal ? agent.goal : agent.start;
            const bool oursThere = ours_->HasArrived(agent.ours);
            const dtCrowdAgent* bare = detour_->getAgent(agent.detour);
            const bool detourThere =
                dtVdist2D(bare->npos, &target.x) <= agent.params.stoppingDistance + ARRIVE_SLACK;
            // Each crowd's walker turns round when it gets there itself.
            if (oursThere) ours_->SetDestination(agent.ours, agent.towardsGoal ? agent.start : agent.goal);
            if (detourThere) SendDetour(agent, agent.towardsGoal ? agent.start : agent.goal);
            if (oursThere && detourThere) agent.towardsGoal = !agent.towardsGoal;
        }
    }

    int Agents() const { return static_cast<int>(agents_.size()); }
    int Walking() const {
        return static_cast<int>(
            std::count_if(agents_.begin(), agents_.end(), [](const Agent& a) { return a.walking; }));
    }

private:
    void Send(Agent& agent, const glm::vec3& target) {
        ours_->SetDestination(agent.ours, target);
        SendDetour(agent, target);
    }
    void SendDetour(Agent& agent, const glm::vec3& target) {
        glm::vec3 nearest;
        const auto ref = static_cast<dtPolyRef>(
            mesh_->FindNearest(target,
                               glm::vec3(platform::NavMesh::SEARCH_EXTENT, platform::NavMesh::SEARCH_HEIGHT,
                                         platform::NavMesh::SEARCH_EXTENT),
                               &nearest));
        if (ref) detour_->requestMoveTarget(agent.detour, ref, &nearest.x);
    }

    std::shared_ptr<const platform::NavMesh> mesh_;
    std::unique_ptr<NavCrowd> ours_;
    dtCrowd* detour_ = nullptr;
    std::vector<Agent> agents_;
};

void BM_CrowdAgainstDetourCrowd(benchmark::State& state) {
    platform::Log::SetEcho(false);
    std::string error;
    BusyShop* busy = ShopWith(static_cast<int>(state.range(0)), error);
    if (!busy) {
        state.SkipWithError(error.c_str());
        return;
    }
    // How many walk changes from moment to moment, so the agents are copied at several moments of play,
    // each copy measured for a stretch of frames.
    std::unique_ptr<CrowdPair> pair;
    double oursCpu = 0.0, detourCpu = 0.0;
    long long frames = 0, agents = 0, walking = 0, copies = 0;
    for (auto _ : state) {
        if (frames++ % CROWD_COPY_FRAMES == 0) {
            state.PauseTiming();
            busy->RunSeconds(CROWD_COPY_GAP_SECONDS);
            pair = std::make_unique<CrowdPair>();
            error = pair->Copy(busy->engine().Module<platform::Navigation>().Crowd());
            double ignored = 0.0;
            for (int i = 0; error.empty() && i < CROWD_SETTLE_FRAMES; ++i) pair->Step(ignored, ignored);
            agents += pair->Agents();
            walking += pair->Walking();
            ++copies;
            state.ResumeTiming();
            if (!error.empty()) break;
        }
        pair->Step(oursCpu, detourCpu);
    }
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    const double perFrame = 1e3 / static_cast<double>(frames);
    const double ratio = detourCpu > 0.0 ? oursCpu / detourCpu : 0.0;
    state.counters["ours_ms"] = oursCpu * perFrame;
    state.counters["detour_ms"] = detourCpu * perFrame;
    state.counters["agents"] = static_cast<double>(agents) / static_cast<double>(copies);
    state.counters["walking"] = static_cast<double>(walking) / static_cast<double>(copies);
    char note[200];
    std::snprintf(note, sizeof note,
                  "our crowd %.3f ms, DetourCrowd alone %.3f ms per frame; %.0f agents of which %.0f walk, "
                  "copied at %lld moments",
                  oursCpu * perFrame, detourCpu * perFrame, state.counters["agents"].value,
                  state.counters["walking"].value, copies);
    bench_budget::Report(
        state, bench_budget::Clause(ratio, bench_budget::Bound::AtMost, CROWD_TO_DETOUR_TARGET, "x"), note);
}
BENCHMARK(BM_CrowdAgainstDetourCrowd)
    ->ArgName("customers")
    ->Arg(BUDGET_CUSTOMERS)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(MEASURED_FRAMES);

/// The frame's growth with the count of customers, from the cheapest run at each count.
void PrintCurve() {
    if (curve.empty()) return;
    std::printf("\nFrame CPU by customers (cheapest of the runs at each count):\n");
    std::printf("%10s %10s %10s %10s %14s %8s\n", "asked", "present", "frame ms", "crowd ms", "game us/cust",
                "growth");
    const CurvePoint* last = nullptr;
    for (const auto& [asked, point] : curve) {
        char growth[32] = "";
        // The exponent k of frame ~ customers^k between this count and the one before.
        if (last && last->customers > 0.0 && point.customers > last->customers && last->frameMs > 0.0)
            std::snprintf(
                growth, sizeof growth, "N^%.2f",
                std::log(point.frameMs / last->frameMs) / std::log(point.customers / last->customers));
        std::printf("%10d %10.1f %10.3f %10.3f %14.3f %8s\n", asked, point.customers, point.frameMs,
                    point.crowdMs, point.gameUsPerCustomer, growth);
        last = &point;
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    PrintCurve();
    shop.reset();
    shopFolder.reset();
    benchmark::Shutdown();
    return 0;
}
