/*
 * Makes the card, icon, texts, buttons and badge of a window row under a transform the caller
 * passes in, and returns each part for the caller to fill and wire up. Row sets only anchors and
 * size, so the caller still has to give the card its height in the list. The other helpers place
 * their part at coordinates that assume a card of ROW_SIZE. Nothing is kept between calls.
 */
#include "ui/hr_window_parts.h"

#include "platform/game_object.h"
#include "platform/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"

namespace hr_window_parts {

using namespace platform;

namespace {
void Place(RectTransform& rect, const Vector2& at, const Vector2& size) {
    rect.anchoredPosition = at;
    rect.sizeDelta = size;
}
}  // namespace

Image& Row(const std::string& name, Transform& parent) {
    Image& row = UIFactory::CreateImage(name, parent, "card_white", Color::FromHex(0xFFF8EC));
    RectTransform& rect = *row.rectTransform();
    rect.SetAnchors({0.5f, 1.0f});
    rect.sizeDelta = ROW_SIZE;
    // The card takes no presses, so only the buttons on it do.
    row.raycastTarget = false;
    return row;
}

Image& Icon(Transform& row, const std::string& sprite) {
    Image& icon = UIFactory::CreateImage("Icon", row, sprite);
    Place(*icon.rectTransform(), {-370.0f, 0.0f}, {110.0f, 110.0f});
    icon.preserveAspect = true;
    icon.raycastTarget = false;
    return icon;
}

Text& Label(const std::string& name, Transform& row, int size, const Vector2& at, const Vector2& box,
            std::uint32_t colour) {
    Text& label = UIFactory::CreateText(name, row, "", size, TextAnchor::MiddleLeft);
    Place(*label.rectTransform(), at, box);
    label.color = Color::FromHex(colour);
    label.raycastTarget = false;
    return label;
}

Button& PayButton(const std::string& name, Transform& row, const std::string& sprite) {
    Button& button = UIFactory::CreateButton(name, row, sprite, "");
    // Spans x 85 to 205 (145 ± 60), which leaves 15 units before BuyButton's left edge at 220 (325
    // - 105).
    Place(*button.GetComponent<RectTransform>(), {145.0f, 0.0f}, {120.0f, 105.0f});
    return button;
}

Button& BuyButton(Transform& row, Text*& price) {
    Button& button = UIFactory::CreateButton("BuyButton", row, "button_green", "");
    Place(*button.GetComponent<RectTransform>(), {325.0f, 0.0f}, {210.0f, 105.0f});
    Text& label = UIFactory::CreateText("Price", button.transform(), "", 42);
    label.rectTransform()->Stretch();
    label.fontStyle = Text::FontStyle::Bold;
    label.raycastTarget = false;
    // The button is made without a caption, so the caller needs this label to write the amount.
    price = &label;
    return button;
}

Image& Badge(const std::string& name, Transform& row, const std::string& word) {
    Image& badge = UIFactory::CreateImage(name, row, "badge_done_green");
    // Spans x 100 to 430 and ends level with BuyButton's right edge; it overlaps both buttons, so
    // they must be hidden while it shows.
    Place(*badge.rectTransform(), {265.0f, 0.0f}, {330.0f, 105.0f});
    badge.raycastTarget = false;
    Text& text = UIFactory::CreateText("Text", badge.transform(), word, 46);
    text.rectTransform()->Stretch();
    text.fontStyle = Text::FontStyle::Bold;
    text.raycastTarget = false;
    return badge;
}

}  // namespace hr_window_parts
