#include "core/save/save_controller.h"

#include <memory>
#include <utility>

#include "core/tween/tween.h"
#include "platform/background_writer.h"
#include "platform/statics.h"

namespace Velmora {

platform::Event<> SaveController::OnSaveLoaded;
GlobalSave SaveController::globalSave;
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

}  // namespace

// A restart must not lose a write already started: finish them all before forgetting the store.
TOYSHOP_STATIC_RESET({
    Writer().Shutdown();
    SaveController::OnSaveLoaded.Clear();
    SaveController::ResetForRestart();
});

void SaveController::ResetForRestart() {
    globalSave = GlobalSave{};
    isSaveLoaded = false;
    isSaveRequired = false;
    writesStarted = 0;
    autoSaveStarted = false;
}

void SaveController::Initialise(float time, bool useAutoSave, bool clearSave) {
    if (clearSave) {
        globalSave = GlobalSave{};
        globalSave.Init(time);
        platform::Log::Info("[Save Controller]: Created clear save!");
        isSaveLoaded = true;
    } else {
        Load(time);
    }
    if (useAutoSave) StartAutoSave();
}

void SaveController::Load(float time) {
    if (isSaveLoaded) return;
    globalSave = Serializer::DeserializeFromPDP<GlobalSave>(SAVE_FILE_NAME, SAVE_SERIALIZE_TYPE, false);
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
        Serializer::SerializeToPath(*snapshot, path, SAVE_SERIALIZE_TYPE);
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
