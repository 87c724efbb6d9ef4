#pragma once

namespace Velmora {

/// A record kept in the save store. The store owns it for the whole run; its owner keeps a pointer,
/// changes it in place and calls SaveController::MarkAsSaveIsRequired(). Its persisted members are
/// declared with TOYSHOP_RECORD_FIELDS (record_fields.h).
class ISaveObject {
public:
    virtual ~ISaveObject() = default;
    /// Called on the main thread right before the record is turned into text: copy whatever live state
    /// it mirrors into its fields. Records that are changed in place need not override it.
    virtual void Flush() {}
};

}  // namespace Velmora
