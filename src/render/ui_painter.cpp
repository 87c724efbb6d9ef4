/*
 * Converts one UI draw item at a time into dear-imgui draw commands. Paint maps the item's
 * rectangle into list space, picks the image or text path by the graphic's runtime type, and folds
 * the item's alpha into the colour. Images become a plain rectangle, a sprite icon or a partial
 * fill; text is first broken into measured lines by LayoutText, then placed by its alignment.
 * Overlay and world-space lists share this path and differ only in the mapping, so sizes derive
 * from the mapped box or font size. Later commands cover earlier ones, which makes the order of
 * calls part of the result.
 */
#include "render/ui_painter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace platform::render {

namespace {

constexpr float TAU = 6.28318530718f;

// Weighted brightness that ignores alpha. PaintText compares it with 0.6, so yellow (0.89) counts
// as light while pure green (0.59) just misses.
float Luma(const Color& c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// Layout and drawing both choose their font here, so measured widths match the glyphs drawn. A
// missing bold font falls back to regular, then to dear imgui's current font.
ImFont* FontFor(const UIFonts& fonts, bool bold) {
    if (bold && fonts.bold) return fonts.bold;
    return fonts.regular ? fonts.regular : ImGui::GetFont();
}

// Width of the bytes [begin, end) on a single line: FLT_MAX and a wrap width of 0 keep dear imgui
// from breaking the text itself.
float Measure(ImFont* font, float size, const std::string& s, std::size_t begin, std::size_t end) {
    if (!font || end <= begin) return 0.0f;
    return font->CalcTextSizeA(size, FLT_MAX, 0.0f, s.data() + begin, s.data() + end).x;
}

/// The point where a ray from the centre of a w × h box at `angle` leaves it (y down).
ImVec2 OnBox(ImVec2 c, float hw, float hh, float angle) {
    // Angle 0 points up and grows clockwise. With hw 10, hh 5 and an eighth of a turn, the side is
    // 14.1 away and the top 7.07, so the nearer top wins and the point is (c.x + 5, c.y - 5).
    const float dx = std::sin(angle), dy = -std::cos(angle);
    const float tx = std::abs(dx) > 1e-6f ? hw / std::abs(dx) : FLT_MAX;
    const float ty = std::abs(dy) > 1e-6f ? hh / std::abs(dy) : FLT_MAX;
    const float t = std::min(tx, ty);
    return {c.x + dx * t, c.y + dy * t};
}

}  // namespace

ImU32 ToImColor(const Color& c, float alpha) {
    // Clamping comes after the alpha product, so out-of-range channels saturate instead of
    // spilling into neighbouring bits of the packed colour.
    auto ch = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return IM_COL32(ch(c.r), ch(c.g), ch(c.b), ch(c.a * alpha));
}

std::vector<TextLine> UIPainter::LayoutText(const std::vector<TextRun>& runs, float fontSize, float maxWidth,
                                            const UIFonts& fonts, float alpha) {
    // Starting with one line means that empty input still yields a line, and `append` can rely on
    // lines.back().
    std::vector<TextLine> lines(1);
    auto append = [&](const std::string& text, ImU32 color, bool bold, float width) {
        TextLine& line = lines.back();
        // Neighbouring text of equal colour and weight joins one piece, so a plain line is drawn
        // with one set of AddText calls rather than one per word.
        if (!line.pieces.empty() && line.pieces.back().color == color && line.pieces.back().bold == bold) {
            line.pieces.back().text += text;
            line.pieces.back().width += width;
        } else {
            line.pieces.push_back({text, color, bold, width});
        }
        line.width += width;
    };
    for (const TextRun& run : runs) {
        ImFont* font = FontFor(fonts, run.bold);
        const ImU32 color = ToImColor(run.color, alpha);
        const std::string& s = run.text;
        std::size_t i = 0;
        while (i < s.size()) {
            // A newline opens a line even when nothing follows it, so "a\n\nb" gives three lines
            // and the blank one still takes up height.
            if (s[i] == '\n') {
                lines.emplace_back();
                ++i;
                continue;
            }
            // A word with the spaces before it moves to the next line as one piece.
            std::size_t j = i;
            while (j < s.size() && s[j] == ' ') ++j;
            std::size_t k = j;
            while (k < s.size() && s[k] != ' ' && s[k] != '\n') ++k;
            const float spaceWidth = Measure(font, fontSize, s, i, j);
            const float wordWidth = Measure(font, fontSize, s, j, k);
            TextLine& line = lines.back();
            // With maxWidth 100, a line of 60, a space of 5 and a word of 36 reach 101 and wrap; a
            // word of 35 fits. The half unit absorbs rounding. Spaces at the break are dropped,
            // and a word too long for an empty line stays whole and overflows.
            if (!line.pieces.empty() && line.width + spaceWidth + wordWidth > maxWidth + 0.5f) {
                lines.emplace_back();
                append(s.substr(j, k - j), color, run.bold, wordWidth);
            } else {
                append(s.substr(i, k - i), color, run.bold, spaceWidth + wordWidth);
            }
            i = k;
        }
    }
    return lines;
}

void UIPainter::Paint(ImDrawList& list, const UIDrawItem& item, const UIMapping& map) {
    if (!item.graphic) return;
    // UI y grows upward, so the rectangle's yMax becomes the smaller list y and gives the top-left
    // corner.
    const ImVec2 min = map.Point(item.rect.x, item.rect.yMax());
    const ImVec2 max = map.Point(item.rect.xMax(), item.rect.y);
    if (max.x - min.x <= 0.0f || max.y - min.y <= 0.0f || item.alpha <= 0.0f) return;
    if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
        ImU32 color = ToImColor(image->color, item.alpha);
        // Controls show their state on their target graphic: darker while pressed, dimmed when locked.
        if (const auto* selectable = image->gameObject().GetComponent<Selectable>();
            selectable && (!selectable->targetGraphic || selectable->targetGraphic == image)) {
            // The locked state is tested first, so a control that is both locked and pressed looks
            // locked.
            if (!selectable->IsInteractable())
                color = FadeColor(ShadeColor(color, 0.78f), 0.9f);
            else if (selectable->isPressed())
                color = ShadeColor(color, 0.84f);
        }
        PaintImage(list, *image, min, max, color);
    } else if (const auto* text = dynamic_cast<const Text*>(item.graphic)) {
        const float size = static_cast<float>(text->fontSize) * item.unitScale.y * map.scale;
        PaintText(list, *text, min, max, size, item.alpha);
    }
}

void UIPainter::PaintImage(ImDrawList& list, const Image& image, ImVec2 min, ImVec2 max, ImU32 color) {
    if (((color >> IM_COL32_A_SHIFT) & 0xFF) == 0) return;
    ImFont* font = FontFor(fonts_, true);
    auto draw = [&](ImVec2 a, ImVec2 b) {
        if (image.sprite.empty())
            list.AddRectFilled(a, b, color);
        else
            icons_.Draw(list, image.sprite, a, b, color, font);
    };
    // A full fill takes the ordinary path, so a radial image at 1.0 shows its sprite, while a
    // partial one is built below from flat colour.
    if (image.type != Image::Type::Filled || image.fillAmount() >= 1.0f) {
        draw(min, max);
        return;
    }
    const float fill = image.fillAmount();
    if (fill <= 0.0f) return;
    const float w = max.x - min.x, h = max.y - min.y;
    switch (image.fillMethod) {
        case Image::FillMethod::Horizontal:
            // Linear fills shrink the box and draw the sprite into it, so the icon is fitted to
            // the shorter box, not cropped. At width 200 and fill 0.25, origin 1 covers the
            // rightmost 50 units.
            if (image.fillOrigin == 1)
                draw({max.x - w * fill, min.y}, max);
            else
                draw(min, {min.x + w * fill, max.y});
            return;
        case Image::FillMethod::Vertical:
            if (image.fillOrigin == 1)
                draw(min, {max.x, min.y + h * fill});
            else
                draw({min.x, max.y - h * fill}, max);
            return;
        default:
            break;
    }
    // Radial fills: a wedge of the rectangle (or of the ring, for ring sprites) swept from the origin side.
    float sweep = TAU * fill;
    float start = 0.0f;  // angle 0 points up (y down in the list), growing clockwise
    ImVec2 centre{(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f};
    float hw = w * 0.5f, hh = h * 0.5f;
    switch (image.fillMethod) {
        case Image::FillMethod::Radial360: {
            constexpr float ORIGINS[4] = {TAU / 2, TAU / 4, 0.0f, TAU * 3 / 4};  // bottom, right, top, left
            start = ORIGINS[std::clamp(image.fillOrigin, 0, 3)];
            break;
        }
        case Image::FillMethod::Radial180: {
            sweep = TAU / 2 * fill;
            constexpr float ORIGINS[4] = {TAU * 3 / 4, 0.0f, TAU / 4, TAU / 2};
            start = ORIGINS[std::clamp(image.fillOrigin, 0, 3)];
            break;
        }
        default: {  // Radial90 about a corner
            sweep = TAU / 4 * fill;
            const int o = std::clamp(image.fillOrigin, 0, 3);
            const ImVec2 corners[4] = {{min.x, max.y}, {min.x, min.y}, {max.x, min.y}, {max.x, max.y}};
            centre = corners[o];
            // The pivot sits on a corner, so the ray box needs the full width and height to reach
            // the opposite sides. Origin 0 pivots at the bottom left and, clockwise, sweeps from
            // straight up towards the right.
            hw = w, hh = h;
            start = TAU / 4 * static_cast<float>(o);
            break;
        }
    }
    const float dir = image.fillClockwise ? 1.0f : -1.0f;
    const IconLook& look = icons_.LookOf(image.sprite);
    if (!image.sprite.empty() && look.glyph == IconKind::Ring && look.container == IconKind::Unknown) {
        // The stroke is a tenth of the shorter side wide, centred at 0.43 of it, so it runs from
        // 0.38 to 0.48 and stays inside the box.
        const float r = std::min(w, h) * 0.43f;
        const float a0 = start - TAU / 4, a1 = a0 + dir * sweep;  // PathArcTo measures from +x
        // An anticlockwise sweep makes a1 smaller than a0; ordering them gives the same arc with
        // ascending angles.
        list.PathArcTo({(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}, r, std::min(a0, a1),
                       std::max(a0, a1), 48);
        list.PathStroke(color, 0, std::min(w, h) * 0.1f);
        return;
    }
    // About one triangle per 5 degrees, and at least four. Small steps matter because a triangle
    // spanning a corner of the box cuts that corner off.
    const int steps = std::max(4, static_cast<int>(sweep / (TAU / 72)));
    ImVec2 prev = OnBox(centre, hw, hh, start);
    for (int i = 1; i <= steps; ++i) {
        // Each angle is computed from `start` rather than accumulated, so the last edge lands on
        // the requested sweep without drift.
        const ImVec2 next = OnBox(centre, hw, hh, start + dir * sweep * static_cast<float>(i) / steps);
        ImVec2 p0 = prev, p1 = next;
        // Clip to the image's own rectangle (a corner-based fill reaches past it otherwise).
        auto clamp = [&](ImVec2 p) {
            return ImVec2{std::clamp(p.x, min.x, max.x), std::clamp(p.y, min.y, max.y)};
        };
        list.AddTriangleFilled(centre, clamp(p0), clamp(p1), color);
        prev = next;
    }
}

void UIPainter::PaintText(ImDrawList& list, const Text& text, ImVec2 min, ImVec2 max, float fontSize,
                          float alpha) {
    if (fontSize < 1.0f || text.text.empty()) return;
    const float boxW = max.x - min.x, boxH = max.y - min.y;
    const std::vector<TextLine> lines = LayoutText(text.Runs(), fontSize, boxW, fonts_, alpha);
    const float lineHeight = fontSize * 1.15f;
    const float blockH = lineHeight * static_cast<float>(lines.size());
    const float ax = AnchorX(text.alignment), ay = AnchorY(text.alignment);
    // An ay of 1 puts the block at the top, 0 at the bottom. In a box 100 high, two lines at size
    // 20 take 46, so ay 0.5 starts 27 down plus 1.5, which centres the glyphs within their line
    // height.
    float y = min.y + (boxH - blockH) * (1.0f - ay) + (lineHeight - fontSize) * 0.5f;
    // Light text gets a thin dark rim and a soft drop shadow: white on the cream floor or a pale panel
    // is unreadable otherwise, above all at the small sizes of the labels on the floor.
    const bool shadow = Luma(text.color) > 0.6f && text.color.a * alpha > 0.3f;
    const ImU32 shadowColor = ToImColor(Color(0.15f, 0.1f, 0.05f, 0.45f), text.color.a * alpha);
    const ImU32 rimColor = ToImColor(Color(0.22f, 0.14f, 0.08f, 0.6f), text.color.a * alpha);
    // The minimums keep the effect visible on small text: size 10 gets offset 1 and rim 0.75, size
    // 100 gets 6 and 2.5.
    const float offset = std::max(1.0f, fontSize * 0.06f);
    const float rim = std::clamp(fontSize * 0.04f, 0.75f, 2.5f);
    for (const TextLine& line : lines) {
        // Lines are aligned one by one by their own width; a line wider than the box spills out
        // according to ax.
        float x = min.x + (boxW - line.width) * ax;
        for (const TextLine::Piece& piece : line.pieces) {
            ImFont* font = FontFor(fonts_, piece.bold);
            if (shadow) {
                list.AddText(font, fontSize, {x, y + offset}, shadowColor, piece.text.c_str());
                for (const ImVec2 d :
                     {ImVec2{-rim, -rim}, ImVec2{rim, -rim}, ImVec2{-rim, rim}, ImVec2{rim, rim}})
                    list.AddText(font, fontSize, {x + d.x, y + d.y}, rimColor, piece.text.c_str());
            }
            // The face goes on last, over its shadow and the four rim copies.
            list.AddText(font, fontSize, {x, y}, piece.color, piece.text.c_str());
            x += piece.width;
        }
        y += lineHeight;
    }
}

}  // namespace platform::render
