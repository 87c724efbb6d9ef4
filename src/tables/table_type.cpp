/*
 * Matches a table type's exact, case-sensitive name; the text "None" yields a real value, while
 * unknown text yields nullopt.
 */
#include "tables/table_type.h"

std::optional<TableType> ParseTableType(std::string_view name) {
    if (name == "None") return TableType::None;
    if (name == "TwoChairs") return TableType::TwoChairs;
    if (name == "FourChairs") return TableType::FourChairs;
    if (name == "WallTable") return TableType::WallTable;
    if (name == "SofaTable") return TableType::SofaTable;
    return std::nullopt;
}
