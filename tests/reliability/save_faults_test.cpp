// Saves that cannot be written: a full disk, a data folder that refuses new files and a data folder that
// cannot exist. In each case the running game must keep its previous save byte for byte, log the failure,
// go on playing, and write its latest state once the disk takes files again.
//
// The faults are real ones met by the real file calls, with no test hook in the game. A full disk is the
// file size limit at 0 (which binds root as well): files can be made, and the first write() fails, as it
// does on a disk with no block left. CI runs as root, where a folder's mode bits stop nothing, so when
// neither the mode bits nor the immutable flag stop a write the temp names the writer picks
// ("save.tmp-<pid>-<n>") are taken beforehand by folders (creating the file fails).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/game_session.h"
#include "core/save/global_save.h"
#include "core/save/record_fields.h"
#include "core/save/save_controller.h"
#include "core/save/save_file_format.h"
#include "core/save/save_object.h"
#include "core/save/string_hash.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/time.h"
#include "sim/sim_run.h"
#include "support/temp_dir.h"
#include "ui/save_problem_notice.h"

using platform::Log;
using Velmora::SaveController;

namespace {

namespace fs = std::filesystem;

// A record of this test's own, so the checks do not depend on what the level happens to store.
struct ProbeSave : Velmora::ISaveObject {
    int value = 0;
    TOYSHOP_RECORD_FIELDS(value)
};
constexpr const char* PROBE_KEY = "reliability:probe";

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The probe's record text in the save file at `path`, or nothing when the file does not decode.
std::optional<std::string> ProbeText(const std::string& path) {
    Velmora::GlobalSave save;
    std::string reason;
    if (!Velmora::SaveFileFormat::Decode(ReadBytes(path), save, reason)) return std::nullopt;
    for (const auto& entry : save.saveObjects)
        if (entry.hash == Velmora::StringHash(PROBE_KEY)) return entry.json;
    return std::string();
}

int CountTempFiles(const std::string& folder) {
    int count = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().filename().string().rfind("save.tmp-", 0) == 0 && !entry.is_directory() &&
            !entry.is_symlink())
            ++count;
    return count;
}

// Takes every temp name the writer of `path` can pick in this process by a folder, so each write of `path`
// fails at the real open(). Writes of other files are not touched. Gone with the object: the disk takes
// files again.
class TakenTempNames {
public:
    // Far more writes than a test makes; the temp counter is shared by every file of the process.
    static constexpr int NAMES = 4096;

    explicit TakenTempNames(std::string path) : path_(std::move(path)) {
        for (int n = 0; n < NAMES; ++n)
            if (::mkdir(Name(n).c_str(), 0700) != 0) ADD_FAILURE() << "cannot take " << Name(n);
    }
    ~TakenTempNames() {
        std::error_code ec;
        for (int n = 0; n < NAMES; ++n) fs::remove(Name(n), ec);
    }

private:
    std::string Name(int n) const {
        return path_ + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n);
    }
    std::string path_;
};

// A disk with `bytes` left for each file: files of this process may grow to `bytes` and no further (the
// file size limit, which binds root as well). At 0 it is a full disk: the temp file is made and its first
// write() fails; above, the temp file takes a first part of the save and the next write() fails (a disk
// that fills in the middle of a write). Every writer thread is bound while the object lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // the failed write() is the whole answer
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ADD_FAILURE() << "cannot limit the file size";
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

// Makes a folder refuse new files for as long as it lives: its mode bits when they count (not root),
// else the immutable flag when the file system and the process's rights allow it, else the taken temp
// names of `savePath`. `how()` says which.
class ReadOnlyFolder {
public:
    ReadOnlyFolder(const std::string& folder, const std::string& savePath) : folder_(folder) {
        ::chmod(folder.c_str(), 0500);
        how_ = "mode 0500";
        if (!Writable()) return;
        fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int flags = 0;
        if (fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            immutable_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
        }
        how_ = "immutable flag";
        if (immutable_ && !Writable()) return;
        Undo();
        taken_ = std::make_unique<TakenTempNames>(savePath);
        how_ = "temp names taken";
    }
    ~ReadOnlyFolder() {
        taken_.reset();
        Undo();
        if (fd_ >= 0) ::close(fd_);
    }
    const std::string& how() const { return how_; }

private:
    bool Writable() const {
        const std::string probe = folder_ + "/probe";
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        ::close(fd);
        ::unlink(probe.c_str());
        return true;
    }
    void Undo() {
        if (immutable_) {
            int flags = 0;
            ::ioctl(fd_, FS_IOC_GETFLAGS, &flags);
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd_, FS_IOC_SETFLAGS, &flags);
            immutable_ = false;
        }
        ::chmod(folder_.c_str(), 0700);
    }

    std::string folder_;
    std::string how_;
    int fd_ = -1;
    bool immutable_ = false;
    std::unique_ptr<TakenTempNames> taken_;
};

class SaveFaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
    }
    void TearDown() override { session.reset(); }

    // The whole game on `dataDir`, played until the level runs with its save store open.
    void Boot(const std::string& dataDir) {
        SessionOptions options;
        options.dataDir = dataDir;
        std::string error;
        session = GameSession::Start(options, error);
        ASSERT_TRUE(session) << error;
        for (int frame = 0; frame < 120 && !SaveController::IsSaveLoaded(); ++frame) Step(1.0f / 60.0f);
        ASSERT_TRUE(SaveController::IsSaveLoaded());
        probe = SaveController::GetSaveObject<ProbeSave>(PROBE_KEY);
        ASSERT_NE(probe, nullptr);
    }
    void Step(float seconds) { session->engine().Run(seconds, 1.0f / 60.0f); }
    // A change the game saves through its own auto-save (checked every SAVE_DELAY seconds).
    void ChangeAndPlay(int value, float seconds = 2.5f * SaveController::SAVE_DELAY) {
        probe->value = value;
        SaveController::MarkAsSaveIsRequired();
        Step(seconds);
        SaveController::WaitForWrites();
    }
    std::string SavePath() const { return SaveController::SavePath(); }
    // Plays until the settings changed so far have been tried on the disk: one write runs at a time, and a
    // change made while one runs is handed over by the first frame after it.
    void SettleSettings() {
        for (int i = 0; i < 2; ++i) {
            Step(0.1f);
            platform::Prefs::WaitForWrites();
        }
    }
    static std::string Probe(int value) { return R"({"value":)" + std::to_string(value) + "}"; }

    // The whole story of one fault: a good save, failing writes that keep it, then the latest state.
    template <class Fault>
    void ExpectFaultKeepsThePreviousSave(const std::string& cause, Fault makeFault) {
        ChangeAndPlay(1);
        ASSERT_EQ(ProbeText(SavePath()), Probe(1));
        const std::string before = ReadBytes(SavePath());
        const int writesBefore = SaveController::WritesStarted();
        const float timeBefore = platform::Time::time();
        {
            auto fault = makeFault();
            Log::Clear();
            ChangeAndPlay(2);
            ChangeAndPlay(3);
            EXPECT_GE(SaveController::WritesStarted(), writesBefore + 2) << "the auto-save gave up";
            EXPECT_EQ(ReadBytes(SavePath()), before) << "a failed write touched the previous save";
            EXPECT_TRUE(Log::Contains("could not write " + SavePath())) << "no line names the save";
            EXPECT_TRUE(Log::Contains(cause)) << "no line names the cause: " << cause;
            EXPECT_TRUE(NoticeShown()) << "the HUD does not tell the player";
            EXPECT_EQ(SaveController::WritesSucceeded(), writesBefore);
            EXPECT_GE(SaveController::WritesFailed(), 2);
        }
        // The game played on through it and loses nothing once the disk takes files again.
        EXPECT_GT(platform::Time::time(), timeBefore + 4 * SaveController::SAVE_DELAY);
        EXPECT_EQ(session->engine().scenes().GetActiveScene().name(), "Game");
        EXPECT_EQ(CountTempFiles(fs::path(SavePath()).parent_path().string()), 0)
            << "a failed write left its temp file";
        ChangeAndPlay(4);
        EXPECT_EQ(ProbeText(SavePath()), Probe(4));
        Step(0.1f);
        EXPECT_FALSE(NoticeShown()) << "the HUD still says progress cannot be saved";
    }
    // The HUD's note that progress cannot be saved, as the player sees it.
    bool NoticeShown() {
        const auto* notice = session->engine().FindObjectOfType<SaveProblemNotice>(true);
        EXPECT_NE(notice, nullptr) << "the HUD has no save notice";
        return notice && notice->panel && notice->panel->activeInHierarchy();
    }

    testing_support::TempDir dir;
    std::unique_ptr<GameSession> session;
    ProbeSave* probe = nullptr;
};

TEST_F(SaveFaultsTest, AFullDiskKeepsThePreviousSaveAndTheGamePlaysOn) {
    ASSERT_NO_FATAL_FAILURE(Boot(dir.path()));
    ExpectFaultKeepsThePreviousSave("write: File too large",
                                    [] { return std::make_unique<FileSizeLimit>(0); });
}

TEST_F(SaveFaultsTest, ADiskThatFillsMidWriteKeepsThePreviousSaveAndLeavesNoPart) {
    ASSERT_NO_FATAL_FAILURE(Boot(dir.path()));
    ExpectFaultKeepsThePreviousSave("write: File too large",
                                    [] { return std::make_unique<FileSizeLimit>(64); });
}

TEST_F(SaveFaultsTest, AReadOnlyDataFolderKeepsThePreviousSaveAndTheGamePlaysOn) {
    ASSERT_NO_FATAL_FAILURE(Boot(dir.path()));
    std::string how;
    ExpectFaultKeepsThePreviousSave("(create: ", [&] {
        auto folder = std::make_unique<ReadOnlyFolder>(dir.path(), SavePath());
        how = folder->how();
        return folder;
    });
    RecordProperty("read_only_by", how);
}

// The quit after a fault is the last chance to save: it must land once the disk is back, and a quit while
// the disk is still full must end cleanly with the old save kept.
TEST_F(SaveFaultsTest, QuittingOnAFullDiskEndsCleanlyAndTheNextStartHasTheOldSave) {
    ASSERT_NO_FATAL_FAILURE(Boot(dir.path()));
    ChangeAndPlay(1);
    const std::string before = ReadBytes(SavePath());
    {
        FileSizeLimit full(0);
        ChangeAndPlay(2, 1.0f);  // dirty, not yet saved
        session.reset();         // quit: any last write meets the full disk
        EXPECT_EQ(ReadBytes(SavePath()), before);
    }
    ASSERT_NO_FATAL_FAILURE(Boot(dir.path()));
    EXPECT_EQ(probe->value, 1);
    EXPECT_FALSE(fs::exists(SavePath() + ".unreadable"));
}

// The settings file is written through the same atomic path at the end of a frame that changed one: a
// fault must keep the previous file whole and the new value in play, and the next change once the disk
// takes files again must reach the file.
TEST_F(SaveFaultsTest, SettingsWrittenDuringAFaultKeepThePreviousFileAndTheGamePlaysOn) {
    const std::string prefsPath = dir.File("prefs.json");
    const auto fullDisk = [] { return std::make_shared<FileSizeLimit>(0); };
    const auto readOnly = [&] { return std::make_shared<ReadOnlyFolder>(dir.path(), prefsPath); };
    const std::vector<std::pair<const char*, std::function<std::shared_ptr<void>()>>> faults = {
        {"full disk", fullDisk}, {"read-only folder", readOnly}};
    for (const auto& [name, makeFault] : faults) {
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(Boot(dir.path()));
        platform::Prefs::SetInt("reliability_probe", 1);
        SettleSettings();
        const std::string before = ReadBytes(prefsPath);
        ASSERT_NE(before.find("\"reliability_probe\""), std::string::npos);
        {
            const std::shared_ptr<void> fault = makeFault();
            Log::Clear();
            platform::Prefs::SetInt("reliability_probe", 2);
            SettleSettings();
            EXPECT_EQ(ReadBytes(prefsPath), before) << "a failed write touched the previous settings";
            EXPECT_TRUE(Log::Contains("could not write " + prefsPath));
            EXPECT_EQ(platform::Prefs::GetInt("reliability_probe"), 2);
            EXPECT_EQ(session->engine().scenes().GetActiveScene().name(), "Game");
        }
        platform::Prefs::SetInt("reliability_probe", 3);
        Step(0.1f);
        session.reset();
        ASSERT_NO_FATAL_FAILURE(Boot(dir.path()));
        EXPECT_EQ(platform::Prefs::GetInt("reliability_probe"), 3);
        session.reset();
    }
}

// A setting changed while the disk was full and never touched again still reaches the file: the write is
// tried again (at the latest when the game closes) instead of being forgotten with the failed one.
TEST_F(SaveFaultsTest, ASettingChangedDuringAFaultLandsOnceTheDiskTakesFilesAgain) {
    const std::string prefsPath = dir.File("prefs.json");
    ASSERT_NO_FATAL_FAILURE(Boot(dir.path()));
    platform::Prefs::SetInt("reliability_probe", 1);
    SettleSettings();
    {
        FileSizeLimit full(0);
        Log::Clear();
        platform::Prefs::SetInt("reliability_probe", 2);
        SettleSettings();
        EXPECT_TRUE(Log::Contains("could not write " + prefsPath));
        EXPECT_TRUE(platform::Prefs::IsDirty()) << "the change still waits to be written";
    }
    session.reset();  // closing tries once more, now that the disk has room
    ASSERT_NO_FATAL_FAILURE(Boot(dir.path()));
    EXPECT_EQ(platform::Prefs::GetInt("reliability_probe"), 2);
    session.reset();
}

// The run's report counts the writes that reached the disk as saveWrites and the ones a full disk
// refused apart, instead of counting every write it started as saved.
TEST(SaveFaultsReport, TheReportCountsWritesThatFailedApartFromTheSavedOnes) {
    Log::SetEcho(false);
    testing_support::TempDir dir;
    SimOptions options;
    options.session.dataDir = dir.path();
    SimRun run(options);
    std::string error;
    ASSERT_TRUE(run.Start(error)) << error;
    const auto churn = [&](double seconds) {
        for (int s = 0; s < static_cast<int>(seconds); ++s) {
            Velmora::SaveController::MarkAsSaveIsRequired();
            run.RunSeconds(1.0);
        }
    };
    churn(20.0);
    // The simulated seconds fly by faster than the writer thread may keep up: the writes of the first
    // stretch land before the disk fills, or they would fail under the limit and be counted apart.
    Velmora::SaveController::WaitForWrites();
    {
        FileSizeLimit full(0);
        churn(20.0);
        Velmora::SaveController::WaitForWrites();
    }
    churn(20.0);
    const auto report = run.Report();
    const int saved = report["saveWrites"], failed = report["saveWritesFailed"];
    EXPECT_GE(saved, 6);
    EXPECT_GE(failed, 4);
    EXPECT_EQ(saved + failed, Velmora::SaveController::WritesStarted());
}

TEST_F(SaveFaultsTest, ADataFolderThatCannotExistIsLoggedAndTheGameStillRuns) {
    const std::string blocker = dir.File("a-file");
    std::ofstream(blocker) << "not a folder";
    ASSERT_NO_FATAL_FAILURE(Boot(blocker + "/data"));
    EXPECT_TRUE(Log::Contains("cannot create data folder " + blocker + "/data"));
    ChangeAndPlay(1);
    ChangeAndPlay(2);
    EXPECT_TRUE(Log::Contains("could not write " + blocker + "/data/save"));
    EXPECT_EQ(session->engine().scenes().GetActiveScene().name(), "Game");
    EXPECT_EQ(probe->value, 2);
    session.reset();
    EXPECT_EQ(ReadBytes(blocker), "not a folder");
}

}  // namespace
