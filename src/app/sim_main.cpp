// Headless simulator: runs the game with fixed 1/60 s frames. Filled in as the game grows.
#include <CLI/CLI.hpp>
#include <cstdio>

#include "platform/engine.h"

int main(int argc, char** argv) {
    CLI::App app{"Toy Shop, headless"};
    float seconds = 10.0f;
    app.add_option("--seconds", seconds, "Simulated seconds to run");
    CLI11_PARSE(app, argc, argv);
    platform::Engine engine;
    engine.Run(seconds);
    std::printf("{\"simSeconds\": %g}\n", static_cast<double>(seconds));
    return 0;
}
