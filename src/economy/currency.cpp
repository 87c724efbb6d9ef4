/*
 * Holds one currency's settings and reaches its balance through a linked save record. FromData
 * fills the settings but not the model, which has to be set before Initialise for a pool to be
 * made. ReadType, ParseType and TypeName translate between a type and its text or number.
 */
#include "economy/currency.h"

#include "core/data/data_file.h"
#include "core/pool/pool.h"
#include "core/pool/pool_settings.h"
#include "economy/currencies_helper.h"

Currency::Currency(Type type, std::string icon_, bool displayAlways_, platform::Prefab model_)
    : currencyType(type), icon(std::move(icon_)), model(std::move(model_)), displayAlways(displayAlways_) {}

// Defined here because the header only forward-declares Pool, and unique_ptr needs the complete
// type to delete it.
Currency::~Currency() = default;

void Currency::Initialise() {
    if (!model.valid()) return;
    pool = std::make_unique<Velmora::Pool>(Velmora::PoolSettings(TypeName(currencyType), model, 1, true));
}

void Currency::SetAmount(int amount) {
    // With no record linked the amount is dropped, and Amount keeps returning 0.
    if (save) save->amount = amount;
}

std::string Currency::AmountFormatted() const {
    return CurrenciesHelper::Format(Amount());
}

std::unique_ptr<Currency> Currency::FromData(const DataNode& node) {
    auto currency = std::make_unique<Currency>();
    currency->currencyType = ReadType(node["currencyType"]);
    currency->icon = node.String("icon", "");
    currency->displayAlways = node.Bool("displayAlways", false);
    return currency;
}

Currency::Type Currency::ReadType(const DataNode& node) {
    if (node.raw().is_string()) {
        const auto type = ParseType(node.AsString());
        if (!type) node.Fail("unknown currency type \"" + node.AsString() + "\" (expected Money or SkipIt)");
        return *type;
    }
    // The range matches the enumeration, so a new type needs it widened along with ParseType and
    // TypeName.
    return static_cast<Type>(node.AsInt({0, 1}));
}

std::string Currency::TypeName(Type type) {
    switch (type) {
        case Type::Money:
            return "Money";
        case Type::SkipIt:
            return "SkipIt";
    }
    return std::to_string(static_cast<int>(type));
}

std::optional<Currency::Type> Currency::ParseType(std::string_view name) {
    if (name == "Money") return Type::Money;
    if (name == "SkipIt") return Type::SkipIt;
    return std::nullopt;
}

std::string Currency::SaveKey(Type type) {
    return "currency:" + std::to_string(static_cast<int>(type));
}
