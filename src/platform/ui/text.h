#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace platform {

/// A piece of text in one style, ready to draw.
struct TextRun {
    std::string text;
    Color color;
    bool bold = false;
    bool italic = false;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

/// A label. With rich text on, `<color=#RRGGBB>` / `<color=#RRGGBBAA>` / `<color=name>` … `</color>`,
/// `<b>` … `</b>` and `<i>` … `</i>` mark runs; tags nest. Markup that is not one of these tags (or a
/// closing tag with nothing open) is shown as written; a tag left open runs to the end.
class Text : public Graphic {
public:
    enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

    std::string text;
    /// In canvas units (the renderer multiplies by the element's scale).
    int fontSize = 36;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;

    /// `text` split into styled runs (parsed again only when text, colour, style or richText changed).
    const std::vector<TextRun>& Runs() const;
    /// `text` without markup.
    std::string PlainText() const;

    /// Splits marked-up text into runs starting from a base style.
    static std::vector<TextRun> ParseRichText(std::string_view text, const Color& baseColor,
                                              bool bold = false, bool italic = false);

private:
    mutable std::vector<TextRun> runs_;
    mutable std::string parsedText_;
    mutable Color parsedColor_;
    mutable FontStyle parsedStyle_ = FontStyle::Normal;
    mutable bool parsedRich_ = true;
    mutable bool parsed_ = false;
};

}  // namespace platform
