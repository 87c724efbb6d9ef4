#include "core/save/global_save.h"

namespace Velmora {

void GlobalSave::Init(float time) {
    saveObjectsList = saveObjects;
    for (SavedDataContainer& entry : saveObjectsList) entry.Restored = false;
    lastFlushTime = time;
    Time = time;
}

void GlobalSave::Flush() {
    // Entries never requested in this run keep their text untouched, so records of other keys survive.
    for (SavedDataContainer& entry : saveObjectsList) entry.Flush();
    saveObjects = saveObjectsList;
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
