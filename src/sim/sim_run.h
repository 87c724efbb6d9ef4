#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/game_session.h"
#include "platform/event.h"
#include "sim/input_recording.h"
#include "sim/sim_timeline.h"
#include "sim/sim_watchdog.h"

/// What toyshop-sim was asked to do.
struct SimOptions {
    SessionOptions session;
    /// Simulated seconds that Run() plays.
    double seconds = 60.0;
    /// A line per simulated minute through `progressSink`.
    bool progress = false;
    /// Write every input of the run here.
    std::string recordPath;
    /// Feed the inputs of this recording instead of the driver.
    std::string replayPath;
};

/// Whatever plays the game during a run (the autopilot, a test's script): asked before every frame.
class SimDriver {
public:
    virtual ~SimDriver() = default;
    /// Called before frame `frame` (1-based, counted across restarts) is ticked; feeds input.
    virtual void BeforeFrame(platform::Engine& engine, long long frame) = 0;
    /// The game restarted: a new engine, new objects.
    virtual void OnRestart(platform::Engine& /*engine*/) {}
};

/// One headless run of the game in fixed 1/60 s frames with its report: counters taken from the
/// game's own events and state, the unlocks and purchases with their simulated second, a per-minute
/// timeline for balancing, the watchdog's findings and a hash of the end state. Restart() is a quit
/// and a new start on the same data folder, so a run can be split at a save point. A run takes the
/// log's sink for its error lines while it exists.
class SimRun {
public:
    static constexpr float FRAME = 1.0f / 60.0f;

    explicit SimRun(SimOptions options);
    ~SimRun();
    SimRun(const SimRun&) = delete;
    SimRun& operator=(const SimRun&) = delete;

    /// Boots the game and opens the recording or replay; false with a one-line `error` on bad data,
    /// an unusable recording or a replay of another seed.
    bool Start(std::string& error);
    /// Who plays; ignored while a recording is replayed.
    void SetDriver(std::unique_ptr<SimDriver> driver);
    /// Ticks `count` frames (stops early when the game asks to quit).
    void RunFrames(long long count);
    /// Ticks the frames of `seconds` simulated seconds.
    void RunSeconds(double seconds) { RunFrames(FramesOf(seconds)); }
    /// Runs the options' seconds.
    void Run() { RunSeconds(options_.seconds); }
    /// Quits at a save point (every record written, as the end of a run does) and starts again on the
    /// same data folder. Counters carry on; the live actors are new.
    bool Restart(std::string& error);
    /// Writes the save (the run's save point) and closes the recording with the end state hash; call
    /// once after the last frame. False with `error` when the recording could not be written.
    bool Finish(std::string& error);

    /// Hash of the saved state (every record as a save written now holds it, by key) and of the live
    /// actors (player, customers, workers: position, rotation, state) — hex, 16 digits.
    std::string StateHash();
    /// The saved-state half of StateHash.
    std::string SaveHash();
    /// The live-actor half of StateHash.
    std::string ActorsHash();
    /// The full report (see the README for its members).
    nlohmann::ordered_json Report();

    platform::Engine& engine() { return session_->engine(); }
    long long frames() const { return frame_; }
    double simSeconds() const { return static_cast<double>(frame_) / 60.0; }
    const SimOptions& options() const { return options_; }
    /// Called after every start of the game, the first and each restart (the programs attach the
    /// autopilot here: it lives in the engine, which a restart replaces).
    std::function<void(platform::Engine& engine)> onStart;
    /// Called before every frame after the driver or replay, whoever plays (test aids of the programs).
    std::function<void(long long frame)> beforeEveryFrame;
    /// Where progress lines go (standard error unless set).
    std::function<void(const std::string&)> progressSink;

    static long long FramesOf(double seconds) { return static_cast<long long>(seconds * 60.0 + 0.5); }

private:
    struct Unlock {
        std::string kind;
        /// The level it happened in.
        int level = 0;
        int zone = -1;
        std::string name;
        double second = 0.0;
        /// What it cost, where known (zones, objects, cashiers, the way to the next level).
        int price = 0;
    };
    bool Boot(std::string& error);
    void Listen();
    void Unlisten();
    void ShutDown();
    void EverySecond();
    /// Objects opened and stations upgraded since the last look (objects the save brought count as seen).
    void SampleObjects(double second);
    /// The open money pads and the money held, as the player sees them now.
    PadOffer Offer();
    void ProgressLine();
    int Money() const;
    /// The level being played (0 before the level record is read).
    static int CurrentLevel();
    int CurrencyAmount(int type) const;

    SimOptions options_;
    std::unique_ptr<GameSession> session_;
    std::unique_ptr<SimDriver> driver_;
    InputRecorder recorder_;
    std::unique_ptr<InputReplay> replay_;
    bool recording_ = false;
    SimWatchdog watchdog_;

    long long frame_ = 0;
    double totalTickMs_ = 0.0, maxTickMs_ = 0.0, wallSeconds_ = 0.0;
    int saveWritesBefore_ = 0;    // writes of earlier sessions of this run that reached the disk
    int saveFailuresBefore_ = 0;  // and those that failed

    // Counters.
    long long customersSpawned_ = 0, customersServed_ = 0, vipsServed_ = 0;
    std::map<std::uint64_t, unsigned> livesSeen_;  // customer object id → lives seen
    std::map<std::uint64_t, bool> cashierHired_;   // cashier object id → hired
    std::map<int, int> nursesHired_;               // zone id → hires seen
    int workersHired_ = 0;
    std::vector<Unlock> unlocks_;
    struct ObjectSeen {
        bool opened = false;
        int upgradeLevel = 0;
    };
    std::map<std::uint64_t, ObjectSeen> objectsSeen_;  // purchasable object id → last state seen
    long long moneyEarned_ = 0, moneySpent_ = 0;
    SimTimeline timeline_;
    /// Error lines logged during the run (the log's sink; the save writer logs from its thread).
    struct ErrorLines;
    std::shared_ptr<ErrorLines> errors_;

    std::vector<platform::Subscription> subscriptions_;
};
