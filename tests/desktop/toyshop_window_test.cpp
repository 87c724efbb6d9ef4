/*
 * Drives the game as a separate process and judges it by its exit status, its console text and the
 * files it leaves behind. Each case builds a command line, runs it to the end through Shell and
 * then checks the result; the picture cases also decode the PNG and count its distinct colours.
 * Scratch folders are removed at the end of a case that gets that far. TOYSHOP_EXE has to be a
 * string literal, because it is joined to its neighbours at compile time.
 */
#ifdef TOYSHOP_DESKTOP_TESTS
// Runs the built `toyshop` as a person would: a screenshot of the demo shop under a virtual display, and the
// one-line refusal without a display that `make play` relies on to fall back to the headless game.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct ShellRun {
    int exitCode = -1;
    std::string output;
};

// popen captures standard output alone, so "2>&1" folds the error stream into the same text.
// Reading until end of file before pclose keeps a talkative child from being cut off. The exit
// code stays -1 when the pipe cannot be opened or the shell itself dies of a signal.
ShellRun Shell(const std::string& command) {
    ShellRun run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    const int status = pclose(pipe);
    // pclose gives a wait status, not an exit code: on Linux a command that exits with 3 yields
    // 768, which WEXITSTATUS turns back into 3.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

fs::path TempDir(const char* name) {
    // The process number keeps test programs running side by side apart; clearing first matters
    // because a failed assertion leaves its folder behind and numbers are reused.
    fs::path dir = fs::temp_directory_path() /
                   (std::string("toyshop_window_test_") + name + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

bool HaveXvfb() {
    return Shell("command -v xvfb-run").exitCode == 0;
}

TEST(ToyshopWindow, WritesAScreenshotOfTheDemoShopUnderAVirtualDisplay) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path dir = TempDir("shot");
    const fs::path png = dir / "shot.png";
    // The variable set in front reaches the game through xvfb-run, which also hands back the
    // game's own exit code. "-a" picks a free display number.
    const ShellRun run = Shell("LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s '-screen 0 1280x1024x24' " TOYSHOP_EXE
                               " --demo --data-dir " +
                               dir.string() + " --screenshot " + png.string() + " --frames 12");
    if (run.exitCode == 3) GTEST_SKIP() << "no display could be had: " << run.output;
    ASSERT_EQ(run.exitCode, 0) << run.output;
    int w = 0, h = 0, channels = 0;
    // The last argument forces three bytes per pixel, so the steps of 3 below hold whatever the
    // file's own channel count is.
    unsigned char* pixels = stbi_load(png.string().c_str(), &w, &h, &channels, 3);
    ASSERT_NE(pixels, nullptr) << "not a readable PNG";
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    // A drawn shop, not a cleared screen: many colours, and the warm floor in the middle of the picture.
    std::set<int> colours;
    for (int i = 0; i < w * h; i += 7)
        colours.insert(pixels[i * 3] << 16 | pixels[i * 3 + 1] << 8 | pixels[i * 3 + 2]);
    EXPECT_GT(colours.size(), 200u);
    // For 540x960 this is row 720, column 67. Warm means that red beats blue by more than 30.
    const unsigned char* mid = pixels + ((h * 3 / 4) * w + w / 8) * 3;
    EXPECT_GT(mid[0], mid[2] + 30) << "floor colour " << int(mid[0]) << "," << int(mid[1]) << ","
                                   << int(mid[2]);
    stbi_image_free(pixels);
    fs::remove_all(dir);
}

// The whole shop at work: every zone, station and worker bought at the start, customers coming in, drawn at
// the window sizes that matter. The shots are kept in TOYSHOP_SHOT_DIR when it is set, to be looked at.
TEST(ToyshopWindow, ShowsTheFullyBuiltShopAtEachWindowSize) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const char* keep = std::getenv("TOYSHOP_SHOT_DIR");
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{540, 960}, Size{1080, 1920}, Size{1280, 720}}) {
        const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
        SCOPED_TRACE(name);
        const fs::path dir = TempDir(("built_" + name).c_str());
        // A kept picture lies outside dir and so survives the remove_all below; otherwise it goes
        // with the folder.
        const fs::path png = (keep ? fs::path(keep) : dir) / ("full_shop_" + name + ".png");
        const ShellRun run =
            Shell("LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s '-screen 0 2000x2000x24' " TOYSHOP_EXE
                  " --new-game --build-all --bot --time-scale 3 --data-dir " +
                  dir.string() + " --width " + std::to_string(size.width) + " --height " +
                  std::to_string(size.height) + " --screenshot " + png.string() + " --frames 480");
        // Skipping returns from the whole test, so the remaining sizes are not tried either.
        if (run.exitCode == 3) GTEST_SKIP() << "no display could be had: " << run.output;
        ASSERT_EQ(run.exitCode, 0) << run.output;
        std::ifstream events(dir / "analytics.jsonl");
        const std::string sent((std::istreambuf_iterator<char>(events)), std::istreambuf_iterator<char>());
        EXPECT_NE(sent.find("\"Zone_3_Start\""), std::string::npos) << "the last zone was bought";
        int w = 0, h = 0, channels = 0;
        unsigned char* pixels = stbi_load(png.string().c_str(), &w, &h, &channels, 3);
        ASSERT_NE(pixels, nullptr) << "not a readable PNG";
        EXPECT_EQ(w, size.width);
        EXPECT_EQ(h, size.height);
        std::set<int> colours;
        for (int i = 0; i < w * h; i += 7)
            colours.insert(pixels[i * 3] << 16 | pixels[i * 3 + 1] << 8 | pixels[i * 3 + 2]);
        EXPECT_GT(colours.size(), 300u) << "a drawn shop, not a cleared screen";
        stbi_image_free(pixels);
        fs::remove_all(dir);
    }
}

TEST(ToyshopWindow, WithoutADisplayItSaysSoInOneLineAndExitsThree) {
    const fs::path dir = TempDir("nodisplay");
    const ShellRun run =
        Shell("env -u DISPLAY -u WAYLAND_DISPLAY " TOYSHOP_EXE " --demo --data-dir " + dir.string());
    EXPECT_EQ(run.exitCode, 3) << run.output;
    EXPECT_NE(run.output.find("toyshop: no display"), std::string::npos) << run.output;
    std::istringstream lines(run.output);
    int count = 0;
    // Blank lines add nothing, while a stray warning on either output stream would count as a
    // second line.
    for (std::string line; std::getline(lines, line);) count += !line.empty();
    EXPECT_EQ(count, 1) << run.output;
    fs::remove_all(dir);
}

TEST(ToyshopWindow, BadFlagsAreRefusedBeforeAnyWindowOpens) {
    const ShellRun run = Shell(std::string("env -u DISPLAY ") + TOYSHOP_EXE + " --frames -4");
    // Without a display the run could fail for that reason too, so the output must name the flag.
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("--frames"), std::string::npos) << run.output;
}

}  // namespace
#endif
