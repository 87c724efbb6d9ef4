#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

/// Size class of a table; FourChairs and above count as big tables when the zone offers the next one.
enum class TableType : std::int32_t { None = 0, TwoChairs = 1, FourChairs = 2, WallTable = 3, SofaTable = 4 };

/// The type named by `name` ("TwoChairs" …), or none.
std::optional<TableType> ParseTableType(std::string_view name);
