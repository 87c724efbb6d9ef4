#ifdef TOYSHOP_DESKTOP_TESTS
// The windowed game ended the ways a player ends it — closing the window, or the system's SIGTERM, SIGINT
// or SIGHUP (a logout, Ctrl-C, a closed terminal) — a moment after it started, well before the first
// auto-save: the play until then must be on the disk afterwards, saved on the way out.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "core/save/date_time.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

// Last: Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xlib.h>

namespace {

using namespace std::chrono_literals;

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The game's window among the display's windows (no window manager: they are the root's children).
Window FindWindow(Display* display, Window parent, const char* title, int depth = 0) {
    Window root = 0, up = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name) {
            if (std::string(name) == title) found = children[i];
            XFree(name);
        }
        if (!found && depth < 2) found = FindWindow(display, children[i], title, depth + 1);
    }
    if (children) XFree(children);
    return found;
}

// What the close button of a window manager does: WM_DELETE_WINDOW to the window.
bool CloseWindow(const std::string& displayName, const std::string& authority) {
    ::setenv("XAUTHORITY", authority.c_str(), 1);
    Display* display = XOpenDisplay(displayName.c_str());
    if (!display) return false;
    const Window window = FindWindow(display, DefaultRootWindow(display), "Toy Shop");
    if (window) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &event);
        XFlush(display);
    }
    XCloseDisplay(display);
    return window != 0;
}

// One way of quitting: 0 closes the window, anything else is the signal sent.
class DesktopQuit : public ::testing::TestWithParam<int> {};

TEST_P(DesktopQuit, SavesThePlayOfTheLastMoments) {
    if (std::system("command -v xvfb-run > /dev/null") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const int how = GetParam();
    testing_support::TempDir dir;
    const std::string env = dir.File("env"), log = dir.File("log.txt");
    // The shell tells the game's process number and display, then becomes the game (a small window: the
    // picture is not what is tested).
    testing_support::ProgramRun run(
        {"/usr/bin/xvfb-run", "-a", "-s", "-screen 0 640x1024x24", "/bin/sh", "-c",
         "echo \"$$ $DISPLAY $XAUTHORITY\" > " + env +
             "; exec env LIBGL_ALWAYS_SOFTWARE=1 " TOYSHOP_EXE
             " --churn --width 270 --height 480 --data-dir " +
             dir.path()},
        log);
    ASSERT_TRUE(run.started());
    const auto deadline = std::chrono::steady_clock::now() + 100s;
    while (ReadText(log).find("[Save Controller]: Save is loaded!") == std::string::npos) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << ReadText(log);
        std::this_thread::sleep_for(50ms);
    }
    // Two seconds of play: coins the first auto-save (at four seconds) has not written yet.
    std::this_thread::sleep_for(2s);
    ASSERT_FALSE(std::filesystem::exists(dir.File("save"))) << "the first auto-save came too soon";
    std::istringstream said(ReadText(env));
    long pid = 0;
    std::string display, authority;
    said >> pid >> display >> authority;
    ASSERT_GT(pid, 0) << ReadText(env);
    const Velmora::DateTime asked = Velmora::DateTimeNow();
    if (how == 0)
        ASSERT_TRUE(CloseWindow(display, authority)) << "no window called Toy Shop on " << display;
    else
        ::kill(static_cast<pid_t>(pid), how);
    EXPECT_EQ(run.Wait(60s), how == 0 ? 0 : 128 + how) << ReadText(log);
    const auto facts = testing_support::ReadSaveFacts(dir.File("save"));
    ASSERT_TRUE(facts) << "no save after the quit\n" << ReadText(log);
    EXPECT_GE(facts->lastExitTime, asked);
    EXPECT_TRUE(facts->money) << "the wallet was not saved";
}

INSTANTIATE_TEST_SUITE_P(EachWay, DesktopQuit, ::testing::Values(0, SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                             switch (info.param) {
                                 case 0:
                                     return std::string("WindowClosed");
                                 case SIGTERM:
                                     return std::string("Sigterm");
                                 case SIGINT:
                                     return std::string("Sigint");
                                 default:
                                     return std::string("Sighup");
                             }
                         });

}  // namespace
#endif
