/*
 * Drives the save controller through whole game runs on a temporary data folder: records are
 * requested by key, changed, written by a background writer and read again after the engine is
 * rebuilt. The tests decode the file themselves, so they see what reached the disk and not only
 * what the controller reports. Covered are the automatic check every four seconds, writes on pause
 * and quit, damaged files with their backups, and a folder that refuses writes. Writes run behind
 * the caller, so WaitForWrites or an engine restart must come before the file is examined.
 */
#include "core/save/save_controller.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

#include "core/save/save_backups.h"
#include "core/tween/tween.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/time.h"

namespace {

using platform::Log;
using Velmora::GlobalSave;
using Velmora::SaveController;
using Velmora::SaveFileFormat;
using Velmora::StringHash;

struct CoinsSave : Velmora::ISaveObject {
    // Starts at 0, so a zero read back means a new record and not a loaded one.
    int amount = 0;
    TOYSHOP_RECORD_FIELDS(amount)
};

// Mirrors live state that only reaches its fields on Flush, as the level record does with its zones.
struct ShopSave : Velmora::ISaveObject {
    int openedZones = 0;
    int liveZones = 0;  // not persisted
    // The controller has to call this before it turns the record into text; otherwise the file
    // would hold the count from the last load or flush.
    void Flush() override { openedZones = liveZones; }
    TOYSHOP_RECORD_FIELDS(openedZones)
};

// A file that cannot be opened gives an empty string and no error, so a missing file shows up in
// the comparison or decoding that follows.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the file directly, without the controller or its writer, so that tests can plant
// damaged bytes.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class SaveStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        // A writable array, since mkdtemp fills in the X characters in place. Each test gets its
        // own folder, so no save leaks from one to the next.
        char pattern[] = "/tmp/toyshop-save-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        Start();
    }
    void TearDown() override {
        // Destroying the engine finishes a write already started, so the folder is removed only
        // after that.
        engine.reset();
        std::filesystem::remove_all(dir);
    }
    void Start() {
        platform::EngineConfig config;
        config.dataDir = dir;
        engine = std::make_unique<platform::Engine>(config);
    }
    /// Exactly a restart of the game on the same data folder.
    void Restart() {
        // The old engine must be gone before the new one is made: its last write has to be on disk
        // before the next run reads the folder.
        engine.reset();
        Start();
    }
    /// The scheduler component on a start-up object that survives scene changes, as start-up makes it.
    void BootTweenScheduler() {
        // The automatic save check runs on this scheduler, so tests that turn it on call this
        // before Initialise. The component is added before Init, and the object is kept across
        // scene changes so that the check does not end with a scene.
        platform::GameObject& initialiser = engine->CreateGameObject("Initialiser");
        initialiser.AddComponent<Velmora::Tween>();
        engine->DontDestroyOnLoad(initialiser);
        Velmora::Tween::Init(300, 30, 0, false);
    }
    std::string SavePath() const { return dir + "/save"; }
    // Waits for the writer before reading, so the result is the last write started. A decoding
    // failure is recorded but does not stop the test, and the caller then gets whatever was
    // decoded.
    GlobalSave ReadSave() {
        SaveController::WaitForWrites();
        GlobalSave save;
        std::string reason;
        EXPECT_TRUE(SaveFileFormat::Decode(ReadBytes(SavePath()), save, reason)) << reason;
        return save;
    }
    // Gives null when no entry has the key. The pointer leads into the save passed in, so a
    // temporary from ReadSave may only be used within the same expression.
    static const Velmora::SavedDataContainer* Entry(const GlobalSave& save, std::string_view key) {
        for (const auto& entry : save.saveObjects)
            if (entry.hash == StringHash(key)) return &entry;
        return nullptr;
    }

    std::string dir;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(SaveStoreTest, RecordsSurviveARestart) {
    int loadedEvents = 0;
    // The handler has to be added before Initialise, which raises the event during the call.
    SaveController::OnSaveLoaded.Add([&] { ++loadedEvents; });
    // The arguments are the current time, whether to save automatically, and whether to ignore the
    // file and start clear. With automatic saving off, no scheduler is needed.
    SaveController::Initialise(0.0f, false, false);
    EXPECT_EQ(loadedEvents, 1);
    EXPECT_TRUE(Log::Contains("[Save Controller]: Save is loaded!"));
    SaveController::GetSaveObject<CoinsSave>("currency:0")->amount = 250;
    SaveController::GetSaveObject<ShopSave>("level")->liveZones = 3;
    SaveController::ForceSave();

    const GlobalSave file = ReadSave();
    ASSERT_EQ(file.saveObjects.size(), 2u);
    // A fixed number on purpose. Entries are found by hash, so a changed hash function would
    // orphan the records in existing saves, yet a test that hashes on both sides would still pass.
    EXPECT_EQ(file.saveObjects[0].hash, -1172237503);
    EXPECT_EQ(file.saveObjects[0].json, R"({"amount":250})");
    EXPECT_EQ(file.saveObjects[1].json, R"({"openedZones":3})");
    // Marks an entry whose object was requested in this run; one that was only carried along stays
    // false.
    EXPECT_TRUE(file.saveObjects[1].Restored);
    EXPECT_NE(file.lastExitTime, Velmora::DateTime{});

    Restart();
    EXPECT_FALSE(SaveController::IsSaveLoaded());
    SaveController::Initialise(0.0f, false, false);
    EXPECT_EQ(SaveController::GetSaveObject<CoinsSave>("currency:0")->amount, 250);
    // Asking by hash and asking by text reach the same entry.
    EXPECT_EQ(SaveController::GetSaveObject<ShopSave>(StringHash("level"))->openedZones, 3);
    EXPECT_EQ(SaveController::LastExitTime(), file.lastExitTime);
}

TEST_F(SaveStoreTest, EntriesNeverRequestedKeepTheirTextByteForByte) {
    GlobalSave old;
    for (const auto& [key, text] :
         {std::pair{"tutorial", R"({ "TutorialStage" : 3, "fromANewerBuild": [1, 2] })"},
          std::pair{"level", R"({"openedZones":1,"x":"\u00e9"})"}}) {
        Velmora::SavedDataContainer entry;
        entry.hash = StringHash(key);
        entry.json = text;
        old.saveObjects.push_back(entry);
    }
    // The file must be in place before Initialise, which reads it.
    ASSERT_TRUE(platform::Files::WriteAtomic(SavePath(), SaveFileFormat::Encode(old)));

    SaveController::Initialise(0.0f, false, false);
    ShopSave* shop = SaveController::GetSaveObject<ShopSave>("level");
    EXPECT_EQ(shop->openedZones, 1);
    shop->liveZones = 2;
    SaveController::GetSaveObject<CoinsSave>("currency:1")->amount = 4;
    SaveController::ForceSave();

    const GlobalSave file = ReadSave();
    ASSERT_EQ(file.saveObjects.size(), 3u);
    // Nobody asked for "tutorial", so its text was never parsed and goes back unchanged, including
    // the member this build does not know.
    EXPECT_EQ(file.saveObjects[0].json, old.saveObjects[0].json);
    EXPECT_FALSE(file.saveObjects[0].Restored);
    // A requested entry is written anew from its object: the flush brings in the live 2, and the
    // unknown "x" is dropped. Only untouched entries keep members that their record does not
    // declare.
    EXPECT_EQ(file.saveObjects[1].json, R"({"openedZones":2})");
    // A key seen for the first time is added after the loaded entries, whose order stays as it
    // was.
    EXPECT_EQ(file.saveObjects[2].hash, StringHash("currency:1"));
    EXPECT_EQ(file.saveObjectsList.size(), 3u);
}

TEST_F(SaveStoreTest, AKeyAlwaysGivesTheSameObjectAndANewKeyOneEntry) {
    // Before Initialise there is no store to ask, so the request gives null and a log line.
    EXPECT_EQ(SaveController::GetSaveObject<CoinsSave>("currency:0"), nullptr);
    EXPECT_TRUE(Log::Contains("Save controller has not been initialized"));

    SaveController::Initialise(0.0f, false, false);
    CoinsSave* first = SaveController::GetSaveObject<CoinsSave>("currency:0");
    ASSERT_NE(first, nullptr);
    // Callers may keep the pointer: later requests for the key, by text or by hash, give the same
    // object and not a fresh copy.
    EXPECT_EQ(SaveController::GetSaveObject<CoinsSave>("currency:0"), first);
    EXPECT_EQ(SaveController::GetSaveObject<CoinsSave>(StringHash("currency:0")), first);
    EXPECT_NE(SaveController::GetSaveObject<CoinsSave>("currency:1"), first);
    // The entry already holds a CoinsSave. Asking for another type gives null instead of a pointer
    // to the wrong kind of object.
    EXPECT_EQ(SaveController::GetSaveObject<ShopSave>("currency:0"), nullptr);  // held as another type
    EXPECT_TRUE(Log::Contains("already requested as another type"));

    SaveController::ForceSave();
    const GlobalSave file = ReadSave();
    // Several requests were made but only two keys exist, and the refused one added no entry.
    ASSERT_EQ(file.saveObjects.size(), 2u);
    EXPECT_EQ(file.saveObjects[1].hash, StringHash("currency:1"));
}

TEST_F(SaveStoreTest, ForceSaveWritesACleanStoreAndSaveDoesNot) {
    SaveController::Initialise(0.0f, false, false);
    // Nothing has been marked as changed, so Save returns without creating a file. ForceSave below
    // writes regardless, even a store with no entries.
    SaveController::Save();
    SaveController::WaitForWrites();
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    EXPECT_FALSE(SaveController::IsSaveRequired());
    SaveController::ForceSave();
    EXPECT_EQ(SaveController::WritesStarted(), 1);
    EXPECT_EQ(ReadSave().saveObjects.size(), 0u);
}

TEST_F(SaveStoreTest, AutoSaveWritesOnceForManyMarksWithinFourSeconds) {
    BootTweenScheduler();
    SaveController::Initialise(platform::Time::time(), true, false);
    CoinsSave* coins = SaveController::GetSaveObject<CoinsSave>("currency:0");
    // Five steps of 0.5 s end at 2.5 s. Adding 1.4 s gives 3.9 s and then 0.2 s gives 4.1 s, so
    // the check at 4 s falls in the last step and one write covers all five marks with the final
    // amount 5.
    for (int i = 1; i <= 5; ++i) {
        coins->amount = i;
        SaveController::MarkAsSaveIsRequired();
        engine->Run(0.5f);
    }
    engine->Run(1.4f);  // 3.9 s in: the first check has not come yet
    EXPECT_EQ(SaveController::WritesStarted(), 0);
    engine->Run(0.2f);
    EXPECT_EQ(SaveController::WritesStarted(), 1);
    EXPECT_TRUE(Log::Contains("[Save Controller]: Game is saved!"));
    EXPECT_EQ(Entry(ReadSave(), "currency:0")->json, R"({"amount":5})");

    engine->Run(8.0f);  // clean: the next two checks write nothing
    EXPECT_EQ(SaveController::WritesStarted(), 1);
    // The clock stands at 12.1 s, so the next 4 s take in the check at 16 s, which finds the new
    // mark.
    SaveController::MarkAsSaveIsRequired();
    engine->Run(4.0f);
    EXPECT_EQ(SaveController::WritesStarted(), 2);
    // This line would show that the check had no scheduler to run on.
    EXPECT_FALSE(Log::Contains("[Tween]: The tween component is missing"));
}

TEST_F(SaveStoreTest, NothingMarkedMeansNoWriteEvenAcrossPauseAndQuit) {
    BootTweenScheduler();
    SaveController::Initialise(platform::Time::time(), true, false);
    // Requesting a record does not count as a change; only a mark or a forced save leads to a
    // write.
    SaveController::GetSaveObject<CoinsSave>("currency:0");
    // Long enough for several checks. The pause and the quit that follow must not write either, as
    // nothing is marked.
    engine->Run(20.0f);
    engine->SetApplicationPaused(true);
    engine->SetApplicationPaused(false);
    engine->Run(5.0f);
    Restart();
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
}

TEST_F(SaveStoreTest, ARestartFinishesTheWriteItStarted) {
    SaveController::Initialise(0.0f, false, false);
    SaveController::GetSaveObject<CoinsSave>("currency:0")->amount = 77;
    SaveController::ForceSave();
    Restart();  // no wait: destroying the engine must not drop the write
    SaveController::Initialise(0.0f, false, false);
    EXPECT_EQ(SaveController::GetSaveObject<CoinsSave>("currency:0")->amount, 77);
}

TEST_F(SaveStoreTest, OverlappingWritesLandInTheOrderTheyWereStarted) {
    SaveController::Initialise(0.0f, false, false);
    CoinsSave* coins = SaveController::GetSaveObject<CoinsSave>("currency:0");
    for (int i = 0; i < 30; ++i) {
        // The object changes again while earlier writes may still be running, so each write must
        // work from the state at its own ForceSave call.
        coins->amount = i;
        SaveController::ForceSave();
    }
    EXPECT_EQ(Entry(ReadSave(), "currency:0")->json, R"({"amount":29})");
    // ReadSave has waited for the writer, so a .tmp name found now would be a leftover and not a
    // write in progress.
    for (const auto& item : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(item.path().filename().string().find(".tmp"), std::string::npos) << item.path();
}

// Each kind of damage: with no backup to fall back to, the game starts anew, logs the file and the reason,
// and keeps the damaged file — beside one kept before, never over it.
TEST_F(SaveStoreTest, AnUnreadableSaveIsKeptAsideAndANewGameStarts) {
    GlobalSave old;
    Velmora::SavedDataContainer entry;
    entry.hash = StringHash("currency:0");
    entry.json = R"({"amount":900})";
    old.saveObjects.push_back(entry);
    const std::string good = SaveFileFormat::Encode(old);
    std::string otherVersion = good;
    // Byte 4 holds the version. The expected reason is "version 9" and not a checksum mismatch,
    // although the bytes no longer match, so the version has to be checked before the checksum.
    otherVersion[4] = 9;
    std::string badCrc = good;
    // One bit in the last byte is enough to make the checksum comparison fail.
    badCrc[good.size() - 1] ^= 1;
    std::string noise(300, '\0');
    // The fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 random(11);
    for (char& c : noise) c = static_cast<char>(random());

    const std::pair<std::string, std::string> cases[] = {
        {good.substr(0, good.size() - 7), "checksum mismatch"},
        {noise, "wrong magic"},
        {otherVersion, "version 9"},
        {badCrc, "checksum mismatch"},
    };
    // The plain name is already taken by an older kept file, so the damaged save has to go to the
    // next free one, ending in .2.
    const std::string olderAside = SavePath() + ".unreadable";
    const std::string aside = olderAside + ".2";
    for (const auto& [bytes, reason] : cases) {
        Restart();
        Log::Clear();
        // Emptying the folder also removes backups made by the previous case. With one of those
        // left, the controller would carry on from it instead of starting anew. The engine was
        // restarted first, so no earlier write can land after the clearing.
        for (const auto& item : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(item);
        WriteBytes(olderAside, "an older unreadable save");
        WriteBytes(SavePath(), bytes);
        SaveController::Initialise(0.0f, false, false);
        ASSERT_TRUE(SaveController::IsSaveLoaded()) << reason;
        // The intact save held 900, so 0 shows that nothing of the damaged file was used.
        EXPECT_EQ(SaveController::GetSaveObject<CoinsSave>("currency:0")->amount, 0) << reason;
        EXPECT_EQ(ReadBytes(olderAside), "an older unreadable save") << "the kept one was replaced";
        EXPECT_EQ(ReadBytes(aside), bytes) << reason;
        // All parts must be on the same error line: the save path, the reason and the place where
        // the file was kept. Separate lines would not count.
        bool logged = false;
        for (const platform::LogLine& line : Log::Lines())
            logged = logged || (line.level == platform::LogLevel::Error &&
                                line.text.find(SavePath()) != std::string::npos &&
                                line.text.find(reason) != std::string::npos &&
                                line.text.find(aside + " and started anew") != std::string::npos);
        EXPECT_TRUE(logged) << reason;

        // The new game must be able to save at once, under the normal name and without touching
        // the file put aside.
        SaveController::ForceSave();
        EXPECT_EQ(ReadSave().saveObjects.size(), 1u);
        EXPECT_EQ(ReadBytes(aside), bytes) << "the new save must not touch the kept one";
    }
}

// A flipped bit on the disk costs minutes, not the game: the writer keeps copies of what it wrote (at
// most one a minute; the first write of a run always makes one), and a save that does not read is
// replaced by the newest copy that does, on one line.
TEST_F(SaveStoreTest, ADamagedSaveFallsBackToTheNewestBackupThatReads) {
    // Number 1 is the newest copy; higher numbers are older.
    const auto backup = [&](int n) { return Velmora::SaveBackups::Name(SavePath(), n); };
    const auto amountIn = [&](const std::string& path) {
        GlobalSave save;
        std::string reason;
        EXPECT_TRUE(SaveFileFormat::Decode(ReadBytes(path), save, reason)) << path << ": " << reason;
        return save.saveObjects.empty() ? std::string() : save.saveObjects[0].json;
    };
    SaveController::Initialise(0.0f, false, false);
    auto* coins = SaveController::GetSaveObject<CoinsSave>("currency:0");
    // The first write of the run makes a copy with 5. The write with 6 follows within the minute
    // and makes none, so backup 1 still holds 5.
    coins->amount = 5;
    SaveController::ForceSave();
    coins->amount = 6;
    SaveController::ForceSave();
    SaveController::WaitForWrites();
    EXPECT_EQ(amountIn(backup(1)), R"({"amount":5})") << "a second copy within the minute";
    // A new run copies on its first write again. Backup 1 with 5 moves to 2, and the new 7 becomes
    // backup 1. The 6 was only ever in the save itself, so no backup has it.
    Restart();
    SaveController::Initialise(0.0f, false, false);
    SaveController::GetSaveObject<CoinsSave>("currency:0")->amount = 7;
    SaveController::ForceSave();
    SaveController::WaitForWrites();
    EXPECT_EQ(amountIn(SavePath()), R"({"amount":7})");
    EXPECT_EQ(amountIn(backup(1)), R"({"amount":7})");
    EXPECT_EQ(amountIn(backup(2)), R"({"amount":5})");
    EXPECT_FALSE(std::filesystem::exists(backup(3)));

    // The save and its newest copy both damaged: the next copy carries the game.
    Restart();
    // One flipped bit in the middle of each file is enough for the checksum to refuse it. Damaging
    // both the save and backup 1 leaves backup 2, so the game resumes with 5 and not 7.
    for (const std::string& path : {SavePath(), backup(1)}) {
        std::string bytes = ReadBytes(path);
        bytes[bytes.size() / 2] ^= 0x10;
        WriteBytes(path, bytes);
    }
    // Cleared here so that the count below sees only the lines from this load.
    Log::Clear();
    SaveController::Initialise(0.0f, false, false);
    EXPECT_EQ(SaveController::GetSaveObject<CoinsSave>("currency:0")->amount, 5);
    std::size_t lines = 0;
    for (const platform::LogLine& line : Log::Lines())
        if (line.text.find(SavePath() + " is unreadable") != std::string::npos) {
            ++lines;
            EXPECT_NE(line.text.find("checksum mismatch"), std::string::npos) << line.text;
            EXPECT_NE(line.text.find("kept it as " + SavePath() + ".unreadable"), std::string::npos)
                << line.text;
            EXPECT_NE(line.text.find("carried on from " + backup(2)), std::string::npos) << line.text;
        }
    EXPECT_EQ(lines, 1u);
}

// What was marked changed reaches the disk when the application goes to the background and when the game
// quits, without waiting for the 4-second check.
TEST_F(SaveStoreTest, AChangeIsWrittenWhenTheAppGoesToTheBackgroundAndWhenTheGameQuits) {
    BootTweenScheduler();
    SaveController::Initialise(platform::Time::time(), true, false);
    auto* coins = SaveController::GetSaveObject<CoinsSave>("currency:0");
    coins->amount = 222;
    SaveController::MarkAsSaveIsRequired();
    engine->Run(0.5f);
    // Only half a second has passed, so the four-second check cannot be what wrote the file; the
    // pause did.
    engine->SetApplicationPaused(true);
    SaveController::WaitForWrites();
    EXPECT_EQ(Entry(ReadSave(), "currency:0")->json, R"({"amount":222})");
    engine->SetApplicationPaused(false);
    coins->amount = 333;
    SaveController::MarkAsSaveIsRequired();
    engine->Run(0.5f);
    // Destroying the engine stands for quitting. The change to 333 was marked after the pause, so
    // the value in the file can only come from the write on quitting.
    Restart();
    EXPECT_EQ(Entry(ReadSave(), "currency:0")->json, R"({"amount":333})");
}

// Makes a folder refuse new files for as long as it lives, also for root (through the immutable flag).
class ReadOnlyFolder {
public:
    // Removing the write permission stops an ordinary user, but root ignores permission bits. The
    // folder is therefore tried out, and only if a file can still be made is the immutable flag
    // set. That may fail too, depending on the file system and rights, so callers must check
    // Writable.
    explicit ReadOnlyFolder(const std::string& path) : path_(path) {
        ::chmod(path.c_str(), 0500);
        if (Writable()) {
            fd_ = ::open(path.c_str(), O_RDONLY | O_DIRECTORY);
            int flags = 0;
            // The present flags are read first so that setting the immutable one keeps the others.
            if (fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
                flags |= FS_IMMUTABLE_FL;
                immutable_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
            }
        }
    }
    // The immutable flag has to go before the permissions are restored, because an immutable
    // folder refuses chmod as well. If it stayed, TearDown could not delete the folder.
    ~ReadOnlyFolder() {
        if (immutable_) {
            int flags = 0;
            ::ioctl(fd_, FS_IOC_GETFLAGS, &flags);
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd_, FS_IOC_SETFLAGS, &flags);
        }
        if (fd_ >= 0) ::close(fd_);
        ::chmod(path_.c_str(), 0700);
    }
    // Creates and removes a real file instead of reading permission bits, which say nothing about
    // root or the immutable flag.
    bool Writable() const {
        const std::string probe = path_ + "/probe";
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT, 0600);
        if (fd < 0) return false;
        ::close(fd);
        ::unlink(probe.c_str());
        return true;
    }

private:
    std::string path_;
    // Stays open for the object's whole life, since the destructor needs it to clear the flag; -1
    // means the flag was not tried or the folder did not open.
    int fd_ = -1;
    // True only after the flag was really set, so the destructor does not undo a change that never
    // happened.
    bool immutable_ = false;
};

TEST_F(SaveStoreTest, AFolderThatCannotBeWrittenLogsAndKeepsThePreviousSave) {
    SaveController::Initialise(0.0f, false, false);
    CoinsSave* coins = SaveController::GetSaveObject<CoinsSave>("currency:0");
    coins->amount = 5;
    SaveController::ForceSave();
    SaveController::WaitForWrites();
    const std::string before = ReadBytes(SavePath());
    {
        // The inner block bounds the refusal: its end restores the folder before the checks and
        // the last save below.
        ReadOnlyFolder readOnly(dir);
        // Skipping returns from the test at once, and the destructor still puts the folder back as
        // it was.
        if (readOnly.Writable()) GTEST_SKIP() << "cannot make a folder read-only here";
        coins->amount = 6;
        SaveController::ForceSave();
        SaveController::WaitForWrites();
        // The failed write must not stop later ones or lose the state in memory: this 7 fails to
        // land as well, yet it is what the ForceSave after the block writes.
        coins->amount = 7;  // the game goes on
        SaveController::MarkAsSaveIsRequired();
        SaveController::Save();
        SaveController::WaitForWrites();
    }
    EXPECT_TRUE(Log::Contains("could not write " + SavePath()));
    // The bytes are compared whole: a failed write may not leave the earlier file shortened or
    // partly replaced.
    EXPECT_EQ(ReadBytes(SavePath()), before);
    EXPECT_TRUE(SaveController::IsSaveLoaded());
    SaveController::ForceSave();  // writable again: the latest state lands
    EXPECT_EQ(Entry(ReadSave(), "currency:0")->json, R"({"amount":7})");
}

TEST_F(SaveStoreTest, AClearSaveIgnoresTheFileAndRaisesNoLoadEvent) {
    SaveController::Initialise(0.0f, false, false);
    SaveController::GetSaveObject<CoinsSave>("currency:0")->amount = 3;
    SaveController::ForceSave();
    Restart();
    int loadedEvents = 0;
    SaveController::OnSaveLoaded.Add([&] { ++loadedEvents; });
    // The third argument asks for a clear save. The file with amount 3 is there and readable, yet
    // the record starts at 0 and the load handler stays silent.
    SaveController::Initialise(0.0f, false, true);
    EXPECT_TRUE(Log::Contains("[Save Controller]: Created clear save!"));
    EXPECT_EQ(loadedEvents, 0);
    EXPECT_EQ(SaveController::GetSaveObject<CoinsSave>("currency:0")->amount, 0);
}

// Uses no fixture, as no engine or folder is needed, so it has to silence and clear the log
// itself.
TEST(Serializer, AnUnknownEncodingFallsBackToBinary) {
    Log::SetEcho(false);
    Log::Clear();
    EXPECT_EQ(Velmora::Serializer::CheckType(static_cast<Velmora::SerializeType>(5)),
              Velmora::SerializeType::Binary);
    EXPECT_TRUE(Log::Contains("Serialization type is not found."));
}

}  // namespace
