// toyshop-balance: sums up the reports of several autopilot runs (toyshop-sim --bot) into one Markdown
// page for tuning the economy: when each unlock comes, money and customers per minute, long waits.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "sim/balance_report.h"

int main(int argc, char** argv) {
    std::vector<std::string> reports;
    std::string out = "-";
    int window = 5;
    CLI::App app{"Toy Shop balance summary: median unlock minutes, money and customers per minute over time"};
    app.add_option("reports", reports, "Reports written by toyshop-sim --report")->required();
    app.add_option("--out", out, "Write the Markdown summary to FILE (- for standard output)");
    app.add_option("--window", window, "Minutes per row of the per-minute tables")
        ->check(CLI::PositiveNumber);
    CLI11_PARSE(app, argc, argv);

    BalanceReport balance;
    balance.SetWindowMinutes(window);
    bool ok = true;
    for (const std::string& path : reports) {
        std::string error;
        if (!balance.AddFile(path, error)) {
            std::fprintf(stderr, "toyshop-balance: %s\n", error.c_str());
            ok = false;
        }
    }

    const std::string text = balance.Markdown();
    if (out == "-") {
        std::cout << text;
    } else if (!platform::Files::WriteAtomic(out, text)) {
        std::fprintf(stderr, "toyshop-balance: cannot write %s\n", out.c_str());
        return 1;
    }
    return ok && !balance.runs().empty() ? 0 : 1;
}
