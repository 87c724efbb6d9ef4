#include "economy/currencies_helper.h"

#include <cmath>
#include <cstdio>

namespace {

// Fixed-point text of `v` with `decimals` places, halves rounded away from zero. The float is widened to
// double before scaling, which is exact for these magnitudes, so ties are decided on the float's own value.
std::string Fixed(float v, int decimals) {
    const double scale = decimals == 1 ? 10.0 : 100.0;
    const long long scaled = std::llround(static_cast<double>(v) * scale);
    const long long whole = scaled / static_cast<long long>(scale);
    const long long fraction = scaled % static_cast<long long>(scale);
    char buffer[48];
    if (decimals == 1)
        std::snprintf(buffer, sizeof buffer, "%lld.%01lld", whole, fraction);
    else
        std::snprintf(buffer, sizeof buffer, "%lld.%02lld", whole, fraction);
    return buffer;
}

bool EndsWithZero(const std::string& text) {
    return !text.empty() && text.back() == '0';
}

}  // namespace

std::string CurrenciesHelper::Format(int value) {
    if (value < 1000) return std::to_string(value);

    float v = static_cast<float>(value);
    int k = 0;
    do {
        v /= 1000.0f;
        ++k;
    } while (v >= 1000.0f);

    const std::string suffix = GetDigits(k);
    if (v >= 100.0f) return std::to_string(static_cast<long long>(std::floor(v))) + suffix;

    if (v >= 10.0f) {
        std::string text = Fixed(v, 1);
        if (EndsWithZero(text)) text.resize(text.size() - 2);
        return text + suffix;
    }

    std::string text = Fixed(v, 2);
    if (EndsWithZero(text)) {
        text.pop_back();
        if (EndsWithZero(text)) text.resize(text.size() - 2);
    }
    return text + suffix;
}

std::string CurrenciesHelper::GetDigits(int index) {
    if (index < 0 || index >= static_cast<int>(DIGITS.size())) return "";
    return std::string(DIGITS[static_cast<std::size_t>(index)]);
}
