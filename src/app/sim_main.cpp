// toyshop-sim: the game headless, in fixed 1/60 s frames, for tests, benchmarks and the autopilot.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <iostream>

#include <nlohmann/json.hpp>

#include "bot/autopilot.h"
#include "core/save/save_controller.h"
#include "economy/currencies_controller.h"
#include "platform/log.h"
#include "sim/sim_run.h"

namespace {

bool WriteReport(const std::string& target, const nlohmann::ordered_json& report) {
    const std::string text = report.dump(2) + "\n";
    if (target == "-") {
        std::cout << text;
        return static_cast<bool>(std::cout);
    }
    std::ofstream out(target);
    out << text;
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
    auto* botFlag = app.add_flag("--bot", bot, "Let the autopilot play");
    app.add_option("--report", reportPath, "Write the JSON report to FILE (- for standard output)");
    app.add_flag("--progress", opt.progress,
                 "Print a line per simulated minute (money, unlocks, customers served)");
    app.add_option("--record", opt.recordPath, "Write every input event with its frame to FILE");
    app.add_option("--replay", opt.replayPath,
                   "Play the inputs of FILE (made by --record) instead of the autopilot")
        ->check(CLI::ExistingFile)
        ->excludes(botFlag);
    // Hidden test aid (tools/kill_test.sh, tools/soak.sh): one coin a simulated second keeps the save
    // changing, so every auto-save check writes, while there is no autopilot to grow the game.
    // With no currency in the data it only marks the save dirty, so the play clock in it still moves.
    bool verbose = false;
    app.add_flag("--verbose", verbose, "Echo informational log lines too (the autopilot's goals, purchases)");
    app.add_flag("--churn", churn, "Add one coin per simulated second (reliability tests)")->group("");
    CLI11_PARSE(app, argc, argv);

    platform::Log::SetEchoLevel(verbose ? platform::LogLevel::Info : platform::LogLevel::Warning);
    SimRun run(opt);
    std::string error;
    if (!run.Start(error)) {
        std::fprintf(stderr, "toyshop-sim: %s\n", error.c_str());
        return 2;
    }
    if (bot) Autopilot::Attach(run.engine());
    if (churn)
        run.beforeEveryFrame = [](long long frame) {
            if (frame % 60 != 0) return;
            if (!CurrenciesController::Currencies().empty())
                CurrenciesController::Add(Currency::Type::Money, 1, false);
            else if (Velmora::SaveController::IsSaveLoaded())
                Velmora::SaveController::MarkAsSaveIsRequired();  // no money in the data: the play clock
                                                                  // alone
        };

    run.Run();
    const nlohmann::ordered_json report = run.Report();
    if (!run.Finish(error)) {
        std::fprintf(stderr, "toyshop-sim: %s\n", error.c_str());
        return 1;
    }
    if (!reportPath.empty() && !WriteReport(reportPath, report)) return 1;
    return 0;
}
