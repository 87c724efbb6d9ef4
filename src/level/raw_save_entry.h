#pragma once

#include <nlohmann/json.hpp>

#include "core/save/record_json.h"

/// A saved entry whose record type belongs to a later system (a lobby machine, a dispenser): kept as the
/// JSON object it was read as, so a save round-trips untouched until that system reads it. Empty is {}.
struct RawSaveEntry {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();

    /// True when nothing is stored.
    bool Empty() const { return json.is_null() || (json.is_object() && json.empty()); }
};

namespace Velmora {
template <>
struct RecordValue<RawSaveEntry> {
    static void Write(nlohmann::ordered_json& out, const RawSaveEntry& value) {
        out = value.json.is_null() ? nlohmann::ordered_json::object() : value.json;
    }
    static bool Read(const nlohmann::ordered_json& in, RawSaveEntry& value) {
        if (in.is_null()) {
            value.json = nlohmann::ordered_json::object();
            return true;
        }
        if (!in.is_object()) return false;
        value.json = in;
        return true;
    }
};
}  // namespace Velmora
