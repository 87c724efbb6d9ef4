#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/save/record_fields.h"
#include "core/save/save_object.h"
#include "platform/prefab.h"

class DataNode;

namespace Velmora {
class Pool;
}

/// One currency of the game: its look, its 3-D model pool and its saved amount.
class Currency {
public:
    /// The two currencies; the values are stored in saves and keys, so they never change.
    enum class Type : std::int32_t { Money = 0, SkipIt = 1 };

    /// The saved amount, under the key "currency:" followed by the type's number.
    struct Save : Velmora::ISaveObject {
        std::int32_t amount = 0;
        TOYSHOP_RECORD_FIELDS(amount)
    };

    Currency() = default;
    Currency(Type type, std::string icon, bool displayAlways, platform::Prefab model = {});
    ~Currency();
    Currency(const Currency&) = delete;
    Currency& operator=(const Currency&) = delete;

    Type currencyType = Type::Money;
    /// UI sprite id of the currency's icon.
    std::string icon;
    /// Template of the currency's 3-D object; may be empty when nothing shows the currency in the world.
    platform::Prefab model;
    /// Its HUD panel never hides by itself.
    bool displayAlways = false;

    /// Creates the pool of model copies (named after the type, one copy, may grow).
    void Initialise();
    /// Links the saved record (set by the controller at start-up).
    void SetSave(Save* record) { save = record; }

    /// Amount held; 0 while no record is linked.
    int Amount() const { return save ? save->amount : 0; }
    /// Writes the amount into the record (callers mark the save store dirty).
    void SetAmount(int amount);
    /// The amount in the game's number format.
    std::string AmountFormatted() const;
    /// The pool of model copies, or none when the currency has no model.
    Velmora::Pool* ModelPool() const { return pool.get(); }
    Save* SaveRecord() const { return save; }

    /// Reads one entry of the currencies file: {"currencyType": "Money" or 0, "icon": "...",
    /// "displayAlways": bool}; throws DataError naming the file and path when it is wrong.
    static std::unique_ptr<Currency> FromData(const DataNode& node);

    /// "Money", "SkipIt", or the number for a value outside the enumeration.
    static std::string TypeName(Type type);
    /// The type named by `name` ("Money", "SkipIt"), or none.
    static std::optional<Type> ParseType(std::string_view name);
    /// A currency type in a data file, by name or number; throws DataError naming the file and path.
    static Type ReadType(const DataNode& node);
    /// Save key of a type's amount: "currency:0", "currency:1".
    static std::string SaveKey(Type type);

private:
    std::unique_ptr<Velmora::Pool> pool;
    Save* save = nullptr;
};
