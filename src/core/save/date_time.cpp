/*
 * Converts instants between a nanosecond count, the system clock and ISO text without using the C
 * library's calendar or time zone. Writing splits the count into days and time of day and turns
 * the days into a date; reading parses the fields, checks them and goes the opposite way. The two
 * civil-date helpers are inverses and must be changed together, or texts would no longer read back
 * as the same instant.
 */
#include "core/save/date_time.h"

#include <cstdio>

namespace Velmora {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's civil-date algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last; January and February therefore
    // belong to the year before.
    y -= m <= 2;
    // An era is 400 years, or 146097 days. The adjustment rounds down for negative years, so the
    // year of the era stays within 0..399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the day number of 1970-01-01 counted from 0000-03-01. That date gives era 4 and
    // day 135080 of the era: 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil: day 0 becomes era 4, year 369 of the era and day 306 of the
// March-based year, which is 1970-01-01.
void CivilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing, so the last day of a leap year does not count as
    // the next year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
}

constexpr std::int64_t NS_PER_SECOND = 1'000'000'000;
constexpr std::int64_t SECONDS_PER_DAY = 86'400;

// Reads exactly `digits` decimal digits at `pos`.
bool ReadNumber(std::string_view text, std::size_t& pos, std::size_t digits, std::int64_t& out) {
    if (pos + digits > text.size()) return false;
    std::int64_t value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    // Moved only after every digit was read, so a failed call leaves both `pos` and `out` as they
    // were.
    pos += digits;
    out = value;
    return true;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

DateTime DateTimeNow() {
    return std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now());
}

std::int64_t DateTimeToCount(DateTime value) {
    return value.time_since_epoch().count();
}

DateTime DateTimeFromCount(std::int64_t count) {
    return DateTime(std::chrono::nanoseconds(count));
}

std::string DateTimeToText(DateTime value) {
    const std::int64_t count = DateTimeToCount(value);
    std::int64_t seconds = count / NS_PER_SECOND;
    std::int64_t nanos = count % NS_PER_SECOND;
    // Division truncates toward zero, so instants before 1970 need a borrow here and again for the
    // days. Count -1 becomes second -1 with 999999999 nanoseconds, then day -1 at second 86399:
    // 1969-12-31T23:59:59.999999999Z.
    if (nanos < 0) nanos += NS_PER_SECOND, --seconds;
    std::int64_t days = seconds / SECONDS_PER_DAY;
    std::int64_t secondOfDay = seconds % SECONDS_PER_DAY;
    if (secondOfDay < 0) secondOfDay += SECONDS_PER_DAY, --days;
    std::int64_t year = 0;
    unsigned month = 0, day = 0;
    CivilFromDays(days, year, month, day);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02uT%02lld:%02lld:%02lld.%09lldZ",
                  static_cast<long long>(year), month, day, static_cast<long long>(secondOfDay / 3600),
                  static_cast<long long>(secondOfDay / 60 % 60), static_cast<long long>(secondOfDay % 60),
                  static_cast<long long>(nanos));
    return buffer;
}

std::optional<DateTime> DateTimeFromText(std::string_view text) {
    std::size_t pos = 0;
    std::int64_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, nanos = 0;
    if (!ReadNumber(text, pos, 4, year) || !Expect(text, pos, '-') || !ReadNumber(text, pos, 2, month) ||
        !Expect(text, pos, '-') || !ReadNumber(text, pos, 2, day))
        return std::nullopt;
    // The time is optional; a date alone means midnight.
    if (pos < text.size() && (text[pos] == 'T' || text[pos] == ' ')) {
        ++pos;
        if (!ReadNumber(text, pos, 2, hour) || !Expect(text, pos, ':') || !ReadNumber(text, pos, 2, minute))
            return std::nullopt;
        if (pos < text.size() && text[pos] == ':') {
            ++pos;
            if (!ReadNumber(text, pos, 2, second)) return std::nullopt;
            if (pos < text.size() && text[pos] == '.') {
                ++pos;
                std::int64_t scale = NS_PER_SECOND;
                std::size_t digits = 0;
                while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                    // Digits past the ninth are finer than a nanosecond; they are dropped.
                    if (digits < 9) {
                        // Each digit is worth a tenth of the one before: ".25" adds 200000000 and
                        // then 50000000.
                        scale /= 10;
                        nanos += (text[pos] - '0') * scale;
                    }
                    ++digits, ++pos;
                }
                if (digits == 0) return std::nullopt;
            }
        }
    }
    if (pos < text.size() && text[pos] == 'Z') ++pos;
    // Anything left over refuses the whole text, including an offset such as "+02:00", which would
    // otherwise be read as UTC.
    if (pos != text.size()) return std::nullopt;
    // The month must be checked before it indexes the table below. A leap second, written as 60,
    // is refused.
    if (month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    static constexpr int DAYS_IN_MONTH[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (day > DAYS_IN_MONTH[month - 1] || (month == 2 && day == 29 && !leap)) return std::nullopt;
    const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // A 64-bit nanosecond count only spans the years 1678-2262; refuse anything outside before multiplying.
    const std::int64_t seconds = days * SECONDS_PER_DAY + hour * 3600 + minute * 60 + second;
    // One second less than the count can hold, which leaves room for adding the nanoseconds after
    // the multiplication.
    constexpr std::int64_t LIMIT = INT64_MAX / NS_PER_SECOND - 1;
    if (seconds > LIMIT || seconds < -LIMIT) return std::nullopt;
    return DateTimeFromCount(seconds * NS_PER_SECOND + nanos);
}

}  // namespace Velmora
