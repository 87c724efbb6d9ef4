#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Velmora {

/// A wall-clock instant kept to the nanosecond (nanoseconds since 1970-01-01 00:00 UTC), so a save keeps
/// it exactly: the binary file stores the count, JSON and preference texts the ISO form below.
using DateTime = std::chrono::time_point<std::chrono::system_clock, std::chrono::nanoseconds>;

/// The current wall-clock instant.
DateTime DateTimeNow();
/// Nanoseconds since the epoch, the form the save file stores.
std::int64_t DateTimeToCount(DateTime value);
/// The instant `count` nanoseconds after the epoch.
DateTime DateTimeFromCount(std::int64_t count);
/// "YYYY-MM-DDTHH:MM:SS.nnnnnnnnnZ" (UTC, always nine fraction digits), which `DateTimeFromText` reads back
/// exactly.
std::string DateTimeToText(DateTime value);
/// Reads "YYYY-MM-DD", "YYYY-MM-DD[T| ]HH:MM[:SS[.fraction]]" with an optional trailing "Z" (always UTC);
/// nothing when the text is not such a date-time.
std::optional<DateTime> DateTimeFromText(std::string_view text);

}  // namespace Velmora
