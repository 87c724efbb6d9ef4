// toyshop-sim: the game headless, in fixed 1/60 s frames, for tests, benchmarks and the autopilot.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <iostream>

#include <nlohmann/json.hpp>

#include "bot/autopilot.h"
#include "bot/coin_churn.h"
#include "platform/log.h"
#include "platform/quit_signals.h"
#include "sim/sim_run.h"

namespace {

bool WriteReport(const std::string& target, const nlohmann::ordered_json& report) {
    // An ordered_json prints its keys in the order they were added, so reports of different runs
    // can be compared line by line.
    const std::string text = report.dump(2) + "\n";
    if (target == "-") {
        std::cout << text;
        return static_cast<bool>(std::cout);
    }
    std::ofstream out(target);
    out << text;
    // One check covers a failed open as well: writing to a stream that did not open leaves its
    // fail state set.
    if (!out) {
        std::fprintf(stderr, "toyshop-sim: cannot write the report to %s\n", target.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    SimOptions opt;
    std::string reportPath;
    bool bot = false;
    bool churn = false;
    CLI::App app{"Toy Shop, headless: runs the game in fixed 1/60 s frames"};
    app.add_option("--assets", opt.session.assetsDir, "Tuning and level data folder")
        ->check(CLI::ExistingDirectory);
    app.add_option("--data-dir", opt.session.dataDir, "Save, prefs and logs folder");
    app.add_flag("--new-game", opt.session.newGame, "Start without the saved progress (kept as .bak)");
    app.add_option("--seed", opt.session.seed, "Seed of the random generator");
    app.add_option("--seconds", opt.seconds, "Simulated seconds to run")->check(CLI::PositiveNumber);
    // The flag's handle is kept because --replay below excludes it: recorded inputs and the
    // autopilot would both be steering the player.
    auto* botFlag = app.add_flag("--bot", bot, "Let the autopilot play");
    // The default and the allowed values both come from PaceName, the function ParsePace compares
    // against, so the option and the parser cannot drift apart.
    std::string paceName = Autopilot::PaceName(Autopilot::Pace::Steady);
    app.add_option("--pace", paceName,
                   "The autopilot's pace: steady, or human (a moment's hesitation before each goal, now and "
                   "then a wrong turn)")
        ->check(CLI::IsMember(
            {Autopilot::PaceName(Autopilot::Pace::Steady), Autopilot::PaceName(Autopilot::Pace::Human)}));
    // An empty path means no report is written; the run itself goes on the same way.
    app.add_option("--report", reportPath, "Write the JSON report to FILE (- for standard output)");
    app.add_flag("--progress", opt.progress,
                 "Print a line per simulated minute (money, unlocks, customers served)");
    app.add_option("--record", opt.recordPath, "Write every input event with its frame to FILE");
    app.add_option("--replay", opt.replayPath,
                   "Play the inputs of FILE (made by --record) instead of the autopilot")
        ->check(CLI::ExistingFile)
        ->excludes(botFlag);
    bool verbose = false;
    app.add_flag("--verbose", verbose, "Echo informational log lines too (the autopilot's goals, purchases)");
    // Hidden test aid (tools/kill_test.sh, tools/soak.sh, the quit test).
    app.add_flag("--churn", churn, "Add one coin per simulated second (reliability tests)")->group("");
    CLI11_PARSE(app, argc, argv);

    // The level is set before the run is built, so the messages of the start are already filtered
    // by it.
    platform::Log::SetEchoLevel(verbose ? platform::LogLevel::Info : platform::LogLevel::Warning);
    // A stop asked by a signal ends the run the normal way: saved, with its report.
    platform::QuitSignals::Install();
    SimRun run(opt);
    Autopilot::Pace pace = Autopilot::Pace::Steady;
    // The result can be ignored: IsMember has already refused every name but the two that
    // ParsePace knows.
    Autopilot::ParsePace(paceName, pace);
    // Each start of the game (a move to another level starts it again) gets the autopilot and the churn
    // anew: both live in the engine. The autopilot's pace goes on from a seed of its own per start.
    int starts = 0;
    const std::uint64_t seed = opt.session.seed;
    // The counter is captured by reference so that it carries on from one start to the next; the
    // other values are fixed for the whole run and are copied.
    run.onStart = [bot, churn, pace, seed, &starts](platform::Engine& engine) {
        // The factor keeps the seeds of neighbouring runs apart. Seed 1 gives 1000003 on the first
        // start and 1000004 on the second, while seed 2 begins at 2000006. The same --seed thus
        // repeats the same hesitations, yet each start within a run draws its own.
        if (bot)
            Autopilot::Attach(engine).SetPace(pace, seed * 1000003ull + static_cast<std::uint64_t>(starts++));
        if (churn) CoinChurn::Attach(engine);
    };
    std::string error;
    // A failed start exits with 2, while a failed finish or an unwritten report exits with 1, so a
    // script can tell them apart.
    if (!run.Start(error)) {
        std::fprintf(stderr, "toyshop-sim: %s\n", error.c_str());
        return 2;
    }

    run.Run();
    const int signal = platform::QuitSignals::Received();
    if (signal != 0)
        std::fprintf(stderr, "toyshop-sim: stopped by signal %d after %.0f simulated seconds; saved%s\n",
                     signal, run.simSeconds(), reportPath.empty() ? "" : " and reported");
    // The report is taken before Finish ends the run, but written only after Finish has succeeded.
    nlohmann::ordered_json report = run.Report();
    // The pace is named only when the autopilot played, since --pace without --bot changes nothing
    // in the run.
    if (bot) report["pace"] = Autopilot::PaceName(pace);
    if (!run.Finish(error)) {
        std::fprintf(stderr, "toyshop-sim: %s\n", error.c_str());
        return 1;
    }
    if (!reportPath.empty() && !WriteReport(reportPath, report)) return 1;
    // A run stopped by a signal does not exit with 0 even when all went well, so the caller can
    // see it was cut short. The failures above take precedence over the signal's status.
    return signal != 0 ? platform::QuitSignals::ExitStatus(signal) : 0;
}
