/*
 * Reads the fields common to upgrade stages, for derived stages to call before reading their own.
 */
#include "economy/base_upgrade_stage.h"

#include "core/data/data_file.h"

namespace Velmora::Upgrades {

void BaseUpgradeStage::ReadBase(const DataNode& node) {
    price = node.Int("price", 0, DataLimits::MONEY);
    // Without this entry the member keeps its current value, Money by default.
    if (auto type = node.Optional("currencyType")) currencyType = Currency::ReadType(*type);
    previewSprite = node.String("previewSprite", "");
    isPremium = node.Bool("isPremium", false);
    premiumPreviewSprite = node.String("premiumPreviewSprite", "");
}

}  // namespace Velmora::Upgrades
