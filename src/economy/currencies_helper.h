#pragma once

#include <array>
#include <string>
#include <string_view>

/// The number format of every amount the game shows: plain digits below 1000, otherwise three
/// significant figures with a suffix per power of a thousand ("1.05G", "12.5G", "250G", "2.15B").
class CurrenciesHelper {
public:
    /// Suffixes for 10^0, 10^3, 10^6, 10^9, 10^12, 10^15; the thousands suffix is "G", not "K".
    static constexpr std::array<std::string_view, 6> DIGITS{"", "G", "M", "B", "T", "Qa"};

    /// The amount as the HUD, pads and panels show it.
    static std::string Format(int value);
    /// The suffix of power `index` of a thousand; "" outside 0..5.
    static std::string GetDigits(int index);
};
