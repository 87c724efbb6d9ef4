/*
 * Builds the list of upgrades from the data file. Load reads the file; FromData checks the type
 * name of each entry and passes the entry to the matching upgrade class, which reads its own
 * values. The list keeps the order of the file. An error in the data ends the load with an
 * exception, so a partly filled database is never returned.
 */
#include "economy/upgrades_database.h"

#include "core/data/data_file.h"
#include "economy/character_strength_upgrade.h"
#include "economy/movement_speed_upgrade.h"
#include "economy/nurse_movement_speed_upgrade.h"
#include "economy/nurse_strength_upgrade.h"
#include "economy/profit_up_upgrade.h"

namespace Velmora::Upgrades {

namespace {

// Creates a T, lets it read the entry and returns it as the base type. The concrete class is a
// template argument, so a new kind of upgrade needs only its own case in FromData to be read.
template <class T>
std::shared_ptr<BaseUpgrade> Read(const DataNode& node) {
    auto upgrade = std::make_shared<T>();
    upgrade->FromData(node);
    return upgrade;
}

}  // namespace

// Unlike Read, this loads no data into the new object. None and values outside the enumeration
// both end at the final null, and having no default case lets the compiler warn about a type that
// is not handled.
std::shared_ptr<BaseUpgrade> UpgradesDatabase::CreateUpgrade(Velmora::Upgrades::UpgradeType type) {
    switch (type) {
        case UpgradeType::PlayerMovementSpeed:
            return std::make_shared<MovementSpeedUpgrade>();
        case UpgradeType::PlayerStrength:
            return std::make_shared<CharacterStrengthUpgrade>();
        case UpgradeType::ProfitUp:
            return std::make_shared<ProfitUpUpgrade>();
        case UpgradeType::NurseSpeed:
            return std::make_shared<NurseMovementSpeedUpgrade>();
        case UpgradeType::NurseStrength:
            return std::make_shared<NurseStrengthUpgrade>();
        case UpgradeType::None:
            break;
    }
    return nullptr;
}

std::shared_ptr<UpgradesDatabase> UpgradesDatabase::FromData(const DataNode& root) {
    auto database = std::make_shared<UpgradesDatabase>();
    const DataNode list = root["upgrades"];
    // An empty array is accepted and gives an empty database; only a node that is not an array
    // fails.
    if (!list.IsArray()) list.Fail("expected an array of upgrades");
    // Repeated types are not rejected: each entry becomes an upgrade of its own.
    for (std::size_t i = 0; i < list.size(); ++i) {
        const DataNode entry = list[i];
        const DataNode typeNode = entry["upgradeType"];
        const auto type = ParseUpgradeType(typeNode.AsString());
        // "None" is a name the parser accepts, so it has to be refused separately. The switch
        // below dereferences the type and relies on Fail throwing; its None case only completes
        // the list of values.
        if (!type || *type == UpgradeType::None)
            typeNode.Fail(
                "unknown upgrade type \"" + typeNode.AsString() +
                "\" (expected PlayerMovementSpeed, PlayerStrength, ProfitUp, NurseSpeed or NurseStrength)");
        switch (*type) {
            case UpgradeType::PlayerMovementSpeed:
                database->upgrades.push_back(Read<MovementSpeedUpgrade>(entry));
                break;
            case UpgradeType::PlayerStrength:
                database->upgrades.push_back(Read<CharacterStrengthUpgrade>(entry));
                break;
            case UpgradeType::ProfitUp:
                database->upgrades.push_back(Read<ProfitUpUpgrade>(entry));
                break;
            case UpgradeType::NurseSpeed:
                database->upgrades.push_back(Read<NurseMovementSpeedUpgrade>(entry));
                break;
            case UpgradeType::NurseStrength:
                database->upgrades.push_back(Read<NurseStrengthUpgrade>(entry));
                break;
            case UpgradeType::None:
                break;
        }
    }
    return database;
}

std::shared_ptr<UpgradesDatabase> UpgradesDatabase::Load(const std::string& assetsDir) {
    return FromData(LoadDataFile(assetsDir, "upgrades.json"));
}

}  // namespace Velmora::Upgrades
