#pragma once

#include <imgui.h>

#include <string>
#include <vector>

#include "platform/ui/ui_tree.h"
#include "render/sprite_icons.h"

namespace platform {
class Image;
class Text;
struct TextRun;
}  // namespace platform

namespace platform::render {

/// Where UI units land in a draw list: x' = origin.x + x × scale, y' = origin.y − y × scale (the UI's y
/// grows upward, a draw list's downward).
struct UIMapping {
    ImVec2 origin{0.0f, 0.0f};
    float scale = 1.0f;

    ImVec2 Point(float x, float y) const { return {origin.x + x * scale, origin.y - y * scale}; }
};

/// The fonts text is drawn with: DejaVu Sans regular and bold.
struct UIFonts {
    ImFont* regular = nullptr;
    ImFont* bold = nullptr;
};

/// One laid-out line of a label: the pieces of each run on it and its width.
struct TextLine {
    struct Piece {
        std::string text;
        ImU32 color = IM_COL32_WHITE;
        bool bold = false;
        float width = 0.0f;
    };
    std::vector<Piece> pieces;
    float width = 0.0f;
};

/// Paints the graphics of the UI model (images, filled images, sprite icons, rich text) into a draw list:
/// shared by the screen overlay and the world-space canvases.
class UIPainter {
public:
    explicit UIPainter(UIFonts fonts = {}) : fonts_(fonts) {}
    void SetFonts(UIFonts fonts) { fonts_ = fonts; }

    /// Paints one item of UITree's draw list.
    void Paint(ImDrawList& list, const UIDrawItem& item, const UIMapping& map);

    /// Breaks runs into lines no wider than `maxWidth` (in draw-list units) at spaces and newlines.
    static std::vector<TextLine> LayoutText(const std::vector<TextRun>& runs, float fontSize, float maxWidth,
                                            const UIFonts& fonts, float alpha);

private:
    void PaintImage(ImDrawList& list, const Image& image, ImVec2 min, ImVec2 max, ImU32 color);
    void PaintText(ImDrawList& list, const Text& text, ImVec2 min, ImVec2 max, float fontSize, float alpha);

    UIFonts fonts_;
    SpriteIcons icons_;
};

/// A platform colour as a packed dear-imgui colour, alpha multiplied by `alpha`.
ImU32 ToImColor(const Color& c, float alpha = 1.0f);

}  // namespace platform::render
