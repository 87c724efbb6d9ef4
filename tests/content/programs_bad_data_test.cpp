// The programs themselves, run as a person runs them on a copy of the data with one file broken: each
// refuses to start with one line naming the file, exits non-zero and writes no save.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

/// The programs sit at the top of the build folder, one level above the test suites.
fs::path BuildDir() {
    return fs::canonical("/proc/self/exe").parent_path().parent_path();
}

struct Outcome {
    int code = -1;
    std::string output;
};

Outcome RunCommand(const std::string& command) {
    Outcome outcome;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return outcome;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) outcome.output += buffer.data();
    const int status = pclose(pipe);
    outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

std::string Quote(const std::string& text) {
    return "'" + text + "'";
}

TEST(Programs, EachRefusesABrokenDataFileWithOneLineNamingItAndWritesNoSave) {
    struct Case {
        const char* program;
        const char* file;
    };
    const Case cases[] = {
        {"toyshop-sim", "items.json"},     {"toyshop-sim", "levels/level_0.json"},
        {"toyshop-save", "upgrades.json"}, {"toyshop-save", "levels.json"},
        {"toyshop", "currencies.json"},    {"toyshop", "levels/level_0.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " with a broken " + c.file);
        const fs::path program = BuildDir() / c.program;
        if (!fs::exists(program)) {
            // The window is left out of sanitizer builds; the headless programs are always built.
            ASSERT_EQ(std::string(c.program), "toyshop") << program << " is not built";
            std::printf("[ note ] %s is not part of this build\n", program.c_str());
            continue;
        }
        testing_support::TempDir assets, data;
        fs::copy(TOYSHOP_DEFAULT_ASSETS, assets.path(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        std::ofstream(assets.File(c.file), std::ios::trunc) << "{\"broken\": ";
        std::ofstream(data.File("save.json")) << "{}";
        const std::string common = " --assets " + Quote(assets.path()) + " --data-dir " + Quote(data.path());
        std::string command = Quote(program.string()) + common;
        if (std::string(c.program) == "toyshop-sim") command += " --new-game --seconds 1";
        if (std::string(c.program) == "toyshop-save")
            command += " pack " + Quote(data.File("save.json")) + " " + Quote(data.File("save"));
        // The window program reads its data before it asks for a display: without one it still names the
        // file.
        if (std::string(c.program) == "toyshop")
            command = "env -u DISPLAY -u WAYLAND_DISPLAY " + command + " --new-game --screenshot " +
                      Quote(data.File("shot.png")) + " --frames 1";
        const Outcome outcome = RunCommand(command);
        EXPECT_NE(outcome.code, 0) << outcome.output;
        const std::string line = std::string(c.program) + ": " + assets.File(c.file) + ": not valid JSON";
        EXPECT_NE(outcome.output.find(line), std::string::npos) << outcome.output;
        // One line: the refusal and nothing else.
        EXPECT_EQ(outcome.output.find('\n'), outcome.output.size() - 1) << outcome.output;
        EXPECT_FALSE(fs::exists(data.File("save"))) << outcome.output;
        EXPECT_FALSE(fs::exists(data.File("shot.png")));
    }
}

}  // namespace
