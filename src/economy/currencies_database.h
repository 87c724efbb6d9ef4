#pragma once

#include <memory>
#include <string>
#include <vector>

#include "economy/currency.h"

class DataNode;

/// The currencies asset: one entry per currency type, Money first, then SkipIt (the HUD finds a
/// currency's panel by the type's number).
class CurrenciesDatabase {
public:
    std::vector<std::shared_ptr<Currency>> currencies;

    /// Initialises every currency in order (each makes its model pool).
    void Initialise();

    /// Reads {"currencies": [ ... ]}; throws DataError naming the file and path when it is wrong.
    static std::shared_ptr<CurrenciesDatabase> FromData(const DataNode& root);
    /// Reads "currencies.json" from the assets folder.
    static std::shared_ptr<CurrenciesDatabase> Load(const std::string& assetsDir);
};
