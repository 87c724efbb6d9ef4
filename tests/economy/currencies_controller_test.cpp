/*
 * Checks how currency amounts are written out, changed, bounded, saved and configured. The
 * controller cases go through static functions on the setup that EconomyFixture boots: save store
 * first, then the currencies. One subclass records every change notice, and another replaces the
 * database with a faulty one. The formatting and loading cases need no engine and use plain TEST.
 */
#include "economy/currencies_controller.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <tuple>
#include <vector>

#include "core/data/data_file.h"
#include "economy/currencies_helper.h"
#include "economy_fixture.h"
#include "platform/log.h"

namespace {

using economy_testing::EconomyFixture;
using platform::Log;
using Type = Currency::Type;

// Negative amounts stay plain digits whatever their size, while positive ones are shortened from
// 1000 up. Up to two decimals are kept and rounded: 1125 is 1.125 thousand and reads 1.13G, and
// 99960 is 99.96 and reads 100G. 999999 must read 999G, where rounding would give 1000G.
TEST(CurrenciesHelper, FormatsEveryAmountTheGameShows) {
    const std::vector<std::pair<int, const char*>> cases = {
        {7, "7"},           {999, "999"},          {-5, "-5"},       {-20000, "-20000"},
        {1000, "1G"},       {1050, "1.05G"},       {1500, "1.5G"},   {1250, "1.25G"},
        {10000, "10G"},     {10500, "10.5G"},      {40000, "40G"},   {12500, "12.5G"},
        {100000, "100G"},   {250400, "250G"},      {999999, "999G"}, {1000000, "1M"},
        {3070000, "3.07M"}, {2147483647, "2.15B"}, {1125, "1.13G"},  {99960, "100G"},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(CurrenciesHelper::Format(value), expected) << value;
    // Index 5 is the last one with a suffix; an index off either end gives an empty string instead
    // of reading outside the table.
    EXPECT_EQ(CurrenciesHelper::GetDigits(5), "Qa");
    EXPECT_EQ(CurrenciesHelper::GetDigits(6), "");
    EXPECT_EQ(CurrenciesHelper::GetDigits(-1), "");
}

class CurrenciesControllerTest : public EconomyFixture {
protected:
    // The listener is added after the base class has booted the currencies, so events holds just
    // what the test itself causes.
    void SetUp() override {
        EconomyFixture::SetUp();
        CurrenciesController::OnCurrencyAmountChanged.Add(
            [this](Type type, int amount, int difference) { events.emplace_back(type, amount, difference); });
    }
    std::vector<std::tuple<Type, int, int>> events;
};

// Traced: 0 + 120 reports (120, 120), then -20 reports (100, -20), and taking 2 from an empty
// SkipIt reports (-2, -2). Set reports a difference of 0 even though Money moves from 100 to 40,
// so a listener cannot rebuild the balance by summing differences.
TEST_F(CurrenciesControllerTest, ChangesReportTheNewAmountAndTheDifference) {
    CurrenciesController::Add(Type::Money, 120, false);
    CurrenciesController::Add(Type::Money, -20, true);
    CurrenciesController::Substract(Type::SkipIt, 2, false);
    CurrenciesController::Set(Type::Money, 40, false);

    EXPECT_EQ(
        events,
        (std::vector<std::tuple<Type, int, int>>{
            {Type::Money, 120, 120}, {Type::Money, 100, -20}, {Type::SkipIt, -2, -2}, {Type::Money, 40, 0}}));
    EXPECT_TRUE(Velmora::SaveController::IsSaveRequired());
    // No floor under a balance: a negative one fails every positive test.
    EXPECT_EQ(CurrenciesController::Get(Type::SkipIt), -2);
    EXPECT_FALSE(CurrenciesController::HasAmount(Type::SkipIt, 1));
    // The comparison is inclusive: a balance of 40 covers exactly 40 but not 41.
    EXPECT_TRUE(CurrenciesController::HasAmount(Type::Money, 40));
    EXPECT_FALSE(CurrenciesController::HasAmount(Type::Money, 41));
}

// The first sum would pass INT_MAX by 90 and the second would fall 4 below INT_MIN. Signed
// overflow is undefined in C++, so the limit has to be applied without computing the sum in a
// plain int.
TEST_F(CurrenciesControllerTest, AmountsStopAtTheEndsOfTheirRangeInsteadOfWrapping) {
    CurrenciesController::Set(Type::Money, INT_MAX - 10, false);
    CurrenciesController::Add(Type::Money, 100, false);
    EXPECT_EQ(CurrenciesController::Get(Type::Money), INT_MAX);
    CurrenciesController::Set(Type::SkipIt, INT_MIN + 1, false);
    CurrenciesController::Substract(Type::SkipIt, 5, false);
    EXPECT_EQ(CurrenciesController::Get(Type::SkipIt), INT_MIN);
}

TEST_F(CurrenciesControllerTest, SavedAmountsComeBackAfterARestart) {
    CurrenciesController::Add(Type::Money, 250, true);
    CurrenciesController::Add(Type::SkipIt, 3, true);
    Reboot();
    EXPECT_EQ(CurrenciesController::Get(Type::Money), 250);
    EXPECT_EQ(CurrenciesController::Get(Type::SkipIt), 3);
    // The key carries the type's number, 0 for Money. Changing the numbering or the key would cut
    // existing saves off from their balances.
    EXPECT_EQ(Velmora::SaveController::GetSaveObject<Currency::Save>("currency:0")->amount, 250);
}

class MisconfiguredCurrenciesTest : public EconomyFixture {
protected:
    // Called from the fixture's SetUp once the save store is open. Money is listed twice and
    // SkipIt is left out on purpose.
    void BootCurrencies() override {
        auto database = std::make_shared<CurrenciesDatabase>();
        database->currencies.push_back(std::make_shared<Currency>(Type::Money, "first", true));
        database->currencies.push_back(std::make_shared<Currency>(Type::Money, "second", false));
        auto& controller =
            engine().CreateGameObject("CurrenciesController").AddComponent<CurrenciesController>();
        controller.currenciesDatabase = database;
        controller.Initialise();
    }
};

TEST_F(MisconfiguredCurrenciesTest, ADuplicateSharesTheFirstRecordAndAMissingTypeFailsSoftly) {
    EXPECT_TRUE(Log::Contains("[Currency Syste]: Currency with type Money added to database twice!"));
    EXPECT_EQ(CurrenciesController::GetCurrency(Type::Money)->icon, "first");
    CurrenciesController::Add(Type::Money, 30, false);
    // The 30 was added by type, which finds the first entry; the second shows it too because both
    // use one save record.
    EXPECT_EQ(CurrenciesController::Currencies()[1]->Amount(), 30);

    EXPECT_EQ(CurrenciesController::GetCurrency(Type::SkipIt), nullptr);
    EXPECT_EQ(CurrenciesController::Get(Type::SkipIt), 0);
    // Get answers 0 for the absent type, yet even an amount of 0 is refused: a missing currency
    // can afford nothing.
    EXPECT_FALSE(CurrenciesController::HasAmount(Type::SkipIt, 0));
    CurrenciesController::Add(Type::SkipIt, 1, true);
    EXPECT_TRUE(Log::Contains("Currency with type SkipIt isn't in the database"));
}

TEST(CurrenciesDatabase, ReadsTypesByNameOrNumberAndNamesTheBadEntry) {
    testing_support::TempDir dir;
    // The stream is a temporary, closed at the end of the statement, so Load finds the complete
    // text on disk.
    std::ofstream(dir.File("currencies.json"))
        << R"({"currencies": [{"currencyType": "Money", "icon": "cash", "displayAlways": true},
                              {"currencyType": 1, "icon": "gem"}]})";
    const auto database = CurrenciesDatabase::Load(dir.path());
    ASSERT_EQ(database->currencies.size(), 2u);
    EXPECT_EQ(database->currencies[0]->currencyType, Type::Money);
    EXPECT_TRUE(database->currencies[0]->displayAlways);
    EXPECT_EQ(database->currencies[1]->currencyType, Type::SkipIt);
    EXPECT_FALSE(database->currencies[1]->displayAlways);

    std::ofstream(dir.File("currencies.json"), std::ios::trunc)
        << R"({"currencies": [{"currencyType": "Gold"}]})";
    try {
        CurrenciesDatabase::Load(dir.path());
        // FAIL returns from the test instead of throwing, so the catch below cannot hide it.
        FAIL() << "an unknown type must not load";
    } catch (const DataError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("currencies.json"), std::string::npos) << message;
        EXPECT_NE(message.find("Gold"), std::string::npos) << message;
    }
}

}  // namespace
