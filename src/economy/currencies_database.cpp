/*
 * Turns the currencies asset into objects: Load reads the file and FromData converts its array
 * entry by entry, keeping file order. Neither makes model pools, so a caller runs Initialise
 * afterwards.
 */
#include "economy/currencies_database.h"

#include "core/data/data_file.h"

void CurrenciesDatabase::Initialise() {
    for (const auto& currency : currencies)
        if (currency) currency->Initialise();
}

std::shared_ptr<CurrenciesDatabase> CurrenciesDatabase::FromData(const DataNode& root) {
    auto database = std::make_shared<CurrenciesDatabase>();
    const DataNode list = root["currencies"];
    // An empty array passes and gives an empty database.
    if (!list.IsArray()) list.Fail("expected an array of currencies");
    for (std::size_t i = 0; i < list.size(); ++i) database->currencies.push_back(Currency::FromData(list[i]));
    return database;
}

std::shared_ptr<CurrenciesDatabase> CurrenciesDatabase::Load(const std::string& assetsDir) {
    return FromData(LoadDataFile(assetsDir, "currencies.json"));
}
