/*
 * Turns a sprite id into an icon drawn from plain shapes on an ImGui draw list. Draw first asks
 * IconModels for a model of the id, which DrawModel flattens to a front view. Failing that, LookOf
 * matches the words of the id against tables to find a container and a glyph, and DrawKind paints
 * the container first and the glyph over it. WordColor takes a base colour from the same words,
 * and the caller's tint is multiplied in, so its alpha fades the icon. Later shapes cover earlier
 * ones, so the order of calls inside each case matters. Between calls, cache_ keeps the look found
 * for an id.
 */
#include "render/sprite_icons.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <vector>

namespace platform::render {

namespace {

constexpr float TAU = 6.28318530718f;

// A row matches a whole word, never a part of one. Words yields lower-case letters only, so a row
// with a capital, digit or underscore would never match.
struct Word {
    const char* word;
    IconKind kind;
};

// Kept apart from GLYPHS because an id can have one of each: "close_button" is a Button with a
// Close on it. Classify scans the whole table without stopping, so if a word were listed twice,
// the later row would win.
constexpr Word CONTAINERS[] = {
    {"button", IconKind::Button}, {"btn", IconKind::Button},       {"panel", IconKind::Panel},
    {"bg", IconKind::Panel},      {"background", IconKind::Panel}, {"frame", IconKind::Panel},
    {"popup", IconKind::Panel},   {"window", IconKind::Panel},     {"card", IconKind::Panel},
    {"bubble", IconKind::Panel},  {"board", IconKind::Panel},      {"plate", IconKind::Panel},
    {"bar", IconKind::Bar},       {"fill", IconKind::Bar},         {"progress", IconKind::Bar},
    {"slider", IconKind::Bar},    {"track", IconKind::Bar},
};

// "gold" is also in COLORS, and both lookups apply: "gold_button" becomes a gold button with a
// coin on it.
constexpr Word GLYPHS[] = {
    {"cash", IconKind::Cash},        {"money", IconKind::Cash},    {"dollar", IconKind::Cash},
    {"banknote", IconKind::Cash},    {"bill", IconKind::Cash},     {"coin", IconKind::Coin},
    {"gold", IconKind::Coin},        {"skipit", IconKind::Ticket}, {"skipits", IconKind::Ticket},
    {"skip", IconKind::Ticket},      {"ticket", IconKind::Ticket}, {"gem", IconKind::Gem},
    {"diamond", IconKind::Gem},      {"crystal", IconKind::Gem},   {"hand", IconKind::Hand},
    {"finger", IconKind::Hand},      {"pointer", IconKind::Hand},  {"tap", IconKind::Hand},
    {"arrow", IconKind::Arrow},      {"chevron", IconKind::Arrow}, {"lock", IconKind::Lock},
    {"locked", IconKind::Lock},      {"padlock", IconKind::Lock},  {"close", IconKind::Close},
    {"cross", IconKind::Close},      {"exit", IconKind::Close},    {"x", IconKind::Close},
    {"check", IconKind::Check},      {"tick", IconKind::Check},    {"done", IconKind::Check},
    {"ok", IconKind::Check},         {"star", IconKind::Star},     {"level", IconKind::Star},
    {"xp", IconKind::Star},          {"rating", IconKind::Star},   {"heart", IconKind::Heart},
    {"like", IconKind::Heart},       {"plus", IconKind::Plus},     {"add", IconKind::Plus},
    {"ad", IconKind::Video},         {"ads", IconKind::Video},     {"video", IconKind::Video},
    {"rv", IconKind::Video},         {"play", IconKind::Video},    {"reward", IconKind::Video},
    {"gear", IconKind::Gear},        {"settings", IconKind::Gear}, {"cog", IconKind::Gear},
    {"options", IconKind::Gear},     {"sound", IconKind::Sound},   {"music", IconKind::Sound},
    {"audio", IconKind::Sound},      {"volume", IconKind::Sound},  {"vibration", IconKind::Sound},
    {"clock", IconKind::Clock},      {"timer", IconKind::Clock},   {"time", IconKind::Clock},
    {"person", IconKind::Person},    {"worker", IconKind::Person}, {"staff", IconKind::Person},
    {"customer", IconKind::Person},  {"vip", IconKind::Person},    {"avatar", IconKind::Person},
    {"character", IconKind::Person}, {"player", IconKind::Person}, {"manager", IconKind::Person},
    {"item", IconKind::Toy},         {"toy", IconKind::Toy},       {"product", IconKind::Toy},
    {"shadow", IconKind::Shadow},    {"glow", IconKind::Glow},     {"shine", IconKind::Glow},
    {"sparkle", IconKind::Glow},     {"ring", IconKind::Ring},     {"outline", IconKind::Ring},
    {"knob", IconKind::Knob},        {"handle", IconKind::Knob},   {"dot", IconKind::Knob},
    {"circle", IconKind::Knob},      {"thumb", IconKind::Knob},
};

// `rgb` is 0xRRGGBB, which is not ImGui's own channel order; Pack must convert it before drawing.
struct NamedColor {
    const char* word;
    unsigned rgb;
};
constexpr NamedColor COLORS[] = {
    {"green", 0x5CC85A},  {"blue", 0x4A9BF0},  {"red", 0xF0584F},  {"yellow", 0xFFCF3F}, {"orange", 0xFF9A3C},
    {"purple", 0x9C6CF0}, {"pink", 0xFF7EB6},  {"grey", 0xB8B8C0}, {"gray", 0xB8B8C0},   {"white", 0xFFFFFF},
    {"black", 0x303038},  {"brown", 0xA8714A}, {"cyan", 0x4FD2E8}, {"gold", 0xFFC83D},
};

// Splits at each character that is not a letter and drops that character: "Btn_Green2" gives "btn"
// and "green". Capitals do not split, so "greenButton" stays one word, "greenbutton", and matches
// no table row. An id without letters gives an empty list.
std::vector<std::string> Words(std::string_view id) {
    std::vector<std::string> out;
    std::string cur;
    for (char ch : id) {
        // The casts matter: isalpha and tolower are undefined for negative values, which a plain
        // char can hold for non-ASCII bytes.
        if (std::isalpha(static_cast<unsigned char>(ch))) {
            cur.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
        } else if (!cur.empty()) {
            out.push_back(cur);
            cur.clear();
        }
    }
    // A word that runs to the end of the id has no separator after it to push it.
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// Goes through IM_COL32 so the result follows ImGui's channel layout. Alpha is clamped to 0..1 and
// then truncated, so 0.5 becomes 127.
ImU32 Pack(unsigned rgb, float a = 1.0f) {
    return IM_COL32((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF,
                    static_cast<int>(std::clamp(a, 0.0f, 1.0f) * 255.0f));
}

float AlphaOf(ImU32 c) {
    return static_cast<float>((c >> IM_COL32_A_SHIFT) & 0xFF) / 255.0f;
}

// Builds a polygon of `n` points. With y pointing down, the growing angle runs clockwise on
// screen, the winding ImGui's anti-aliased fills expect.
void Ellipse(ImDrawList& l, ImVec2 c, float rx, float ry, ImU32 col, int n = 28) {
    for (int i = 0; i < n; ++i) {
        const float a = TAU * static_cast<float>(i) / n;
        l.PathLineTo({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
    }
    // Filling also empties the draw list's path, so the next shape starts clean.
    l.PathFillConvex(col);
}

// Without a font the text is skipped and the rest of the icon is still drawn.
void CenteredText(ImDrawList& l, ImFont* font, float size, ImVec2 centre, ImU32 col, const char* text) {
    if (!font) return;
    // The huge maximum width and the wrap width of 0 keep the text on one uncut line, so the
    // measured size is the full size to centre.
    const ImVec2 ts = font->CalcTextSizeA(size, 1e9f, 0.0f, text);
    l.AddText(font, size, {centre.x - ts.x * 0.5f, centre.y - ts.y * 0.5f}, col, text);
}

// Ten points alternate between radius r and 0.45 r, starting straight up (−TAU/4, as y points
// down). A star is not convex, so it is filled as a fan of triangles round the centre instead of
// with PathFillConvex.
void Star(ImDrawList& l, ImVec2 c, float r, ImU32 col) {
    std::array<ImVec2, 10> p;
    for (int i = 0; i < 10; ++i) {
        const float a = -TAU / 4 + TAU * static_cast<float>(i) / 10;
        const float rr = i % 2 == 0 ? r : r * 0.45f;
        p[i] = {c.x + rr * std::cos(a), c.y + rr * std::sin(a)};
    }
    // The modulo joins point 9 back to point 0 and closes the star.
    for (int i = 0; i < 10; ++i) l.AddTriangleFilled(c, p[i], p[(i + 1) % 10], col);
}

}  // namespace

// Multiplies channel by channel with 255 as one: white leaves the other colour unchanged, and 210
// with 128 gives 105. Alpha is multiplied too, so an opaque colour times the tint ends up with the
// tint's alpha.
ImU32 MultiplyColor(ImU32 a, ImU32 b) {
    auto ch = [](ImU32 x, int shift) { return static_cast<int>((x >> shift) & 0xFF); };
    return IM_COL32(ch(a, IM_COL32_R_SHIFT) * ch(b, IM_COL32_R_SHIFT) / 255,
                    ch(a, IM_COL32_G_SHIFT) * ch(b, IM_COL32_G_SHIFT) / 255,
                    ch(a, IM_COL32_B_SHIFT) * ch(b, IM_COL32_B_SHIFT) / 255,
                    ch(a, IM_COL32_A_SHIFT) * ch(b, IM_COL32_A_SHIFT) / 255);
}

// Scales red, green and blue and keeps alpha. Factors above 1 lighten until a channel hits 255:
// 0x4FD2E8 at 1.15 turns (79, 210, 232) into (90, 241, 255).
ImU32 ShadeColor(ImU32 c, float f) {
    auto ch = [&](int shift) {
        return std::clamp(static_cast<int>(static_cast<float>((c >> shift) & 0xFF) * f), 0, 255);
    };
    return IM_COL32(ch(IM_COL32_R_SHIFT), ch(IM_COL32_G_SHIFT), ch(IM_COL32_B_SHIFT),
                    (c >> IM_COL32_A_SHIFT) & 0xFF);
}

// Scales the alpha `c` already has rather than replacing it: an opaque colour at 0.5 gets 127, one
// at 127 gets 63.
ImU32 FadeColor(ImU32 c, float alpha) {
    const int a =
        std::clamp(static_cast<int>(static_cast<float>((c >> IM_COL32_A_SHIFT) & 0xFF) * alpha), 0, 255);
    // The old alpha bits must be cleared before the new ones are or-ed in, or the two would mix.
    return (c & ~IM_COL32_A_MASK) | (static_cast<ImU32>(a) << IM_COL32_A_SHIFT);
}

// The first matching word in the id wins, not the first table row, and container and glyph are
// found independently: "coin_button_lock" is a Button with a Coin, and "lock" is ignored. The ring
// rule has to wait until all words are read: "progress_ring" first finds Bar and then Ring, and
// dropping the container leaves a plain ring.
IconLook SpriteIcons::Classify(std::string_view id) {
    IconLook look;
    const std::vector<std::string> words = Words(id);
    for (const std::string& w : words) {
        if (look.container == IconKind::Unknown)
            for (const Word& c : CONTAINERS)
                if (w == c.word) look.container = c.kind;
        if (look.glyph == IconKind::Unknown)
            for (const Word& g : GLYPHS)
                if (w == g.word) look.glyph = g.kind;
    }
    // "fill" and "bar" name a bar; a bar with a ring word is a radial ring.
    if (look.container == IconKind::Bar && look.glyph == IconKind::Ring) look.container = IconKind::Unknown;
    return look;
}

// The first colour word in the id wins, so "red_blue_panel" is red. White, the fallback, has no
// effect when multiplied with the tint.
ImU32 SpriteIcons::WordColor(std::string_view id) {
    for (const std::string& w : Words(id))
        for (const NamedColor& c : COLORS)
            if (w == c.word) return Pack(c.rgb);
    return IM_COL32_WHITE;
}

// Classifies an id on its first use and answers from cache_ afterwards; entries are added here and
// not removed, so many generated ids make it grow. The result refers to the cached entry, not to a
// copy. The colour is not cached: Draw works it out on each call.
const IconLook& SpriteIcons::LookOf(std::string_view id) {
    auto it = cache_.find(std::string(id));
    if (it == cache_.end()) it = cache_.emplace(std::string(id), Classify(id)).first;
    return it->second;
}

// Decides whether DrawKind fills the whole rectangle or a centred square: in 200×50 a Panel covers
// all of it, while a Star gets the middle 50×50. Unknown stretches so that the fallback plate
// covers the sprite's full area.
bool SpriteIcons::Stretches(IconKind kind) {
    return kind == IconKind::Panel || kind == IconKind::Button || kind == IconKind::Bar ||
           kind == IconKind::Unknown || kind == IconKind::Shadow || kind == IconKind::Glow;
}

// Draws a model as seen from the front, in two passes. The first flattens the pieces and measures
// their common bounds; the second paints them from back to front. They can't be merged, because
// the scale depends on the bounds of all pieces.
void SpriteIcons::DrawModel(ImDrawList& l, const std::vector<platform::IconPiece>& pieces, ImVec2 min,
                            ImVec2 max, ImU32 tint) {
    const float a = AlphaOf(tint);
    // With no pieces the bounds below would keep their inverted start values and give a
    // meaningless scale.
    if (pieces.empty() || a <= 0.0f || max.x <= min.x || max.y <= min.y) return;
    // A piece turned a quarter about x or y shows its depth across the view; about z it turns in the view.
    struct Flat {
        // Points into the caller's `pieces`, which outlives this local list.
        const platform::IconPiece* piece;
        // Width and height are in model units before the turn in the view, the angle is in
        // radians, and depth is the z of the piece's centre.
        float w, h, angle, depth;
        bool endOn;  // a cone or cylinder pointing at the viewer: seen as a disc
    };
    std::vector<Flat> flats;
    // The bounds start inside out so the first piece sets all four.
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    for (const platform::IconPiece& piece : pieces) {
        Flat f{&piece, piece.size.x, piece.size.y, piece.rotation.z * TAU / 360.0f, piece.center.z, false};
        // True within 30° of a quarter turn either way: 100° and 270° count (270 mod 180 is 90),
        // 45° does not. Turns outside that range are ignored and the piece is drawn as if it faced
        // the front.
        const bool aboutX = std::abs(std::abs(std::fmod(piece.rotation.x, 180.0f)) - 90.0f) < 30.0f;
        const bool aboutY = std::abs(std::abs(std::fmod(piece.rotation.y, 180.0f)) - 90.0f) < 30.0f;
        if (aboutX) {
            f.h = piece.size.z;
            // Cones and cylinders stand along y, so this turn points their axis at the viewer.
            f.endOn =
                piece.shape == platform::MeshShape::Cone || piece.shape == platform::MeshShape::Cylinder;
        }
        if (aboutY) f.w = piece.size.z;
        const float ca = std::abs(std::cos(f.angle)), sa = std::abs(std::sin(f.angle));
        // Half extents of the upright box round the turned rectangle. A 2×1 piece turned 90° gives
        // hw 0.5 and hh 1; without this, turned pieces could stick out of the icon.
        const float hw = 0.5f * (f.w * ca + f.h * sa), hh = 0.5f * (f.w * sa + f.h * ca);
        left = std::min(left, piece.center.x - hw);
        right = std::max(right, piece.center.x + hw);
        bottom = std::min(bottom, piece.center.y - hh);
        top = std::max(top, piece.center.y + hh);
        flats.push_back(f);
    }
    // Smaller z is painted first, so larger z ends up on top. The stable sort keeps pieces of
    // equal depth in model order, which then decides what covers what.
    std::stable_sort(flats.begin(), flats.end(),
                     [](const Flat& x, const Flat& y) { return x.depth < y.depth; });
    const float boxW = max.x - min.x, boxH = max.y - min.y;
    // Leaves a margin of 7% of the shorter side at either end.
    const float side = std::min(boxW, boxH) * 0.86f;
    // One scale for both axes keeps the proportions. In a 100×60 rectangle side is 51.6, so a
    // model 2 wide and 1 high gets 25.8 pixels per unit. The 1e-4 prevents a division by zero when
    // all pieces have no extent.
    const float scale = side / std::max({right - left, top - bottom, 1e-4f});
    const ImVec2 c{(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f};
    // Centres on the measured bounds, so a model built away from its origin still lands in the
    // middle.
    const float midX = (left + right) * 0.5f, midY = (bottom + top) * 0.5f;
    // Model y points up and screen y down, hence the minus.
    auto at = [&](float x, float y) { return ImVec2{c.x + (x - midX) * scale, c.y - (y - midY) * scale}; };
    // The outline takes just the alpha from the tint; its dark brown stays the same whatever the
    // tint's colour.
    const ImU32 outline = FadeColor(IM_COL32(60, 40, 30, 255), a * 0.55f);
    const float thick = std::max(1.0f, side * 0.02f);
    for (const Flat& f : flats) {
        const platform::IconPiece& piece = *f.piece;
        // The piece's colour is packed as opaque, so the multiplication gives the fill exactly the
        // tint's alpha.
        const ImU32 fill = MultiplyColor(
            IM_COL32(static_cast<int>(piece.color.r * 255.0f), static_cast<int>(piece.color.g * 255.0f),
                     static_cast<int>(piece.color.b * 255.0f), 255),
            tint);
        const ImVec2 o = at(piece.center.x, piece.center.y);
        const float hw = f.w * 0.5f * scale, hh = f.h * 0.5f * scale;
        const float ca = std::cos(f.angle), sa = std::sin(f.angle);
        // A point of the piece's own frame (x right, y up) on the list (y down), turned with the piece.
        auto turned = [&](float x, float y) {
            // A positive angle turns counter-clockwise on screen: at 90° the point (0, hh), a
            // cone's tip, lands at o.x − hh, to the left.
            return ImVec2{o.x + x * ca - y * sa, o.y - (x * sa + y * ca)};
        };
        switch (piece.shape) {
            case platform::MeshShape::Sphere:
                // A sphere is drawn without its angle, and the small white ellipse up and to the
                // left suggests light from there.
                Ellipse(l, o, hw, hh, fill);
                Ellipse(l, {o.x - hw * 0.3f, o.y - hh * 0.35f}, hw * 0.28f, hh * 0.22f,
                        FadeColor(IM_COL32_WHITE, a * 0.35f), 16);
                break;
            case platform::MeshShape::Cone:
                if (f.endOn) {
                    Ellipse(l, o, hw, hh, fill);
                } else {
                    const ImVec2 tip = turned(0.0f, hh), b1 = turned(-hw, -hh), b2 = turned(hw, -hh);
                    // Tip, right, left runs clockwise on screen, as in Ellipse; a turn doesn't
                    // change that.
                    l.AddTriangleFilled(tip, b2, b1, fill);
                    l.AddTriangle(tip, b2, b1, outline, thick);
                }
                break;
            default: {
                // Boxes, cylinders and capsules: a rectangle, rounder the rounder the shape.
                const ImVec2 q[4] = {turned(-hw, -hh), turned(hw, -hh), turned(hw, hh), turned(-hw, hh)};
                if (f.endOn) {
                    Ellipse(l, o, hw, hh, fill);
                } else if (std::abs(sa) < 1e-3f) {
                    // Rounded rectangles can't be tilted in ImGui, so corners are rounded only
                    // when the piece isn't turned in the view (or is turned by 180°, which looks
                    // the same). For half extents of 20 and 10, a capsule gets radius 10 and so
                    // fully round ends, a box 1 and other shapes 3.
                    const float r = piece.shape == platform::MeshShape::Capsule ? std::min(hw, hh)
                                    : piece.shape == platform::MeshShape::Box   ? std::min(hw, hh) * 0.1f
                                                                                : std::min(hw, hh) * 0.3f;
                    l.AddRectFilled({o.x - hw, o.y - hh}, {o.x + hw, o.y + hh}, fill, r);
                    l.AddRect({o.x - hw, o.y - hh}, {o.x + hw, o.y + hh}, outline, r, 0, thick);
                } else {
                    // Turned pieces lose their rounding and get square corners.
                    l.AddQuadFilled(q[0], q[1], q[2], q[3], fill);
                    l.AddQuad(q[0], q[1], q[2], q[3], outline, thick);
                }
                break;
            }
        }
    }
}

// A model takes precedence over the words, and then only the tint colours it: colour words in the
// id have no effect. Without a container the glyph fills the rectangle on its own, and if that is
// Unknown too, DrawKind paints its fallback plate.
void SpriteIcons::Draw(ImDrawList& list, std::string_view id, ImVec2 min, ImVec2 max, ImU32 tint,
                       ImFont* font) {
    if (const std::vector<platform::IconPiece>* model = platform::IconModels::Find(id)) {
        DrawModel(list, *model, min, max, tint);
        return;
    }
    const IconLook& look = LookOf(id);
    // Word colours are opaque, so the alpha of the result is the tint's.
    const ImU32 color = MultiplyColor(WordColor(id), tint);
    if (look.container != IconKind::Unknown) {
        DrawKind(list, look.container, id, min, max, color, font);
        if (look.glyph != IconKind::Unknown) {
            // A glyph on a container sits in its middle, white on the container's colour.
            const float h = max.y - min.y;
            // A button's face stops above its lip, so its visual middle is higher: at a height of
            // 50 the lip is 4 and the glyph moves up by 2. DrawKind sizes the painted lip with a
            // factor of its own, so change the two together.
            const float lip = look.container == IconKind::Button ? h * 0.08f : 0.0f;
            const ImVec2 c{(min.x + max.x) * 0.5f, (min.y + max.y - lip) * 0.5f};
            // Half the side of the glyph's square, which is thus 60% of the container's shorter
            // side.
            const float s = std::min(max.x - min.x, h) * 0.3f;
            // The glyph gets white instead of the word colour, or it would vanish into a container
            // of that colour. Kinds with a colour of their own, such as Coin, keep it.
            DrawKind(list, look.glyph, id, {c.x - s, c.y - s}, {c.x + s, c.y + s},
                     FadeColor(IM_COL32_WHITE, AlphaOf(tint)), font);
        }
        return;
    }
    DrawKind(list, look.glyph, id, min, max, color, font);
}

// Paints one kind from back to front. Kinds with a colour of their own multiply it with the tint;
// others use the tint directly. `id` matters just to Arrow, for its direction, and to Toy, for its
// colour.
void SpriteIcons::DrawKind(ImDrawList& l, IconKind kind, std::string_view id, ImVec2 min, ImVec2 max,
                           ImU32 tint, ImFont* font) {
    const float a = AlphaOf(tint);
    if (a <= 0.0f || max.x <= min.x || max.y <= min.y) return;
    // These stay the size of the rectangle passed in, even when min and max shrink below. Glyph
    // cases therefore measure with `s`, while stretching kinds may use `w` and `h`.
    const float w = max.x - min.x, h = max.y - min.y;
    if (!Stretches(kind)) {
        // Glyphs keep their proportions: drawn in the largest centred square.
        const float s = std::min(w, h);
        const ImVec2 c{(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f};
        // min and max themselves are replaced, so glyph cases can place parts from the edges of
        // the square.
        min = {c.x - s * 0.5f, c.y - s * 0.5f};
        max = {c.x + s * 0.5f, c.y + s * 0.5f};
    }
    // The side of the square for glyphs, the shorter side for stretching kinds.
    const float s = std::min(max.x - min.x, max.y - min.y);
    const ImVec2 c{(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f};
    const ImU32 outline = FadeColor(IM_COL32(60, 40, 30, 255), a * 0.55f);
    const ImU32 white = FadeColor(IM_COL32_WHITE, a);
    switch (kind) {
        case IconKind::Unknown: {
            const float r = std::min(s * 0.2f, 24.0f);
            // The grey is multiplied with the tint, so a colour word in an unrecognised id still
            // shows.
            l.AddRectFilled(min, max, MultiplyColor(tint, IM_COL32(210, 210, 218, 255)), r);
            l.AddRect(min, max, FadeColor(IM_COL32(120, 120, 135, 255), a * 0.6f), r, 0,
                      std::max(1.0f, s * 0.04f));
            break;
        }
        case IconKind::Panel: {
            // The cap stops corners growing on large panels: 12 at a side of 100, and 26 from
            // about 217 up.
            const float r = std::min(s * 0.12f, 26.0f);
            // Between 2 and 8 pixels: a height of 100 gives 3, and 400 gives 8 instead of 12. The
            // shadow reaches this far below max.y, outside the given rectangle.
            const float drop = std::max(2.0f, std::min(h * 0.03f, 8.0f));
            l.AddRectFilled({min.x, min.y + drop}, {max.x, max.y + drop},
                            FadeColor(IM_COL32(40, 25, 10, 255), a * 0.22f), r);
            l.AddRectFilled(min, max, tint, r);
            // The gloss is at most 40 pixels deep, so on a tall panel it stays a band at the top.
            l.AddRectFilled({min.x + r * 0.4f, min.y + r * 0.3f},
                            {max.x - r * 0.4f, min.y + std::min(h * 0.35f, 40.0f)},
                            FadeColor(IM_COL32_WHITE, a * 0.14f), r * 0.8f);
            l.AddRect(min, max, FadeColor(ShadeColor(tint, 0.7f), a), r, 0,
                      std::max(1.5f, std::min(s * 0.018f, 4.0f)));
            break;
        }
        case IconKind::Button: {
            const float r = std::min(h * 0.3f, 30.0f);
            const float lip = std::max(2.0f, h * 0.09f);
            // The shadow spills below max.y by 0.6 of the lip.
            l.AddRectFilled({min.x, min.y + lip * 0.6f}, {max.x, max.y + lip * 0.6f},
                            FadeColor(IM_COL32(30, 20, 10, 255), a * 0.2f), r);
            // A darker slab of full height goes first; the face over it is shorter by `lip`, and
            // the strip left uncovered looks like the button's thickness.
            l.AddRectFilled(min, max, ShadeColor(tint, 0.72f), r);
            l.AddRectFilled(min, {max.x, max.y - lip}, tint, r);
            l.AddRectFilled({min.x + r * 0.5f, min.y + lip * 0.5f},
                            {max.x - r * 0.5f, min.y + (h - lip) * 0.45f},
                            FadeColor(IM_COL32_WHITE, a * 0.22f), r * 0.7f);
            break;
        }
        case IconKind::Bar: {
            // Half the shorter side gives fully round ends.
            const float r = std::min(h, w) * 0.5f;
            l.AddRectFilled(min, max, tint, r);
            // At 6 pixels or less the gloss would be a strip under 2 pixels high, so it is left
            // out.
            if (h > 6.0f)
                l.AddRectFilled({min.x + r * 0.5f, min.y + h * 0.12f}, {max.x - r * 0.5f, min.y + h * 0.42f},
                                FadeColor(IM_COL32_WHITE, a * 0.25f), r * 0.5f);
            break;
        }
        case IconKind::Ring:
            // The thickness is centred on the radius, so the ring spans 0.38 to 0.48 of `s` and
            // stays inside the square.
            l.AddCircle(c, s * 0.43f, tint, 48, s * 0.1f);
            break;
        case IconKind::Knob:
            l.AddCircleFilled(c, s * 0.5f, ShadeColor(tint, 0.8f), 40);
            // The face is smaller and slightly raised, so the dark rim is 0.08 s thick at the
            // bottom and 0.02 s at the top.
            l.AddCircleFilled({c.x, c.y - s * 0.03f}, s * 0.45f, tint, 40);
            l.AddCircleFilled({c.x - s * 0.14f, c.y - s * 0.17f}, s * 0.13f,
                              FadeColor(IM_COL32_WHITE, a * 0.4f), 20);
            break;
        case IconKind::Cash: {
            const ImU32 green = MultiplyColor(Pack(0x5DBB63), tint);
            const ImVec2 bmin{min.x, c.y - s * 0.32f}, bmax{max.x, c.y + s * 0.32f};
            // A second, darker note goes behind, shifted up and to the right so that its edge
            // shows.
            l.AddRectFilled({bmin.x + s * 0.06f, bmin.y - s * 0.08f},
                            {bmax.x + s * 0.02f, bmax.y - s * 0.08f}, ShadeColor(green, 0.75f), s * 0.06f);
            l.AddRectFilled(bmin, bmax, green, s * 0.06f);
            l.AddRect({bmin.x + s * 0.06f, bmin.y + s * 0.06f}, {bmax.x - s * 0.06f, bmax.y - s * 0.06f},
                      FadeColor(IM_COL32(220, 255, 210, 255), a * 0.8f), s * 0.04f, 0,
                      std::max(1.0f, s * 0.035f));
            l.AddCircleFilled(c, s * 0.17f, ShadeColor(green, 0.78f), 24);
            CenteredText(l, font, s * 0.32f, c, FadeColor(IM_COL32(235, 255, 225, 255), a), "$");
            break;
        }
        case IconKind::Coin: {
            const ImU32 gold = MultiplyColor(Pack(0xFFC83D), tint);
            // The darker disc sits 0.04 s lower to look like the coin's edge; with radius 0.46 s
            // it just touches the bottom of the square.
            l.AddCircleFilled({c.x, c.y + s * 0.04f}, s * 0.46f, ShadeColor(gold, 0.7f), 40);
            l.AddCircleFilled(c, s * 0.46f, gold, 40);
            l.AddCircle(c, s * 0.34f, ShadeColor(gold, 0.8f), 40, std::max(1.0f, s * 0.05f));
            CenteredText(l, font, s * 0.5f, c, FadeColor(IM_COL32(150, 95, 10, 255), a), "$");
            break;
        }
        case IconKind::Ticket: {
            const ImU32 purple = MultiplyColor(Pack(0x9C6CF0), tint);
            const ImVec2 tmin{min.x, c.y - s * 0.3f}, tmax{max.x, c.y + s * 0.3f};
            l.AddRectFilled({tmin.x, tmin.y + s * 0.05f}, {tmax.x, tmax.y + s * 0.05f},
                            ShadeColor(purple, 0.7f), s * 0.1f);
            l.AddRectFilled(tmin, tmax, purple, s * 0.1f);
            // The draw list can only add paint, so the notches in the ticket's sides are darker
            // dots, not holes.
            for (float y : {tmin.y + s * 0.15f, c.y, tmax.y - s * 0.15f}) {
                l.AddCircleFilled({tmin.x, y}, s * 0.05f, ShadeColor(purple, 0.6f), 12);
                l.AddCircleFilled({tmax.x, y}, s * 0.05f, ShadeColor(purple, 0.6f), 12);
            }
            const float t = std::max(1.5f, s * 0.07f);
            // Two chevrons pointing right: with s = 100 the first runs from 12 left of the centre
            // to the centre, the second from 6 to 18 right of it.
            for (float dx : {-0.12f, 0.06f}) {
                const ImVec2 p0{c.x + s * dx, c.y - s * 0.14f}, p1{c.x + s * (dx + 0.12f), c.y},
                    p2{c.x + s * dx, c.y + s * 0.14f};
                l.AddLine(p0, p1, white, t);
                l.AddLine(p1, p2, white, t);
            }
            break;
        }
        case IconKind::Gem: {
            const ImU32 cyan = MultiplyColor(Pack(0x4FD2E8), tint);
            const ImVec2 top{c.x, min.y + s * 0.1f}, l1{min.x + s * 0.1f, c.y - s * 0.1f},
                r1{max.x - s * 0.1f, c.y - s * 0.1f}, bottom{c.x, max.y - s * 0.08f};
            l.AddTriangleFilled(top, r1, l1, ShadeColor(cyan, 1.15f));
            l.AddTriangleFilled(l1, r1, bottom, cyan);
            // Darkens the right part of the lower half just painted, so it has to come after it.
            l.AddTriangleFilled(c, r1, bottom, ShadeColor(cyan, 0.8f));
            break;
        }
        case IconKind::Hand: {
            const ImU32 skin = MultiplyColor(Pack(0xFFD7B0), tint);
            const ImU32 edge = FadeColor(IM_COL32(150, 95, 60, 255), a);
            const float t = std::max(1.0f, s * 0.035f);
            // Index finger up, the palm below it.
            const ImVec2 fmin{c.x - s * 0.09f, min.y + s * 0.05f}, fmax{c.x + s * 0.09f, c.y + s * 0.1f};
            const ImVec2 pmin{c.x - s * 0.26f, c.y - s * 0.06f}, pmax{c.x + s * 0.24f, max.y - s * 0.04f};
            l.AddRectFilled(pmin, pmax, skin, s * 0.14f);
            l.AddRect(pmin, pmax, edge, s * 0.14f, 0, t);
            // The finger overlaps the palm by 0.16 s and goes on top, hiding the palm's outline
            // where they meet.
            l.AddRectFilled(fmin, fmax, skin, s * 0.09f);
            l.AddRect(fmin, fmax, edge, s * 0.09f, 0, t);
            break;
        }
        case IconKind::Arrow: {
            float angle = 0.0f;  // up
            // "up" needs no test, being the start value. If an id has several direction words, the
            // last of these tests to match in the last such word decides.
            for (const std::string& word : Words(id)) {
                if (word == "down") angle = TAU / 2;
                if (word == "left") angle = -TAU / 4;
                if (word == "right") angle = TAU / 4;
            }
            // "…_deg135": turned that many degrees clockwise from up (pointers that follow a target).
            if (const std::size_t at = id.find("deg"); at != std::string_view::npos && at + 3 < id.size() &&
                                                       std::isdigit(static_cast<unsigned char>(id[at + 3]))) {
                // Taking the remainder at each digit gives the same result as taking it once at
                // the end, but no run of digits can overflow: "deg450" goes 4, 45, 90.
                int degrees = 0;
                for (std::size_t i = at + 3; i < id.size() && std::isdigit(static_cast<unsigned char>(id[i]));
                     ++i)
                    degrees = (degrees * 10 + (id[i] - '0')) % 360;
                // A number of degrees overrides direction words: "arrow_left_deg90" points right.
                angle = static_cast<float>(degrees) * TAU / 360.0f;
            }
            // Takes offsets in units of `s`, y down, so a positive angle turns clockwise: at 90°
            // the tip (0, −0.45) moves to (0.45, 0).
            auto rot = [&](float x, float y) {
                const float ca = std::cos(angle), sa = std::sin(angle);
                return ImVec2{c.x + (x * ca - y * sa) * s, c.y + (x * sa + y * ca) * s};
            };
            l.AddTriangleFilled(rot(0.0f, -0.45f), rot(0.4f, 0.0f), rot(-0.4f, 0.0f), tint);
            // The shaft starts 0.01 inside the head so no seam shows between them.
            l.AddQuadFilled(rot(-0.17f, -0.01f), rot(0.17f, -0.01f), rot(0.17f, 0.42f), rot(-0.17f, 0.42f),
                            tint);
            break;
        }
        case IconKind::Lock: {
            const ImU32 body = MultiplyColor(Pack(0xFFC83D), tint);
            // The shackle is a whole circle; the body drawn next hides its lower half.
            l.AddCircle({c.x, c.y - s * 0.08f}, s * 0.2f, FadeColor(IM_COL32(140, 140, 150, 255), a), 24,
                        s * 0.08f);
            l.AddRectFilled({c.x - s * 0.32f, c.y - s * 0.06f}, {c.x + s * 0.32f, max.y - s * 0.06f}, body,
                            s * 0.08f);
            l.AddCircleFilled({c.x, c.y + s * 0.14f}, s * 0.07f, ShadeColor(body, 0.55f), 12);
            break;
        }
        case IconKind::Close: {
            const float t = s * 0.12f, d = s * 0.2f;
            l.AddLine({c.x - d, c.y - d}, {c.x + d, c.y + d}, tint, t);
            l.AddLine({c.x + d, c.y - d}, {c.x - d, c.y + d}, tint, t);
            break;
        }
        case IconKind::Check: {
            const float t = s * 0.13f;
            // One open path through three points gives a joined corner, which two separate lines
            // would not.
            l.PathLineTo({c.x - s * 0.3f, c.y});
            l.PathLineTo({c.x - s * 0.08f, c.y + s * 0.22f});
            l.PathLineTo({c.x + s * 0.32f, c.y - s * 0.22f});
            l.PathStroke(tint, 0, t);
            break;
        }
        case IconKind::Star: {
            const ImU32 gold = MultiplyColor(Pack(0xFFCF3F), tint);
            // A slightly larger, darker star goes underneath and lower, and shows as an edge.
            Star(l, {c.x, c.y + s * 0.04f}, s * 0.5f, ShadeColor(gold, 0.72f));
            Star(l, c, s * 0.48f, gold);
            break;
        }
        case IconKind::Heart: {
            const ImU32 red = MultiplyColor(Pack(0xF0584F), tint);
            // Two discs make the lobes, and the triangle, nearly as wide as both together, makes
            // the point.
            l.AddCircleFilled({c.x - s * 0.19f, c.y - s * 0.1f}, s * 0.22f, red, 24);
            l.AddCircleFilled({c.x + s * 0.19f, c.y - s * 0.1f}, s * 0.22f, red, 24);
            l.AddTriangleFilled({c.x - s * 0.4f, c.y - s * 0.02f}, {c.x + s * 0.4f, c.y - s * 0.02f},
                                {c.x, c.y + s * 0.4f}, red);
            break;
        }
        case IconKind::Plus: {
            // Here `t` is half the thickness, unlike in Close: each bar is 0.28 s thick and 0.6 s
            // long.
            const float t = s * 0.14f, d = s * 0.3f;
            l.AddRectFilled({c.x - d, c.y - t}, {c.x + d, c.y + t}, tint, t * 0.5f);
            l.AddRectFilled({c.x - t, c.y - d}, {c.x + t, c.y + d}, tint, t * 0.5f);
            break;
        }
        case IconKind::Video: {
            const ImU32 body = MultiplyColor(Pack(0xFF9A3C), tint);
            l.AddRectFilled({min.x + s * 0.05f, c.y - s * 0.3f}, {max.x - s * 0.05f, c.y + s * 0.3f}, body,
                            s * 0.1f);
            l.AddTriangleFilled({c.x - s * 0.1f, c.y - s * 0.16f}, {c.x + s * 0.17f, c.y},
                                {c.x - s * 0.1f, c.y + s * 0.16f}, white);
            break;
        }
        case IconKind::Gear: {
            for (int i = 0; i < 8; ++i) {
                const float ang = TAU * static_cast<float>(i) / 8;
                // `d` points outward along the tooth and `p` across it, so one set of corner
                // formulas serves all eight directions.
                const ImVec2 d{std::cos(ang), std::sin(ang)}, p{-d.y, d.x};
                const float r0 = s * 0.3f, r1 = s * 0.48f, hw = s * 0.07f;
                l.AddQuadFilled({c.x + d.x * r0 - p.x * hw, c.y + d.y * r0 - p.y * hw},
                                {c.x + d.x * r1 - p.x * hw, c.y + d.y * r1 - p.y * hw},
                                {c.x + d.x * r1 + p.x * hw, c.y + d.y * r1 + p.y * hw},
                                {c.x + d.x * r0 + p.x * hw, c.y + d.y * r0 + p.y * hw}, tint);
            }
            // The ring covers 0.18 to 0.32 of `s` and the teeth start at 0.3, so they join without
            // a gap. The middle stays unpainted and shows what is behind.
            l.AddCircle(c, s * 0.25f, tint, 32, s * 0.14f);
            break;
        }
        case IconKind::Sound: {
            l.AddRectFilled({c.x - s * 0.35f, c.y - s * 0.12f}, {c.x - s * 0.18f, c.y + s * 0.12f}, tint);
            // The speaker's cone is a trapezoid made of this triangle and the next, which share a
            // diagonal.
            l.AddTriangleFilled({c.x - s * 0.2f, c.y - s * 0.12f}, {c.x + s * 0.05f, c.y - s * 0.35f},
                                {c.x - s * 0.2f, c.y + s * 0.12f}, tint);
            l.AddTriangleFilled({c.x - s * 0.2f, c.y + s * 0.12f}, {c.x + s * 0.05f, c.y - s * 0.35f},
                                {c.x + s * 0.05f, c.y + s * 0.35f}, tint);
            l.PathArcTo({c.x + s * 0.05f, c.y}, s * 0.2f, -0.9f, 0.9f, 12);
            // Stroking empties the path; without it the second arc would be joined to the first by
            // a line.
            l.PathStroke(tint, 0, s * 0.06f);
            l.PathArcTo({c.x + s * 0.05f, c.y}, s * 0.36f, -0.9f, 0.9f, 16);
            l.PathStroke(tint, 0, s * 0.06f);
            break;
        }
        case IconKind::Clock: {
            l.AddCircleFilled(c, s * 0.46f, FadeColor(IM_COL32_WHITE, a), 40);
            l.AddCircle(c, s * 0.46f, tint, 40, s * 0.08f);
            l.AddLine(c, {c.x, c.y - s * 0.28f}, tint, s * 0.07f);
            l.AddLine(c, {c.x + s * 0.2f, c.y}, tint, s * 0.07f);
            break;
        }
        case IconKind::Person: {
            const ImU32 body = MultiplyColor(Pack(0x4A9BF0), tint);
            l.AddCircleFilled({c.x, c.y - s * 0.2f}, s * 0.2f, MultiplyColor(Pack(0xFFD7B0), tint), 28);
            // With y down, the angles from TAU/2 to TAU are the upper half of the circle. Its
            // centre is on the bottom edge, so the shoulders are cut off flat there.
            l.PathArcTo({c.x, max.y}, s * 0.38f, TAU / 2, TAU, 24);
            l.PathFillConvex(body);
            break;
        }
        case IconKind::Toy: {
            // A toy block seen from above at an angle, tinted after the id so items tell apart.
            unsigned hash = 2166136261u;
            // Mixes the id's bytes into a number, so an id gets the same colour on each draw and
            // each run. Unsigned overflow wraps by definition, and the cast keeps the result
            // independent of whether char is signed.
            for (char ch : id) hash = (hash ^ static_cast<unsigned char>(ch)) * 16777619u;
            constexpr unsigned PALETTE[] = {0xFF6B6B, 0x4ECDC4, 0xFFD93D, 0x6BCB77,
                                            0x4D96FF, 0xC77DFF, 0xFF9F43};
            // The 7 is the length of PALETTE; change both together, as a larger number would read
            // past its end.
            const ImU32 base = MultiplyColor(Pack(PALETTE[hash % 7]), tint);
            const ImVec2 top{c.x, min.y + s * 0.08f}, left{min.x + s * 0.08f, c.y - s * 0.18f},
                right{max.x - s * 0.08f, c.y - s * 0.18f}, mid{c.x, c.y + s * 0.02f},
                bl{min.x + s * 0.08f, c.y + s * 0.26f}, br{max.x - s * 0.08f, c.y + s * 0.26f},
                bottom{c.x, max.y - s * 0.06f};
            // Three faces meet at `mid`, and their shades, lightest on top and darkest on the
            // right, make the block look solid.
            l.AddQuadFilled(top, right, mid, left, ShadeColor(base, 1.15f));
            l.AddQuadFilled(left, mid, bottom, bl, base);
            l.AddQuadFilled(mid, right, br, bottom, ShadeColor(base, 0.75f));
            l.AddQuad(top, right, br, bottom, outline, std::max(1.0f, s * 0.03f));
            l.AddQuad(top, bottom, bl, left, outline, std::max(1.0f, s * 0.03f));
            break;
        }
        case IconKind::Shadow: {
            // Black whatever the tint's colour; just its alpha counts. The smaller ellipse
            // overlaps the first, so an opaque tint covers 30% at the rim and 44% in the middle (1
            // − 0.7 × 0.8).
            Ellipse(l, c, w * 0.5f, h * 0.5f, FadeColor(IM_COL32(0, 0, 0, 255), a * 0.3f));
            Ellipse(l, c, w * 0.36f, h * 0.36f, FadeColor(IM_COL32(0, 0, 0, 255), a * 0.2f));
            break;
        }
        case IconKind::Glow: {
            for (int i = 0; i < 5; ++i) {
                const float f = 1.0f - static_cast<float>(i) * 0.18f;
                // Five ellipses, scaled from 1 down to 0.28, each at 16% of the tint's alpha, add
                // up towards the middle: about 58% there for an opaque tint (1 − 0.84⁵), which
                // gives a soft edge without a gradient.
                Ellipse(l, c, w * 0.5f * f, h * 0.5f * f, FadeColor(tint, 0.16f), 36);
            }
            break;
        }
    }
}

}  // namespace platform::render
