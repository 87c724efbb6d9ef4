#pragma once

#include <cstdint>
#include <string>

#include "platform/math.h"

namespace platform {
class Button;
class Image;
class Text;
class Transform;
}  // namespace platform

/// The pieces both kinds of HR window row are made of, laid out so that no two of them overlap: the icon
/// on the left, the name (and level) beside it, the skip-it or video button and the priced buy button (or
/// the mark that replaces them) on the right.
namespace hr_window_parts {

constexpr platform::Vector2 ROW_SIZE{880.0f, 150.0f};

platform::Image& Row(const std::string& name, platform::Transform& parent);
platform::Image& Icon(platform::Transform& row, const std::string& sprite);
platform::Text& Label(const std::string& name, platform::Transform& row, int size,
                      const platform::Vector2& at, const platform::Vector2& box, std::uint32_t colour);
/// The skip-it or the video button (one shows at a time, in the same place).
platform::Button& PayButton(const std::string& name, platform::Transform& row, const std::string& sprite);
/// The money button with its price label.
platform::Button& BuyButton(platform::Transform& row, platform::Text*& price);
/// A badge with a word ("Hired", "MAX") where the buttons stand.
platform::Image& Badge(const std::string& name, platform::Transform& row, const std::string& word);

}  // namespace hr_window_parts
