#include "core/save/save_controller.h"

#include <atomic>
#include <memory>
#include <utility>

#include "core/save/save_backups.h"
#include "core/tween/tween.h"
#include "platform/background_writer.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/statics.h"

namespace Velmora {

platform::Event<SaveController> SaveController::OnSaveLoaded;
GlobalSave SaveController::globalSave;
DateTime SaveController::loadedExitTime{};
bool SaveController::isSaveLoaded = false;
bool SaveController::isSaveRequired = false;
int SaveController::writesStarted = 0;
bool SaveController::autoSaveStarted = false;

namespace {

// Created with the first write, so it is torn down before the log it reports to.
platform::BackgroundWriter& Writer() {
    static platform::BackgroundWriter writer;
    return writer;
}

// Kept by the writer thread, read by the main thread.
std::atomic<int> writesSucceeded{0};
std::atomic<int> writesFailed{0};
std::atomic<bool> lastWriteFailed{false};
// Touched by the writer thread only (its jobs run one at a time).
SaveBackups backups;

// The store's part in the life of the engine: a change marked in the last few seconds must not wait for
// the 4-second check when the application goes to the background (where it may be ended without a
// word) or when the game quits.
class SaveOnLeaving : public platform::EngineModule {
public:
    explicit SaveOnLeaving(platform::Engine&) {}
    void OnApplicationPause(bool paused) override {
        if (paused && SaveController::IsSaveLoaded()) SaveController::Save();
    }
    void OnShutdown() override {
        if (SaveController::IsSaveLoaded()) SaveController::Save();
    }
};

}  // namespace

// A restart must not lose a write already started: finish them all before forgetting the store.
TOYSHOP_STATIC_RESET({
    Writer().Shutdown();
    SaveController::OnSaveLoaded.Clear();
    SaveController::ResetForRestart();
});

void SaveController::ResetForRestart() {
    globalSave = GlobalSave{};
    loadedExitTime = {};
    isSaveLoaded = false;
    isSaveRequired = false;
    writesStarted = 0;
    writesSucceeded = 0;
    writesFailed = 0;
    lastWriteFailed = false;
    backups = SaveBackups{};
    autoSaveStarted = false;
}

int SaveController::WritesSucceeded() {
    return writesSucceeded;
}

int SaveController::WritesFailed() {
    return writesFailed;
}

bool SaveController::LastWriteFailed() {
    return lastWriteFailed;
}

void SaveController::Initialise(float time, bool useAutoSave, bool clearSave) {
    if (clearSave) {
        globalSave = GlobalSave{};
        loadedExitTime = {};
        globalSave.Init(time);
        platform::Log::Info("[Save Controller]: Created clear save!");
        isSaveLoaded = true;
    } else {
        Load(time);
    }
    if (platform::Engine::HasCurrent()) platform::Engine::Current().Module<SaveOnLeaving>();
    if (useAutoSave) StartAutoSave();
}

GlobalSave SaveController::ReadSaveOrBackup() {
    const std::string path = SavePath();
    GlobalSave save;
    std::string reason;
    if (Serializer::TryDeserializeFromPath(path, SAVE_SERIALIZE_TYPE, save, reason)) return save;
    if (reason.empty()) return GlobalSave{};  // no save yet: a new game
    // Unreadable: the file goes aside and the newest good copy takes its place, all said on one line.
    for (int n = 1; n <= SaveBackups::KEEP; ++n) {
        const std::string backup = SaveBackups::Name(path, n);
        GlobalSave older;
        std::string why;
        if (!Serializer::TryDeserializeFromPath(backup, SAVE_SERIALIZE_TYPE, older, why)) continue;
        Serializer::KeepUnreadable(path, reason,
                                   "carried on from " + backup + ", the newest backup that reads (saved " +
                                       DateTimeToText(older.lastExitTime) + ")");
        return older;
    }
    Serializer::KeepUnreadable(path, reason);
    return GlobalSave{};
}

void SaveController::Load(float time) {
    if (isSaveLoaded) return;
    globalSave = ReadSaveOrBackup();
    loadedExitTime = globalSave.lastExitTime;
    globalSave.Init(time);
    platform::Log::Info("[Save Controller]: Save is loaded!");
    isSaveLoaded = true;
    OnSaveLoaded.Invoke();
}

void SaveController::MarkAsSaveIsRequired() {
    isSaveRequired = true;
}

void SaveController::Save() {
    if (!isSaveRequired) return;
    StartWrite();
    platform::Log::Info("[Save Controller]: Game is saved!");
    isSaveRequired = false;
}

void SaveController::ForceSave() {
    StartWrite();
    isSaveRequired = false;
}

void SaveController::StartWrite() {
    if (!isSaveLoaded) {
        platform::Log::Error("Save controller has not been initialized");
        return;
    }
    globalSave.Flush();
    // The writer gets its own copy of the texts, so live records may change while it works.
    auto snapshot = std::make_shared<const GlobalSave>(globalSave.Snapshot());
    std::string path = SavePath();
    ++writesStarted;
    Writer().Enqueue([snapshot = std::move(snapshot), path = std::move(path)] {
        const std::string bytes = Serializer::Encode(*snapshot, SAVE_SERIALIZE_TYPE);
        if (platform::Files::WriteAtomic(path, bytes)) {
            ++writesSucceeded;
            lastWriteFailed = false;
            backups.AfterWrite(path, bytes, SaveBackups::Clock::now());
        } else {
            ++writesFailed;
            lastWriteFailed = true;
        }
    });
}

std::vector<std::pair<std::int32_t, std::string>> SaveController::RecordTexts() {
    std::vector<std::pair<std::int32_t, std::string>> texts;
    if (!isSaveLoaded) return texts;
    texts.reserve(globalSave.saveObjectsList.size());
    for (SavedDataContainer& entry : globalSave.saveObjectsList) {
        entry.Flush();
        texts.emplace_back(entry.hash, entry.json);
    }
    return texts;
}

void SaveController::WaitForWrites() {
    Writer().WaitIdle();
}

std::string SaveController::SavePath() {
    return Serializer::PersistentDataPath() + std::string(SAVE_FILE_NAME);
}

void SaveController::StartAutoSave() {
    if (autoSaveStarted) return;  // the routine runs for the rest of the process; one is enough
    // On the scheduler's component, which lives on the start-up object and so survives scene changes.
    autoSaveStarted = static_cast<bool>(Tween::InvokeCoroutine(AutoSaveRoutine()));
}

platform::Routine SaveController::AutoSaveRoutine() {
    const platform::WaitForSeconds wait{SAVE_DELAY};  // made once, reused by every cycle
    for (;;) {
        co_await wait;
        Save();
    }
}

}  // namespace Velmora
