/*
 * Converts upgrade types to names and back from a single switch: parsing compares the text with
 * the name of each value in turn, so the two directions cannot drift apart.
 */
#include "economy/upgrade_type.h"

namespace Velmora::Upgrades {

std::string UpgradeTypeName(UpgradeType type) {
    switch (type) {
        case UpgradeType::None:
            return "None";
        case UpgradeType::PlayerMovementSpeed:
            return "PlayerMovementSpeed";
        case UpgradeType::PlayerStrength:
            return "PlayerStrength";
        case UpgradeType::ProfitUp:
            return "ProfitUp";
        case UpgradeType::NurseSpeed:
            return "NurseSpeed";
        case UpgradeType::NurseStrength:
            return "NurseStrength";
    }
    return std::to_string(static_cast<std::int32_t>(type));
}

std::optional<UpgradeType> ParseUpgradeType(std::string_view name) {
    // The bounds are the lowest and highest values of the enumeration; a new type numbered 5 would
    // not be parsed until the upper bound is raised.
    for (int value = -1; value <= 4; ++value) {
        const auto type = static_cast<UpgradeType>(value);
        if (UpgradeTypeName(type) == name) return type;
    }
    return std::nullopt;
}

}  // namespace Velmora::Upgrades
