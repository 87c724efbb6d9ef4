// frame_cost: what a frame of the fully built, busy shipped level (busy_shop.h) with 150 customers costs, in
// wall milliseconds of the game's tick, measured over 30 simulated seconds. The same program is built
// natively and for the browser, so bench_web.mjs can run both in one go on one machine and set them side by
// side. Prints one JSON line: {"frameMs", "customers", "frames"}.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../busy_shop.h"
#include "../scratch_folder.h"
#include "platform/log.h"

int main(int argc, char** argv) {
    using Clock = std::chrono::steady_clock;
    const int customers = argc > 1 ? std::atoi(argv[1]) : 150;
    constexpr int FRAMES = 1800;
    platform::Log::SetEcho(false);
    ScratchFolder folder("frame-cost");
    if (folder.path().empty()) {
        std::printf("{\"error\": \"no scratch folder under /tmp\"}\n");
        return 1;
    }
    bench_shop::BusyShop shop(customers);
    if (const std::string error = shop.Build(folder.path()); !error.empty()) {
        std::printf("{\"error\": \"%s\"}\n", error.c_str());
        return 1;
    }
    double ms = 0.0;
    long long present = 0, samples = 0;
    for (int frame = 1; frame <= FRAMES; ++frame) {
        const auto start = Clock::now();
        shop.Step(bench_shop::BusyShop::FRAME);
        ms += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (frame % bench_shop::BusyShop::UPKEEP_EVERY == 0) {
            present += shop.Customers();
            ++samples;
            shop.Upkeep();
        }
    }
    std::printf("{\"frameMs\": %.4f, \"customers\": %.1f, \"frames\": %d}\n", ms / FRAMES,
                samples ? static_cast<double>(present) / samples : 0.0, FRAMES);
    shop.Close();
    return 0;
}
