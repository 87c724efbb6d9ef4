// toyshop-sim: the game headless, in fixed 1/60 s frames, for tests, benchmarks and the autopilot.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>

#include <nlohmann/json.hpp>

#include "content/game_session.h"
#include "core/save/save_controller.h"
#include "economy/currencies_controller.h"
#include "platform/log.h"
#include "platform/time.h"

namespace {

struct SimOptions {
    SessionOptions session;
    double seconds = 60.0;
    std::string report;
    bool progress = false;
    bool bot = false;
    bool churn = false;
};

bool WriteReport(const std::string& target, const nlohmann::ordered_json& report) {
    const std::string text = report.dump(2) + "\n";
    if (target == "-") {
        std::cout << text;
        return true;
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
    CLI::App app{"Toy Shop, headless: runs the game in fixed 1/60 s frames"};
    app.add_option("--assets", opt.session.assetsDir, "Tuning and level data folder")->check(CLI::ExistingDirectory);
    app.add_option("--data-dir", opt.session.dataDir, "Save, prefs and logs folder");
    app.add_flag("--new-game", opt.session.newGame, "Start without the saved progress (kept as .bak)");
    app.add_option("--seed", opt.session.seed, "Seed of the random generator");
    app.add_option("--seconds", opt.seconds, "Simulated seconds to run")->check(CLI::PositiveNumber);
    app.add_flag("--bot", opt.bot, "Let the autopilot play");
    app.add_option("--report", opt.report, "Write the JSON report to FILE (- for standard output)");
    app.add_flag("--progress", opt.progress, "Print a line per simulated minute");
    // Hidden test aid (tools/kill_test.sh, tools/soak.sh): one coin a simulated second keeps the save
    // changing, so every auto-save check writes, while there is no autopilot to grow the game.
    // With no currency in the data it only marks the save dirty, so the play clock in it still moves.
    app.add_flag("--churn", opt.churn, "Add one coin per simulated second (reliability tests)")->group("");
    CLI11_PARSE(app, argc, argv);

    platform::Log::SetEchoLevel(platform::LogLevel::Warning);
    std::string error;
    auto session = GameSession::Start(opt.session, error);
    if (!session) {
        std::fprintf(stderr, "toyshop-sim: %s\n", error.c_str());
        return 2;
    }

    constexpr float kFrame = 1.0f / 60.0f;
    const long long frames = static_cast<long long>(opt.seconds * 60.0 + 0.5);
    double totalTickMs = 0.0, maxTickMs = 0.0;
    const auto wallStart = std::chrono::steady_clock::now();
    for (long long frame = 1; frame <= frames && !session->engine().quitRequested(); ++frame) {
        const auto t0 = std::chrono::steady_clock::now();
        if (opt.churn && frame % 60 == 0) {
            if (!CurrenciesController::Currencies().empty())
                CurrenciesController::Add(Currency::Type::Money, 1, false);
            else if (Velmora::SaveController::IsSaveLoaded())
                Velmora::SaveController::MarkAsSaveIsRequired();  // no money in the data: the play clock alone
        }
        session->engine().Tick(kFrame);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        totalTickMs += ms;
        if (ms > maxTickMs) maxTickMs = ms;
        if (opt.progress && frame % 3600 == 0)
            std::fprintf(stderr, "[sim] %lld simulated minutes, %.3f ms per frame\n", frame / 3600,
                         totalTickMs / static_cast<double>(frame));
    }
    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    nlohmann::ordered_json report;
    report["simSeconds"] = static_cast<double>(frames) / 60.0;
    report["wallSeconds"] = wallSeconds;
    report["seed"] = opt.session.seed;
    report["saveWrites"] = Velmora::SaveController::WritesStarted();
    report["avgTickMs"] = frames > 0 ? totalTickMs / static_cast<double>(frames) : 0.0;
    report["maxTickMs"] = maxTickMs;
    nlohmann::ordered_json problems = nlohmann::ordered_json::array();
    for (const auto& line : platform::Log::Lines())
        if (line.level == platform::LogLevel::Error) problems.push_back(line.text);
    report["problems"] = problems;
    session.reset();
    if (!opt.report.empty() && !WriteReport(opt.report, report)) return 1;
    return 0;
}
