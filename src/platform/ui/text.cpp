/*
 * Turns a label's marked-up string into styled runs. One left-to-right scan offers each bracketed
 * piece to a tag parser, which adds to or removes from a list of open tags; the text between takes
 * the style that list adds up to. Runs caches the result beside copies of the inputs it came from,
 * and PlainText joins the cached runs.
 */
#include "platform/ui/text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <utility>

namespace platform {

namespace {

// Takes a listed name, matched exactly in lower case, or a hash sign with six or eight hex digits
// of either case. An empty result makes the caller treat the whole tag as ordinary text.
std::optional<Color> ParseColorValue(std::string_view value) {
    // The length test matters for a lone quote, which is both front and back and would make size -
    // 2 wrap around.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    if (!value.empty() && value.front() == '#') {
        const std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        // Alpha starts at 255, so the six-digit form is opaque. For FF8000 the loop fills in 255,
        // 128 and 0 and leaves alpha alone.
        unsigned bytes[4] = {0, 0, 0, 255};
        for (std::size_t i = 0; i < hex.size(); i += 2) {
            unsigned byte = 0;
            for (std::size_t k = i; k < i + 2; ++k) {
                // The cast to unsigned char is needed because tolower is undefined for negative
                // values, which non-ASCII bytes can be where char is signed.
                const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(hex[k])));
                if (c >= '0' && c <= '9')
                    byte = byte * 16 + static_cast<unsigned>(c - '0');
                else if (c >= 'a' && c <= 'f')
                    byte = byte * 16 + static_cast<unsigned>(c - 'a' + 10);
                else
                    return std::nullopt;
            }
            bytes[i / 2] = byte;
        }
        return Color(bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f);
    }
    static constexpr std::array<std::pair<std::string_view, unsigned>, 11> NAMED{{
        {"black", 0x000000},
        {"blue", 0x0000FF},
        {"cyan", 0x00FFFF},
        {"gray", 0x808080},
        {"green", 0x008000},
        {"grey", 0x808080},
        {"magenta", 0xFF00FF},
        {"orange", 0xFFA500},
        {"red", 0xFF0000},
        {"white", 0xFFFFFF},
        {"yellow", 0xFFFF00},
    }};
    for (const auto& [name, rgb] : NAMED)
        if (value == name) return Color::FromHex(rgb);
    return std::nullopt;
}

enum class TagKind { Color, Bold, Italic };

struct OpenTag {
    TagKind kind;
    Color color;
};

}  // namespace

std::vector<TextRun> Text::ParseRichText(std::string_view text, const Color& baseColor, bool bold,
                                         bool italic) {
    std::vector<TextRun> runs;
    std::vector<OpenTag> open;

    auto current = [&] {
        TextRun style{{}, baseColor, bold, italic};
        // Tags apply in the order they were opened, so the innermost colour wins. Bold and italic
        // can only be switched on here: a closing tag cannot remove a style that came from the
        // base.
        for (const OpenTag& tag : open) {
            if (tag.kind == TagKind::Color) style.color = tag.color;
            if (tag.kind == TagKind::Bold) style.bold = true;
            if (tag.kind == TagKind::Italic) style.italic = true;
        }
        return style;
    };
    auto append = [&](std::string_view piece) {
        if (piece.empty()) return;
        TextRun style = current();
        // Text in the same style as the last run joins it, so a tag that changes nothing visible
        // does not split the runs.
        if (!runs.empty() && runs.back().color == style.color && runs.back().bold == style.bold &&
            runs.back().italic == style.italic) {
            runs.back().text.append(piece);
            return;
        }
        style.text.assign(piece);
        runs.push_back(std::move(style));
    };
    // Closing a kind that is open removes its most recent opening; anything else is not a tag.
    auto close = [&](TagKind kind) {
        for (auto it = open.rbegin(); it != open.rend(); ++it)
            if (it->kind == kind) {
                // A reverse iterator's base is one element further on, so stepping once before
                // taking it yields the element found. Erasing from the middle lets tags close out
                // of order: closing bold after opening bold then italic leaves italic on.
                open.erase(std::next(it).base());
                return true;
            }
        return false;
    };
    // Returns true when the tag was consumed and false when it must be shown as written. Matching
    // is exact, so a space or a capital letter makes it ordinary text.
    auto tryTag = [&](std::string_view tag) {
        if (tag == "b") return open.push_back({TagKind::Bold, {}}), true;
        if (tag == "i") return open.push_back({TagKind::Italic, {}}), true;
        if (tag == "/b") return close(TagKind::Bold);
        if (tag == "/i") return close(TagKind::Italic);
        if (tag == "/color") return close(TagKind::Color);
        if (tag.starts_with("color=")) {
            if (auto color = ParseColorValue(tag.substr(6)))
                return open.push_back({TagKind::Color, *color}), true;
        }
        return false;
    };

    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t lt = text.find('<', i);
        if (lt == std::string_view::npos) {
            append(text.substr(i));
            break;
        }
        // Appended before the tag is tried, so this text keeps the style in force ahead of the
        // tag.
        append(text.substr(i, lt - i));
        const std::size_t gt = text.find('>', lt + 1);
        if (gt != std::string_view::npos && tryTag(text.substr(lt + 1, gt - lt - 1))) {
            i = gt + 1;
        } else {
            // Only the bracket itself is emitted and the scan resumes right after it. A stray
            // less-than sign therefore does not swallow a real tag further on, which gets its own
            // try.
            append(text.substr(lt, 1));
            i = lt + 1;
        }
    }
    return runs;
}

const std::vector<TextRun>& Text::Runs() const {
    // The inputs are public fields that can change without notice, so each call compares them with
    // the saved copies. The returned reference is to the cache itself, whose contents are replaced
    // by a later call after a change.
    if (parsed_ && parsedText_ == text && parsedColor_ == color && parsedStyle_ == fontStyle &&
        parsedRich_ == richText)
        return runs_;
    const bool bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
    const bool italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
    if (richText) {
        runs_ = ParseRichText(text, color, bold, italic);
    } else {
        runs_.clear();
        if (!text.empty()) runs_.push_back({text, color, bold, italic});
    }
    parsedText_ = text;
    parsedColor_ = color;
    parsedStyle_ = fontStyle;
    parsedRich_ = richText;
    parsed_ = true;
    return runs_;
}

std::string Text::PlainText() const {
    // Goes through Runs, so with richText off the markup stays in the result.
    std::string out;
    for (const TextRun& run : Runs()) out += run.text;
    return out;
}

}  // namespace platform
