#pragma once

#include <string>

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform

/// The HUD's images for the buttons of the office upgrade panel.
struct UpgradeBoxSprites {
    std::string videoBtnSprite = "btn_video";
    std::string moneyBtnSprite = "btn_money";
    std::string MaxUpgrade = "btn_max";
    std::string MaxUpgradeSkipit = "btn_max_skipit";
};

/// The scene parts of one box of the office upgrade panel, shared by both kinds of panel button.
struct UpgradeBox {
    /// What the box buys.
    enum class Staff_Properties { Hire = 0, Upgrade = 1 };

    Staff_Properties type = Staff_Properties::Upgrade;
    /// Level bar.
    platform::Image* upgradefill = nullptr;
    platform::Image* upgradeIcon = nullptr;
    /// Price label.
    platform::Text* price = nullptr;
    /// Pay with one skip-it.
    platform::Button* skipIts = nullptr;
    /// Pay by watching a rewarded video.
    platform::Button* _videoBtn = nullptr;
    /// Pay with money.
    platform::Button* _moneyBuyBtn = nullptr;
    /// The "max" badge shown at the last level.
    platform::Image* Max = nullptr;

    /// Shows or hides the object of a part; missing parts are skipped.
    static void SetShown(platform::Button* button, bool shown);
    static void SetShown(platform::Image* image, bool shown);
    static void SetShown(platform::Text* text, bool shown);
    /// The image a button is drawn with (its own Image), or none.
    static platform::Image* ButtonImage(platform::Button* button);
    /// Sets a button's image sprite, when it has one.
    static void SetButtonSprite(platform::Button* button, const std::string& sprite);
    /// Drops every click listener of the three buttons.
    void ClearListeners();
    /// The level bar at `level` of five (full from level 5 on, whatever the number of stages).
    void SetFill(int level);

    /// The HUD's button images (the HUD may replace them at start-up).
    static UpgradeBoxSprites& HudSprites();
};
