/*
 * Paints a full-screen card for the ad that a network reports as playing, and hands presses on it
 * back to that network. The primary network is asked first and the secondary only if the first has
 * nothing playing, so one call draws at most one card. The whole card is laid out from a single
 * copy of the ad's state taken at the start; a click or close therefore shows its effect in a
 * later call. Drawing has to happen between dear-imgui's NewFrame and Render.
 */
#include "render/ad_card.h"

#include <imgui.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/services/outside_services.h"
#include "render/sprite_icons.h"

namespace platform::render {

namespace {

// There is no default case, so a compiler with switch warnings on can point out a format added
// later; until it gets its own case, such a value takes the generic title after the switch.
const char* FormatTitle(AdFormat format) {
    switch (format) {
        case AdFormat::RewardedVideo:
            return "Rewarded video";
        case AdFormat::RewardedInterstitial:
            return "Rewarded ad";
        case AdFormat::Interstitial:
            return "Advertisement";
        // Shown at every launch, the very first included: nothing here may assume a returning player.
        case AdFormat::AppOpen:
            return "Welcome!";
        case AdFormat::Banner:
            return "Banner";
    }
    return "Advertisement";
}

// Only x is centred; y is the top of the text. The huge maximum width and zero wrap width measure
// the text as a single line: 200 units wide around cx = 270, it starts at 170.
void Centered(ImDrawList& l, ImFont* font, float size, float cx, float y, ImU32 color, const char* text) {
    const ImVec2 ts = font->CalcTextSizeA(size, 1e9f, 0.0f, text);
    l.AddText(font, size, {cx - ts.x * 0.5f, y}, color, text);
}

}  // namespace

bool AdCard::Draw(ImFont* titleFont, ImFont* textFont) {
    OutsideServices* services = OutsideServices::Current();
    if (!services) return false;
    if (DrawFor(services->Primary(), titleFont, textFont)) return true;
    return DrawFor(services->Secondary(), titleFont, textFont);
}

bool AdCard::DrawFor(AdNetwork& network, ImFont* titleFont, ImFont* textFont) {
    const std::optional<PlayingAd> ad = network.Playing();
    // Leaves before the first dear-imgui call, so nothing has been pushed or begun that would need
    // undoing.
    if (!ad) return false;
    if (!titleFont) titleFont = ImGui::GetFont();
    if (!textFont) textFont = ImGui::GetFont();
    const ImGuiIO& io = ImGui::GetIO();
    const ImVec2 size = io.DisplaySize;
    // Position and size apply to the next Begin, so they must precede it. Setting them on every
    // call makes the card follow a resized display.
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize(size);
    // The two style variables and the one colour pushed here are matched by the pops after End; a
    // push added here needs its pop there.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(20, 16, 30, 235));
    ImGui::Begin("##adcard", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoFocusOnAppearing);
    ImDrawList& l = *ImGui::GetWindowDrawList();
    const float w = size.x, h = size.y, cx = w * 0.5f;
    // Lengths inside the card are in units of a 540 × 960 layout, and the smaller ratio keeps them
    // fitting both ways: 1080 × 1920 gives 2, while 1920 × 1080 gives 1.125 (the height decides).
    // At 540 × 960 the card is 633.6 tall, so the progress bar ends 478 below its top and the
    // close button starts at 523.6.
    const float unit = std::min(w / 540.0f, h / 960.0f);
    const ImVec2 cardMin{w * 0.08f, h * 0.14f}, cardMax{w * 0.92f, h * 0.80f};
    // The draw list paints in call order, so the shadow has to be added before the card that
    // covers most of it.
    l.AddRectFilled({cardMin.x, cardMin.y + 8 * unit}, {cardMax.x, cardMax.y + 8 * unit},
                    IM_COL32(0, 0, 0, 90), 28 * unit);
    l.AddRectFilledMultiColor(cardMin, cardMax, IM_COL32(255, 214, 102, 255), IM_COL32(255, 170, 90, 255),
                              IM_COL32(255, 120, 140, 255), IM_COL32(180, 120, 255, 255));
    l.AddRect(cardMin, cardMax, IM_COL32(255, 255, 255, 200), 4 * unit, 0, 4 * unit);
    Centered(l, titleFont, 40 * unit, cx, cardMin.y + 30 * unit, IM_COL32_WHITE, FormatTitle(ad->format));

    // The "ad" itself: a toy the network is advertising.
    SpriteIcons::DrawKind(l, IconKind::Toy, ad->adUnit + ad->placement,
                          {cx - 90 * unit, cardMin.y + 110 * unit}, {cx + 90 * unit, cardMin.y + 290 * unit},
                          IM_COL32_WHITE, titleFont);
    Centered(l, titleFont, 34 * unit, cx, cardMin.y + 310 * unit, IM_COL32(70, 30, 80, 255),
             "Mega Blocks Deluxe!");
    Centered(l, textFont, 26 * unit, cx, cardMin.y + 355 * unit, IM_COL32(70, 30, 80, 255),
             "Build anything. Tap to see more.");

    char line[96];
    const bool rewarded = IsRewardedFormat(ad->format);
    if (!ad->displayed) {
        std::snprintf(line, sizeof line, "Loading the ad...");
    } else if (ad->remaining > 0.0) {
        // Rounding up keeps the countdown from showing 0 while time is left: 4.2 shows 5 and 0.3
        // shows 1.
        std::snprintf(line, sizeof line, rewarded ? "Reward in %d s" : "Ad ends in %d s",
                      static_cast<int>(std::ceil(ad->remaining)));
    } else {
        std::snprintf(line, sizeof line,
                      rewarded ? (ad->rewardEarned ? "Reward earned!" : "Reward on its way") : "Ad finished");
    }
    Centered(l, titleFont, 30 * unit, cx, cardMin.y + 410 * unit, IM_COL32_WHITE, line);
    // The bar stays empty until the ad is displayed, and a zero duration never reaches the
    // division. With 7.5 of 30 seconds remaining the result is 0.75.
    const float progress =
        ad->duration > 0.0 && ad->displayed ? static_cast<float>(1.0 - ad->remaining / ad->duration) : 0.0f;
    const ImVec2 barMin{cardMin.x + 40 * unit, cardMin.y + 460 * unit},
        barMax{cardMax.x - 40 * unit, cardMin.y + 478 * unit};
    l.AddRectFilled(barMin, barMax, IM_COL32(255, 255, 255, 90), 9 * unit);
    // A remaining time below zero would push progress past 1, so the fill is capped at the bar's
    // width.
    if (progress > 0.0f)
        l.AddRectFilled(barMin, {barMin.x + (barMax.x - barMin.x) * std::min(progress, 1.0f), barMax.y},
                        IM_COL32_WHITE, 9 * unit);

    // Tapping the picture is a click on the ad.
    ImGui::SetCursorScreenPos({cardMin.x, cardMin.y + 100 * unit});
    // The click area spans the card's width from 100 to 400 units below its top, which ends above
    // the close button, so one press cannot count as both.
    if (ImGui::InvisibleButton("##adclick", {cardMax.x - cardMin.x, 300 * unit})) network.ClickPlayingAd();

    // This changes only the label and the grey tint; the button can still be pressed. A rewarded
    // ad with 12 seconds left and no reward yet reads "Close (no reward)".
    const bool early = ad->displayed && ad->remaining > 0.0 && rewarded && !ad->rewardEarned;
    const char* label = early ? "Close (no reward)" : "Close";
    const ImVec2 btnMin{cx - 150 * unit, cardMax.y - 110 * unit},
        btnMax{cx + 150 * unit, cardMax.y - 40 * unit};
    // Stored as left, top, width and height: 120, 658, 300, 70 on a 540 × 960 display. It keeps
    // its old value when no card is drawn, so it means something only while Draw returns true.
    closeButton_ = {btnMin.x, btnMin.y, btnMax.x - btnMin.x, btnMax.y - btnMin.y};
    ImGui::SetCursorScreenPos(btnMin);
    const bool pressed = ImGui::InvisibleButton("##adclose", {btnMax.x - btnMin.x, btnMax.y - btnMin.y});
    // Refers to the item submitted last, so it must directly follow the close button. The button
    // is submitted before it is painted because its colour depends on this.
    const bool hovered = ImGui::IsItemHovered();
    SpriteIcons::DrawKind(l, IconKind::Button, "", btnMin, btnMax,
                          early ? IM_COL32(150, 150, 160, 255)
                                : (hovered ? IM_COL32(120, 220, 110, 255) : IM_COL32(92, 200, 90, 255)),
                          titleFont);
    Centered(l, titleFont, 28 * unit, cx, btnMin.y + 18 * unit, IM_COL32_WHITE, label);
    if (pressed) network.ClosePlayingAd();
    ImGui::End();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(2);
    return true;
}

}  // namespace platform::render
