#ifdef TOYSHOP_DESKTOP_TESTS
#include "desktop/browser_opener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "support/temp_dir.h"

namespace {

// The opener hands the address over as one argument, exactly as it is: an opener that went through a
// shell would split "&&" into a second command and ";" into a third.
TEST(BrowserOpener, HandsTheAddressToTheOpenerAsOneArgument) {
    testing_support::TempDir dir;
    const std::string out = dir.File("argv"), opener = dir.File("opener");
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > " << out << ".part && mv " << out
                          << ".part " << out << "\n";
    ::chmod(opener.c_str(), 0755);
    const std::string url = "https://example.org/a;touch%20x?b=1&&c=2#$(id)";
    ASSERT_TRUE(platform::desktop::BrowserOpener::Open(url, opener));
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    const std::string said{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(said, "1\n" + url + "\n");
    EXPECT_FALSE(platform::desktop::BrowserOpener::Open(url, dir.File("no-such-opener")));
}

}  // namespace
#endif
