#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>

#include "core/save/record_json.h"
#include "core/save/save_object.h"
#include "platform/log.h"

namespace Velmora {

/// A saved record type: an ISaveObject with a field list.
template <class T>
concept SaveObjectRecord = SaveRecord<T> && std::derived_from<T, ISaveObject>;

/// One entry of the save: the hash of its key, the record's JSON text as of the last flush, and the live
/// record once it has been asked for in this run. Copies share the live record.
class SavedDataContainer {
public:
    /// String hash of the record's key.
    std::int32_t hash = 0;
    /// The record as JSON text, as of the last flush (kept byte for byte while the record is not requested).
    std::string json;
    /// True once the record object exists in memory in this run.
    bool Restored = false;
    /// The live record (not persisted); empty until the record is first requested.
    std::shared_ptr<ISaveObject> saveObject;

    TOYSHOP_RECORD_FIELDS(hash, json, Restored)

    SavedDataContainer() = default;
    /// A new entry for a record created in this run.
    template <SaveObjectRecord T>
    SavedDataContainer(std::int32_t hash, std::shared_ptr<T> record)
        : hash(hash), Restored(true), saveObject(std::move(record)), toText_(&TextOf<T>) {}

    /// Lets the live record update its fields, then takes its text (only when it was requested in this run).
    void Flush();

    /// The live record, built from `json` on the first call; null when the entry already holds a record
    /// of another type (logged).
    template <SaveObjectRecord T>
    T* Restore() {
        if (saveObject) {
            T* existing = dynamic_cast<T*>(saveObject.get());
            if (!existing)
                platform::Log::Error("[Save Controller]: record " + std::to_string(hash) +
                                     " was already requested as another type");
            return existing;
        }
        auto record = std::make_shared<T>();
        RecordReadReport report;
        if (!json.empty() && !RecordJson::FromText(json, *record, report))
            platform::Log::Error("[Save Controller]: record " + std::to_string(hash) + " is not readable (" +
                                 report.Summary() + "); it starts from its defaults");
        else if (!report.Ok())
            platform::Log::Warning("[Save Controller]: record " + std::to_string(hash) +
                                   " kept defaults for unusable members: " + report.Summary());
        saveObject = record;
        toText_ = &TextOf<T>;
        Restored = true;
        return record.get();
    }

    /// The persisted part only (no live record), safe to hand to the writer thread.
    SavedDataContainer PersistedCopy() const;

private:
    using TextWriter = std::string (*)(const ISaveObject&);
    template <class T>
    static std::string TextOf(const ISaveObject& record) {
        return RecordJson::ToText(static_cast<const T&>(record));
    }

    TextWriter toText_ = nullptr;
};

}  // namespace Velmora
