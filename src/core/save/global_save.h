#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/save/date_time.h"
#include "core/save/saved_data_container.h"

namespace Velmora {

/// The root record of the save file: every entry plus the play-time bookkeeping.
class GlobalSave {
public:
    /// Build identifier; never set by the game (stays empty).
    std::string buildId;
    /// Exposed as SaveController::LevelId; never read or written by the game.
    std::int32_t levelId = 0;
    /// The entries as written at the last flush.
    std::vector<SavedDataContainer> saveObjects;
    /// The working list of entries (load order, then creation order); rebuilt from saveObjects on load.
    std::vector<SavedDataContainer> saveObjectsList;
    /// Accumulated play seconds.
    float gameTime = 0.0f;
    /// Wall-clock time of the last flush.
    DateTime lastExitTime{};
    /// Clock value at the last flush.
    float lastFlushTime = 0.0f;
    /// Clock value last given to the store.
    float Time = 0.0f;

    TOYSHOP_RECORD_FIELDS(buildId, levelId, saveObjects, saveObjectsList, gameTime, lastExitTime,
                          lastFlushTime, Time)

    /// Starts a run: the working list becomes a copy of the stored entries, none of them restored yet.
    void Init(float time);
    /// Brings every requested record's text up to date and the entries array in line with the working list.
    void Flush();
    /// The record under `hash`, built from its text on first request or created with its defaults (then
    /// appended to the working list); null when the entry holds a record of another type.
    template <SaveObjectRecord T>
    T* GetSaveObject(std::int32_t hash) {
        for (SavedDataContainer& entry : saveObjectsList)
            if (entry.hash == hash) return entry.Restore<T>();
        auto record = std::make_shared<T>();
        T* raw = record.get();
        saveObjectsList.emplace_back(hash, std::move(record));
        return raw;
    }
    /// A copy of the persisted fields without any live record, for the writer thread.
    GlobalSave Snapshot() const;
};

}  // namespace Velmora
