#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/save/date_time.h"
#include "core/save/global_save.h"
#include "core/save/serializer.h"
#include "core/save/string_hash.h"
#include "platform/event.h"
#include "platform/log.h"
#include "platform/routine.h"

namespace Velmora {

/// The save store: every record of the game under the hash of its key, written to "save" in the data
/// folder. Records are requested once, kept by their owners and changed in place; a change is followed
/// by MarkAsSaveIsRequired, and the auto-save routine writes within SAVE_DELAY seconds. Records are
/// flushed and turned into text on the main thread; encoding and the disk write happen on one
/// background writer, one write at a time, in the order they were started, which also keeps the last few
/// good saves (SaveBackups). What is marked changed is also written when the application goes to the
/// background and when the game quits. Main thread only.
class SaveController {
public:
    /// The file's encoding kind.
    static constexpr SerializeType SAVE_SERIALIZE_TYPE = SerializeType::Binary;
    /// The save file's name in the data folder.
    static constexpr std::string_view SAVE_FILE_NAME = "save";
    /// Seconds of scaled time between auto-save checks.
    static constexpr float SAVE_DELAY = 4.0f;

    /// Raised once the save file has been loaded.
    static platform::Event<SaveController> OnSaveLoaded;

    /// Opens the store: loads "save" (or starts a clear save) and, with `useAutoSave`, starts the auto-save
    /// routine on the tween scheduler's component.
    static void Initialise(float time, bool useAutoSave, bool clearSave);

    /// The record stored under `uniqueName`, created with its defaults on first request; the same object
    /// for the rest of the run. Null (logged) before Initialise or when the key holds another record type.
    template <SaveObjectRecord T>
    static T* GetSaveObject(std::string_view uniqueName) {
        return GetSaveObject<T>(StringHash(uniqueName));
    }
    /// As GetSaveObject(key) for a precomputed key hash.
    template <SaveObjectRecord T>
    static T* GetSaveObject(std::int32_t hash) {
        if (!isSaveLoaded) {
            platform::Log::Error("Save controller has not been initialized");
            return nullptr;
        }
        return globalSave.GetSaveObject<T>(hash);
    }

    /// Marks the store dirty: the next auto-save check writes it.
    static void MarkAsSaveIsRequired();
    /// Flushes and starts a write now, dirty or not.
    static void ForceSave();
    /// Flushes and starts a write when dirty (the auto-save routine's step).
    static void Save();

    static bool IsSaveLoaded() { return isSaveLoaded; }
    /// True while changes wait for the next save.
    static bool IsSaveRequired() { return isSaveRequired; }
    static std::int32_t LevelId() { return globalSave.levelId; }
    static void SetLevelId(std::int32_t levelId) { globalSave.levelId = levelId; }
    /// Accumulated play seconds: gameTime + (Time − lastFlushTime).
    static float GameTime() { return globalSave.gameTime + (globalSave.Time - globalSave.lastFlushTime); }
    /// Wall-clock time of the last flush.
    static DateTime LastExitTime() { return globalSave.lastExitTime; }
    /// The last-exit time the save held when it was loaded, however often it has been written since: when
    /// the game was last left (the epoch for a new game).
    static DateTime LoadedExitTime() { return loadedExitTime; }
    /// Sets the store's clock value.
    static void UpdateTime(float time) { globalSave.Time = time; }

    /// Every entry's key hash and record text as a save written now would hold them, in entry order. The
    /// live records are flushed; the file, the dirty flag and the play-time bookkeeping are not touched.
    /// For run reports and state hashes.
    static std::vector<std::pair<std::int32_t, std::string>> RecordTexts();

    /// Blocks until every started write has finished (shutdown and tests).
    static void WaitForWrites();
    /// Writes started in this run.
    static int WritesStarted() { return writesStarted; }
    /// Writes of this run that reached the disk, and those that failed (a full or read-only disk).
    static int WritesSucceeded();
    static int WritesFailed();
    /// True while the newest finished write failed: the player's latest progress is not on the disk
    /// (the HUD says so until a write succeeds again).
    static bool LastWriteFailed();
    /// Full path of the save file.
    static std::string SavePath();

    /// Forgets the store (the restart reset; writes must have finished).
    static void ResetForRestart();

private:
    static void Load(float time);
    /// The save file, or when it is unreadable (kept aside) the newest backup that reads, or a new save.
    static GlobalSave ReadSaveOrBackup();
    static void StartWrite();
    static void StartAutoSave();
    static platform::Routine AutoSaveRoutine();

    static GlobalSave globalSave;
    static DateTime loadedExitTime;
    static bool isSaveLoaded;
    static bool isSaveRequired;
    static int writesStarted;
    static bool autoSaveStarted;
};

}  // namespace Velmora
