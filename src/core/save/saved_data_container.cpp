/*
 * Refreshes an entry's JSON from its live record, keeping the stored text when there is none, and
 * copies entries without that record.
 */
#include "core/save/saved_data_container.h"

namespace Velmora {

void SavedDataContainer::Flush() {
    if (saveObject) saveObject->Flush();
    if (Restored && saveObject && toText_) json = toText_(*saveObject);
}

SavedDataContainer SavedDataContainer::PersistedCopy() const {
    SavedDataContainer copy;
    copy.hash = hash;
    copy.json = json;
    copy.Restored = Restored;
    return copy;
}

}  // namespace Velmora
