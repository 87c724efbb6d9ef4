#pragma once

#include <vector>

#include "core/data/data_file.h"
#include "economy/base_upgrade.h"
#include "economy/worker_upgrade_level_save.h"
#include "platform/log.h"

namespace Velmora::Upgrades {

/// An upgrade whose stages are of kind T (a BaseUpgradeStage with the values the level applies).
template <class T>
class Upgrade : public BaseUpgrade {
public:
    /// The stages in level order; N stages allow N − 1 purchases.
    std::vector<T> upgrades;

    int UpgradesCount() const override { return static_cast<int>(upgrades.size()); }
    const BaseUpgradeStage* StageAt(int index) const override {
        return index >= 0 && index < UpgradesCount() ? &upgrades[static_cast<std::size_t>(index)] : nullptr;
    }
    BaseUpgradeStage* StageAt(int index) override {
        return index >= 0 && index < UpgradesCount() ? &upgrades[static_cast<std::size_t>(index)] : nullptr;
    }

    /// The stage of the level `zone` selects (the zone's for worker kinds, else the global one); none,
    /// with an error logged, when that level is outside the list.
    const T* GetCurrentStage(const WorkerUpgradeLevelSave* zone = nullptr) const {
        const int level = LevelFor(zone);
        if (level >= 0 && level < UpgradesCount()) return &upgrades[static_cast<std::size_t>(level)];
        platform::Log::Error("[Perks]: Perk level is out of range!");
        return nullptr;
    }

    void Initialise() override {}
    void UpgradeStage(WorkerUpgradeLevelSave* zone) override { RaiseLevel(zone); }

protected:
    /// Reads the common members and the "upgrades" stage list of an entry, each stage with `readStage`;
    /// an entry without stages is a DataError.
    template <class ReadStage>
    void ReadUpgrade(const DataNode& node, ReadStage readStage) {
        ReadBase(node);
        const DataNode stages = node["upgrades"];
        if (!stages.IsArray() || stages.size() == 0) stages.Fail("expected a non-empty array of stages");
        upgrades.clear();
        for (std::size_t i = 0; i < stages.size(); ++i) upgrades.push_back(readStage(stages[i]));
    }
};

}  // namespace Velmora::Upgrades
