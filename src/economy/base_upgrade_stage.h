#pragma once

#include <string>

#include "economy/currency.h"

class DataNode;

namespace Velmora::Upgrades {

/// One level of an upgrade: its own price and pictures; the kinds add the values the level applies.
class BaseUpgradeStage {
public:
    virtual ~BaseUpgradeStage() = default;

    int price = 0;
    Currency::Type currencyType = Currency::Type::Money;
    /// Sprite id of the stage's picture.
    std::string previewSprite;
    /// Flagged premium (carried, not acted on).
    bool isPremium = false;
    std::string premiumPreviewSprite;

    int Price() const { return price; }
    Currency::Type CurrencyType() const { return currencyType; }
    const std::string& PreviewSprite() const { return previewSprite; }
    bool IsPremium() const { return isPremium; }
    const std::string& PremiumPreviewSprite() const { return premiumPreviewSprite; }
    /// Replaces the stage's price.
    void OverrideUpgradePrice(int value) { price = value; }

protected:
    /// Reads the common members (all optional) of a stage entry; throws DataError when one is wrong.
    void ReadBase(const DataNode& node);
};

}  // namespace Velmora::Upgrades
