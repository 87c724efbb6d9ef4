#pragma once

#include "core/save/record_fields.h"

/// The saved state of one purchasable object of a zone. Records are matched to objects by their position
/// in the zone's list, so `ID` stays 0; subclasses with upgrades or a cashier fill those members.
struct TableSaveData {
    int ID = 0;
    int placedCurrencyAmount = 0;
    int upgradeLevel = 0;
    int upgradePlacedCurrencyAmount = 0;
    bool isOpened = false;
    bool isUnlocked = false;
    int moneyStackAmount = 0;
    bool isCashierOpened = false;

    TableSaveData() = default;
    /// The members in the order the objects hand them over.
    TableSaveData(int placedCurrencyAmount, bool isOpened, bool isUnlocked, int moneyStackAmount,
                  bool isCashierOpened, int upgradeLevel, int upgradePlacedCurrencyAmount)
        : placedCurrencyAmount(placedCurrencyAmount),
          upgradeLevel(upgradeLevel),
          upgradePlacedCurrencyAmount(upgradePlacedCurrencyAmount),
          isOpened(isOpened),
          isUnlocked(isUnlocked),
          moneyStackAmount(moneyStackAmount),
          isCashierOpened(isCashierOpened) {}

    TOYSHOP_RECORD_FIELDS(ID, placedCurrencyAmount, upgradeLevel, upgradePlacedCurrencyAmount, isOpened,
                          isUnlocked, moneyStackAmount, isCashierOpened)
};
