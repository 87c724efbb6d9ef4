#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/math.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

class VisitorBehaviour;

/// Looks over a running game once per simulated second for things that should not happen in a
/// healthy shop: a customer or worker that has neither moved nor changed state for STUCK_SECONDS while
/// it could be served, and a pool whose copy count rises every minute for GROWTH_MINUTES minutes.
/// Each finding is reported once, with what the actor was waiting for.
class SimWatchdog {
public:
    static constexpr double STUCK_SECONDS = 120.0;
    /// A frozen customer is reported once it could also have been served for this long without a move.
    static constexpr double SERVABLE_SECONDS = 10.0;
    static constexpr int GROWTH_MINUTES = 5;
    /// Closer than this to the last seen position counts as not having moved.
    static constexpr float MOVE_EPSILON = 0.05f;

    /// A shop with customers in it that sells nothing for this long has stalled as a whole, even when
    /// each customer still shuffles about (a player held by a card, racks nobody stocks).
    static constexpr double NO_SALE_SECONDS = 300.0;

    /// Looks at the game at simulated second `second` (call once per second).
    void Sample(platform::Engine& engine, double second);
    /// The run's count of customers served so far and how many customers are in the game now.
    void Sales(long long served, int customersPresent, double second);
    /// Forgets the actors (a restart made new objects); pool histories carry on by name.
    void ForgetActors();
    const std::vector<std::string>& Problems() const { return problems_; }

    /// Whether a customer in its current state waits for something the game could give it now, and
    /// what that is ("" when it is simply waiting for the player).
    static bool CouldBeServed(const VisitorBehaviour& customer, std::string& waitingFor);
    /// The name of a customer state.
    static std::string StateName(int state);
    /// Whether a customer waits for a toy a worker could bring: in its rack's line or at the rack.
    static bool WaitsForAToy(const VisitorBehaviour& customer);

private:
    struct Watch {
        platform::Vector3 position{0.0f};
        int state = 0;
        unsigned life = 0;
        double since = 0.0;
        bool reported = false;
        /// Since when the customer could have been served without a break; -1 while it could not.
        double servableSince = -1.0;
    };
    void SampleCustomers(platform::Engine& engine, double second);
    void SampleWorkers(platform::Engine& engine, double second);
    void SamplePools(double second);

    std::map<const platform::GameObject*, Watch> customers_;
    std::map<const platform::GameObject*, Watch> workers_;
    std::map<std::string, std::vector<int>> poolHistory_;
    std::set<std::string> reportedPools_;
    double lastPoolSample_ = -1.0;
    long long served_ = 0;
    double lastSale_ = 0.0;  // the last second with a sale or an empty shop
    bool stallReported_ = false;
    std::vector<std::string> problems_;
};
