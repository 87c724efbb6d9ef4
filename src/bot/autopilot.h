#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bot/stick_driver.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "shop/item.h"

namespace platform {
class GameObject;
}

class OfficePanel;
class PlayerBehavior;

/// The autopilot: plays the game the way a person does. It looks at what the screen shows — piles with
/// money, pads and their remaining prices, racks and what their customers ask for, dispensers and what
/// they hold, the cash queues and the tills, the wallet and the carried stack — and acts only through
/// the HUD's stick, steering along walkable paths. Every PLAN_INTERVAL it picks the most pressing goal;
/// a goal that shows no progress for a while is nudged, re-entered, then set aside for BLOCK_TIME.
/// It decides from ordered data only and draws no random numbers, so a run with it is repeatable.
class Autopilot : public platform::EngineModule {
public:
    /// Seconds between two looks at the game.
    static constexpr float PLAN_INTERVAL = 0.5f;
    /// Ground distance to a goal's point that counts as standing on it.
    static constexpr float ARRIVE_DISTANCE = 0.7f;
    /// Path corners closer than this are passed.
    static constexpr float CORNER_DISTANCE = 0.4f;
    /// Seconds of walking without getting closer before a nudge.
    static constexpr float STUCK_TIME = 2.0f;
    /// Nudges on one walk before the goal is set aside.
    static constexpr int MAX_NUDGES = 3;
    /// Seconds a nudge or a step back lasts.
    static constexpr float NUDGE_TIME = 0.6f;
    /// Seconds standing on a goal without anything happening before stepping out and in again.
    static constexpr float STAND_PATIENCE = 2.5f;
    /// The same at the till, where customers take their time.
    static constexpr float TILL_PATIENCE = 10.0f;
    /// Seconds a goal that went nowhere is left alone.
    static constexpr float BLOCK_TIME = 10.0f;
    /// Money at hand that is worth taking to the next zone's pad ahead of its full price.
    static constexpr int ZONE_INSTALMENT = 50;
    /// The next zone earns more than anything left here once every object still for sale costs at least
    /// this share of the zone's remaining price (1/N): from then on the wallet goes to the zone's pad.
    static constexpr int ZONE_WORTH_OBJECTS = 4;
    /// Frames of a held stick with no answer before a card over it is taken for the cause.
    static constexpr int DEAF_STICK_FRAMES = 30;
    /// A pile this rich is worth fetching even when nothing is to be bought with it yet.
    static constexpr int RICH_PILE = 200;
    /// Seconds a carried stack may find no rack to take it, while another rack's customer waits for a
    /// different toy, before the autopilot throws it away with the HUD's Drop button.
    static constexpr float DROP_PATIENCE = 15.0f;
    /// How far from a station its walkable approach point is looked for.
    static constexpr float APPROACH_SEARCH = 6.0f;

    /// How the autopilot plays: at a steady player's pace, or like a person, who hesitates a moment
    /// before each new goal and now and then sets off the wrong way.
    enum class Pace { Steady, Human };
    /// Seconds a person hesitates before a new goal: from the first to the second.
    static constexpr float HESITATION_MIN = 1.0f;
    static constexpr float HESITATION_MAX = 2.0f;
    /// One goal in this many starts with a wrong turn of WRONG_TURN_TIME seconds.
    static constexpr int WRONG_TURN_EVERY = 8;
    static constexpr float WRONG_TURN_TIME = 1.2f;
    /// "steady" or "human".
    static const char* PaceName(Pace pace);
    /// The pace spelled `name`; false when there is none.
    static bool ParsePace(const std::string& name, Pace& pace);

    /// What the autopilot is after, most pressing first.
    enum class GoalKind {
        None,
        DumpTrash,     ///< carrying trash, which blocks every pick-up: into the nearest bin
        Deliver,       ///< carrying what a rack's customer asks for: onto that rack
        CollectToBuy,  ///< a pile that, with the wallet, pays for the next pad (or simply a big one)
        ClearTable,    ///< empty hands and a table with trash on it: pick the trash up for its customers
        Buy,           ///< a new object's pad whose remaining price is in the wallet
        Hire,          ///< the next worker's price (as last seen at the HR desk) is in the wallet: hire there
        CollectVIP,    ///< a VIP waits at its spot for its bill to be collected: walk up, press "Collect"
        ManTill,       ///< customers wait at a till nobody mans: stand at its post
        FetchUrgent,   ///< a rack's customer waits for a toy it lacks: load at its dispenser
        // What the wallet already pays for comes before picking up money nothing waits for: with hired
        // staff the piles never stay empty, and an office behind them was never reached.
        Upgrade,      ///< an upgrade pad whose remaining price is in the wallet
        Office,       ///< an HR desk whose cheapest upgrade (as last seen) is in the wallet: buy levels there
        CollectPile,  ///< a pile with money on it
        Fetch,        ///< a rack running low: load its toy at the dispenser
        SaveForZone,  ///< the next zone (or level) is worth more than what is left here: pay into its pad
    };
    static const char* GoalKindName(GoalKind kind);

    struct Goal {
        GoalKind kind = GoalKind::None;
        /// The station, pad or pile.
        platform::GameObject* object = nullptr;
        /// Where to stand (on the walkable surface when there is one).
        platform::Vector3 point{0.0f};
        /// The toy carried or fetched (Deliver, Fetch).
        Item::Type item = Item::Type::None;
        /// What goes down (or up) while the goal is being served: remaining price, carried count, …
        int metric = 0;
    };

    /// What the autopilot did so far (for the simulator's report and tests).
    struct Stats {
        int plans = 0;
        int goalsStarted = 0;
        int arrivals = 0;
        int nudges = 0;
        int reentries = 0;
        int setAside = 0;
        int drops = 0;
        int officeLevels = 0;
        int workersHired = 0;
        int cardsClosed = 0;
        int hesitations = 0;
        int wrongTurns = 0;
    };

    explicit Autopilot(platform::Engine& engine);

    /// Turns the autopilot on for `engine` (toyshop --bot, toyshop-sim --bot) and returns it.
    static Autopilot& Attach(platform::Engine& engine);

    void SetEnabled(bool enabled);
    /// Plays at `pace`; a human pace draws its moments from its own sequence of `seed` (never from the
    /// game's random numbers, so the game's own draws stay as they are).
    void SetPace(Pace pace, std::uint64_t seed);
    Pace pace() const { return pace_; }
    bool enabled() const { return enabled_; }
    const Goal& goal() const { return goal_; }
    const Stats& stats() const { return stats_; }
    /// The goal's walkable path as last planned (corners, the player's position first).
    const std::vector<platform::Vector3>& path() const { return path_; }
    /// "kind object" of the current goal, for logs.
    std::string Describe() const;

    /// Reads the game and queues this frame's input for the next input step.
    void OnEndOfFrame() override;
    void OnShutdown() override;

    /// Every goal the game offers right now, most pressing first, nearest first within a kind
    /// (goals set aside included).
    std::vector<Goal> Candidates(const PlayerBehavior& player) const;

private:
    /// What one HR desk's office showed when last seen. Each zone's desk hires that zone's workers at
    /// its own prices, and sells the player's levels (the same levels everywhere) at its zone's prices.
    struct OfficeSeen {
        /// The cheapest level or worker offered there (0 before the first visit).
        int cheapest = 0;
        /// The next worker's price (0 while none is offered).
        int hire = 0;
        /// The hiring half (or the lack of one) has been looked at.
        bool staffSeen = false;
        /// The upgrade half has been looked at.
        bool levelsSeen = false;
        /// Per upgrade: the level shown and its price.
        std::map<std::string, std::pair<int, int>> levels;
    };
    void Plan(PlayerBehavior& player, float now);
    void CheckProgress(const Goal& fresh, const platform::Vector3& position, float now);
    void Act(PlayerBehavior& player, float now);
    /// Presses the VIP panel's collect button once it shows the goal's VIP's bill.
    void ClaimVIPBill();
    /// On the office spot: buys the most useful upgrade level the wallet pays for, one per look, unless
    /// another desk sells that level for less; with none affordable, remembers the desk's cheapest price
    /// and leaves.
    void BuyOfficeUpgrades(float now);
    /// The office's hiring half: opens it once a visit, hires the desk zone's next worker when the wallet
    /// allows, notes its price for `seen` and goes back to the upgrades. False once there is nothing left
    /// to do there.
    bool LookAtStaff(OfficePanel& panel, OfficeSeen& seen, float now);
    /// Closes the not-enough-money offer, or any closable card once the stick has stopped answering,
    /// and takes a level-up reward; true when it pressed a close button this frame.
    bool CloseBlockingCard();
    /// Throws away a stack that no rack has taken for DROP_PATIENCE while another toy is wanted.
    void DropStrandedStack(const PlayerBehavior& player, const std::vector<Goal>& goals, float now);
    void StartGoal(const Goal& goal, float now);
    void SetAside(float now, const char* why);
    void Nudge(const platform::Vector3& direction, float now);
    bool IsSetAside(const platform::GameObject* object, float now) const;
    /// Walkable path length to the goal, or a negative number when there is none.
    float UpdatePath(const platform::Vector3& from);

    platform::Engine& engine_;
    bool enabled_ = false;
    StickDriver stick_;
    Goal goal_;
    Stats stats_;
    std::vector<platform::Vector3> path_;
    std::map<const platform::GameObject*, float> setAside_;
    float nextPlan_ = 0.0f;
    float strandedSince_ = -1.0f;
    /// A level is bought where it is cheapest: another desk showed the same level of `type` for less.
    bool CheaperElsewhere(const platform::GameObject* desk, const std::string& type, int level,
                          int price) const;
    /// Another open desk's levels have not been looked at yet, so this desk's cannot be compared.
    bool OtherOfficeUnseen(const platform::GameObject* desk) const;

    /// Keyed by the desk's object.
    std::map<const platform::GameObject*, OfficeSeen> offices_;
    float nextOfficePress_ = 0.0f;
    /// The office's hiring half was looked at during this visit.
    bool staffLooked_ = false;
    bool arrived_ = false;
    float lastProgress_ = 0.0f;
    float bestDistance_ = 0.0f;
    int nudges_ = 0;
    int reentries_ = 0;
    float nudgeUntil_ = -1.0f;
    platform::Vector3 nudgeDirection_{0.0f};
    float nudgeSign_ = 1.0f;
    platform::Vector3 lastDirection_{0.0f, 0.0f, 1.0f};

    /// A number in [0, 1) from the pace's own sequence.
    float PaceDraw();
    Pace pace_ = Pace::Steady;
    std::uint64_t paceState_ = 0;
    /// A human pace: standing still until, then walking the wrong way until.
    float hesitateUntil_ = -1.0f;
    float wrongTurnUntil_ = -1.0f;
    platform::Vector3 wrongTurnDirection_{0.0f};
};
