/*
 * Holds the level logic the upgrade kinds share: which level a call reads, what comes next, what
 * it costs, and how a raise is stored and announced. A level lives in the linked save record or,
 * for the two nurse kinds when a zone is given, in that zone's record; LevelFor and RaiseLevel
 * make the same choice. Stages come from the derived class through UpgradesCount and StageAt.
 * SetSave must link a record before the global level can be read or changed.
 */
#include "economy/base_upgrade.h"

#include "core/data/data_file.h"
#include "core/save/save_controller.h"
#include "economy/upgrades_events_handler.h"
#include "economy/worker_upgrade_level_save.h"
#include "platform/log.h"

namespace Velmora::Upgrades {

int BaseUpgrade::UpgradeLevel() const {
    if (!save) {
        platform::Log::Error("[Perks]: Upgrade \"" + title + "\" has no saved level yet");
        return 0;
    }
    return save->upgradeLevel;
}

// Stores the level as given; keeping it inside the stage list is up to the caller, as RaiseLevel
// does.
void BaseUpgrade::SetUpgradeLevel(int level) {
    if (!save) {
        platform::Log::Error("[Perks]: Upgrade \"" + title + "\" has no saved level yet");
        return;
    }
    save->upgradeLevel = level;
    Velmora::SaveController::MarkAsSaveIsRequired();
}

std::vector<const BaseUpgradeStage*> BaseUpgrade::Upgrades() const {
    std::vector<const BaseUpgradeStage*> stages;
    stages.reserve(static_cast<std::size_t>(UpgradesCount()));
    for (int i = 0; i < UpgradesCount(); ++i) stages.push_back(StageAt(i));
    return stages;
}

const BaseUpgradeStage* BaseUpgrade::NextStage() const {
    const int next = UpgradeLevel() + 1;
    // With 3 stages, level 1 gives stage 2, while level 2 gives next = 3 and so none.
    return next >= UpgradesCount() ? nullptr : StageAt(next);
}

// A zone passed for another kind is ignored, and a nurse kind without a zone reads the global
// level.
int BaseUpgrade::LevelFor(const WorkerUpgradeLevelSave* zone) const {
    if (zone && upgradeType == Velmora::Upgrades::UpgradeType::NurseStrength)
        return zone->StrengthUpgradeLevel;
    if (zone && upgradeType == Velmora::Upgrades::UpgradeType::NurseSpeed) return zone->SpeedUpgradeLevel;
    return UpgradeLevel();
}

int BaseUpgrade::GetUpgradeCost(int level) const {
    const BaseUpgradeStage* stage = StageAt(level);
    return stage ? stage->price : -1;
}

std::string BaseUpgrade::GetPreviewImage(int level) const {
    const BaseUpgradeStage* stage = StageAt(level);
    return stage ? stage->previewSprite : std::string();
}

int BaseUpgrade::GetZonePrice(int zoneId, int level) const {
    // With prices {0, 50, 120}, level 0 reads entry 1 and costs 50; level 2 asks for entry 3,
    // which is past the end, and gives -1.
    const int entry = level + 1;
    if (zoneId < 0 || zoneId >= static_cast<int>(zoneUpgradePrices.size()) || entry < 0 ||
        entry >= static_cast<int>(zoneUpgradePrices[static_cast<std::size_t>(zoneId)].price.size())) {
        platform::Log::Error("[Perks]: Upgrade \"" + title + "\" has no price for zone " +
                             std::to_string(zoneId) + " at level " + std::to_string(entry));
        return -1;
    }
    return zoneUpgradePrices[static_cast<std::size_t>(zoneId)].price[static_cast<std::size_t>(entry)];
}

// Resets the global level only; the levels kept in zone records stay as they are.
void BaseUpgrade::ResetUpgrade() {
    SetUpgradeLevel(0);
    InvokeOnUpgraded();
}

void BaseUpgrade::InvokeOnUpgraded() {
    OnUpgraded.Invoke();
    UpgradesEventsHandler::Events::OnUpgraded(upgradeType, this);
}

void BaseUpgrade::RaiseLevel(WorkerUpgradeLevelSave* zone) {
    const int level = LevelFor(zone);
    // At the last stage nothing is stored and no listener runs: with 4 stages, level 3 gives 4 >=
    // 4 and returns.
    if (level + 1 < 0 || level + 1 >= UpgradesCount()) return;
    if (zone && upgradeType == Velmora::Upgrades::UpgradeType::NurseStrength) {
        ++zone->StrengthUpgradeLevel;
        // The zone's record is changed in place; without this a level bought with a video (no money
        // spent, nothing else marked) would wait for an unrelated change to reach the file.
        Velmora::SaveController::MarkAsSaveIsRequired();
    } else if (zone && upgradeType == Velmora::Upgrades::UpgradeType::NurseSpeed) {
        ++zone->SpeedUpgradeLevel;
        Velmora::SaveController::MarkAsSaveIsRequired();
    } else {
        SetUpgradeLevel(level + 1);
    }
    // Comes after the level is stored, so listeners already read the new one.
    InvokeOnUpgraded();
}

void BaseUpgrade::ReadBase(const DataNode& node) {
    title = node.String("title", "");
    icon = node.String("icon", "");
    // Cleared first, so reading again replaces the lists, and an entry without the field ends up
    // with none.
    zoneUpgradePrices.clear();
    if (auto lists = node.Optional("zoneUpgradePrices")) {
        if (!lists->IsArray()) lists->Fail("expected an array of per-zone price lists");
        for (std::size_t z = 0; z < lists->size(); ++z) {
            DataNode entry = (*lists)[z];
            // A zone may be an object holding a `price` array or the bare array itself; both read
            // the same.
            DataNode prices = entry.IsObject() ? entry["price"] : entry;
            if (!prices.IsArray()) prices.Fail("expected an array of prices");
            ZoneUpgradePrices zonePrices;
            for (std::size_t i = 0; i < prices.size(); ++i)
                zonePrices.price.push_back(prices[i].AsInt(DataLimits::MONEY));
            zoneUpgradePrices.push_back(std::move(zonePrices));
        }
    }
}

}  // namespace Velmora::Upgrades
