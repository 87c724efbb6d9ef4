/*
 * Grants cash and skip-its in the shipped level and checks that each grant raises its own wallet
 * by the exact amount and leaves the other one unchanged.
 */
#include <gtest/gtest.h>

#include "content/game_controller.h"
#include "economy/currencies_controller.h"
#include "support/shipped_level_fixture.h"

namespace {

using ShippedGameController = testing_support::ShippedLevelFixture;

// The developer overlay's buttons go through these: each adds to its own currency only.
TEST_F(ShippedGameController, AddCashAndAddSkipitsFillTheirOwnWallets) {
    GameController* game = GameController::Instance();
    ASSERT_NE(game, nullptr);
    // Balances are read first because every expectation is a difference, so the amounts the game
    // starts with do not matter.
    const int money = CurrenciesController::Get(Currency::Type::Money);
    const int skipIts = CurrenciesController::Get(Currency::Type::SkipIt);
    game->AddCash(1000);
    EXPECT_EQ(CurrenciesController::Get(Currency::Type::Money), money + 1000);
    EXPECT_EQ(CurrenciesController::Get(Currency::Type::SkipIt), skipIts);
    game->AddSkipits(10);
    EXPECT_EQ(CurrenciesController::Get(Currency::Type::SkipIt), skipIts + 10);
    EXPECT_EQ(CurrenciesController::Get(Currency::Type::Money), money + 1000);
}

}  // namespace
