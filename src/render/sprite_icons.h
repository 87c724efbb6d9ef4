#pragma once

#include <imgui.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/ui/icon_models.h"

namespace platform::render {

/// What a sprite id is drawn as. The game ships no images: every sprite id names a vector drawing.
enum class IconKind {
    Unknown,  // a neutral rounded square
    Panel,    // rounded panel with a soft shadow and a rim
    Button,   // rounded button with a darker lip
    Bar,      // pill-shaped bar (slider backgrounds, fills)
    Ring,     // circle outline (the stick's ring, radial timers)
    Knob,     // filled circle with a highlight
    Cash,     // a green banknote
    Coin,     // a gold coin
    Ticket,   // the skip-it ticket
    Gem,
    Hand,  // the tutorial's pointing hand
    Arrow,
    Lock,
    Close,
    Check,
    Star,
    Heart,
    Plus,
    Video,  // an ad: a play triangle
    Gear,
    Sound,
    Clock,
    Person,
    Toy,     // an item: a toy block tinted after its id
    Shadow,  // a soft dark ellipse
    Glow,    // a soft light disc
};

/// How an id is drawn: a container (panel, button, bar) and/or a glyph inside it.
struct IconLook {
    IconKind container = IconKind::Unknown;
    IconKind glyph = IconKind::Unknown;
    friend bool operator==(const IconLook&, const IconLook&) = default;
};

/// Draws the icon for a sprite id into a dear-imgui draw list. Ids are read by their words
/// ("button_green" is a green button, "icon_cash" a banknote, "panel_tutorial" a panel), so new ids in
/// game data get a fitting drawing without code; ids with no known word get the neutral square.
class SpriteIcons {
public:
    /// How an id is drawn (cached per id).
    const IconLook& LookOf(std::string_view id);
    /// The colour an id's words ask for ("green", "red" …), or white.
    static ImU32 WordColor(std::string_view id);
    /// Draws `id` filling [min, max] in `tint` (colour × alpha already applied). Glyph-like icons keep
    /// their proportions centred in the box; panels, buttons and bars stretch.
    void Draw(ImDrawList& list, std::string_view id, ImVec2 min, ImVec2 max, ImU32 tint, ImFont* font);
    /// Draws an icon of a known kind.
    static void DrawKind(ImDrawList& list, IconKind kind, std::string_view id, ImVec2 min, ImVec2 max,
                         ImU32 tint, ImFont* font);
    /// Whether the kind stretches to its box (false: drawn in the centred square).
    static bool Stretches(IconKind kind);

    /// Classifies an id by its words, without the cache. "button_close" is a button with a cross on it.
    static IconLook Classify(std::string_view id);
    /// Draws a model's pieces seen from the front (nearer pieces over farther ones), fitted into the
    /// centred square of [min, max]; used for ids that name a registered model (an item's icon).
    static void DrawModel(ImDrawList& list, const std::vector<platform::IconPiece>& pieces, ImVec2 min,
                          ImVec2 max, ImU32 tint);

private:
    std::unordered_map<std::string, IconLook> cache_;
};

/// Multiplies two packed colours channel by channel.
ImU32 MultiplyColor(ImU32 a, ImU32 b);
/// Scales a packed colour's RGB (keeps alpha).
ImU32 ShadeColor(ImU32 c, float factor);
/// A packed colour with its alpha multiplied.
ImU32 FadeColor(ImU32 c, float alpha);

}  // namespace platform::render
