#include "core/save/global_save.h"

#include <map>
#include <string>

#include "platform/log.h"

namespace Velmora {

void GlobalSave::Init(float time) {
    saveObjectsList = saveObjects;
    for (SavedDataContainer& entry : saveObjectsList) entry.Restored = false;
    // A key is looked up by its hash and the first entry answers; any later one is kept as it is, and said.
    std::map<std::int32_t, int> seen;
    for (const SavedDataContainer& entry : saveObjectsList) ++seen[entry.hash];
    for (const auto& [hash, count] : seen)
        if (count > 1)
            platform::Log::Warning("[Save Controller]: the save holds " + std::to_string(count) +
                                   " entries for key hash " + std::to_string(hash) +
                                   "; the first is used and the others are kept as they are");
    lastFlushTime = time;
    Time = time;
}

void GlobalSave::Flush() {
    // Entries never requested in this run keep their text untouched, so records of other keys survive.
    for (SavedDataContainer& entry : saveObjectsList) entry.Flush();
    saveObjects = saveObjectsList;
    // Only the time since the last flush is added, so flushing twice at one Time counts nothing
    // twice.
    gameTime += Time - lastFlushTime;
    lastFlushTime = Time;
    lastExitTime = DateTimeNow();
}

GlobalSave GlobalSave::Snapshot() const {
    GlobalSave copy;
    copy.buildId = buildId;
    copy.levelId = levelId;
    copy.saveObjects.reserve(saveObjects.size());
    for (const SavedDataContainer& entry : saveObjects) copy.saveObjects.push_back(entry.PersistedCopy());
    copy.saveObjectsList.reserve(saveObjectsList.size());
    for (const SavedDataContainer& entry : saveObjectsList)
        copy.saveObjectsList.push_back(entry.PersistedCopy());
    copy.gameTime = gameTime;
    copy.lastExitTime = lastExitTime;
    copy.lastFlushTime = lastFlushTime;
    copy.Time = Time;
    return copy;
}

}  // namespace Velmora
