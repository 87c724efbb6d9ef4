#pragma once

#include "platform/screen.h"

struct ImFont;

namespace platform {
class AdNetwork;
}

namespace platform::render {

/// While the substitute ad network "plays" a full-screen ad, covers the screen with a card that shows it:
/// what kind of ad it is, its countdown, and a close button (closing before the countdown ends gives no
/// reward). Tapping the card counts as a click on the ad. Drawn with dear-imgui, so the press never
/// reaches the game below.
class AdCard {
public:
    /// Draws the card if an ad is playing on either network; returns whether one is.
    bool Draw(ImFont* titleFont, ImFont* textFont);
    /// Where the last card drawn had its close button, in dear-imgui's display units from the top-left.
    const Rect& closeButton() const { return closeButton_; }

private:
    bool DrawFor(AdNetwork& network, ImFont* titleFont, ImFont* textFont);

    Rect closeButton_;
};

}  // namespace platform::render
