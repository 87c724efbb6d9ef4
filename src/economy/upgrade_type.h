#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Velmora::Upgrades {

/// The kinds of upgrade. The first three are global levels; the worker ones are levelled per zone.
enum class UpgradeType : std::int32_t {
    None = -1,
    PlayerMovementSpeed = 0,
    PlayerStrength = 1,
    ProfitUp = 2,
    NurseSpeed = 3,
    NurseStrength = 4,
};

/// The type's name as written in data and hashed into its save key ("PlayerMovementSpeed", …); the
/// number for a value outside the enumeration.
std::string UpgradeTypeName(UpgradeType type);
/// The type of that name, or none.
std::optional<UpgradeType> ParseUpgradeType(std::string_view name);
/// The two kinds whose level lives in each zone.
constexpr bool IsWorkerUpgrade(UpgradeType type) {
    return type == UpgradeType::NurseSpeed || type == UpgradeType::NurseStrength;
}

}  // namespace Velmora::Upgrades
