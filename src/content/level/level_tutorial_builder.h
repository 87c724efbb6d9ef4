#pragma once

class Level;
class LevelTutorialBehaviour;

/// Puts the tutorial script on a built level and points it at the level's own objects: the shop (zone 0),
/// its starting pile, first rack and that rack's dispenser, the next rack, the cash desk with its cashier
/// and hire pad, the HR office, the trash bin, the two zone pads and a spawner of its own.
class LevelTutorialBuilder {
public:
    /// What the shop's pad costs while the tutorial runs, when the layout gives it no price.
    static constexpr int TUTORIAL_SHOP_PRICE = 60;
    /// What the first rack costs while the tutorial runs (a game past the tutorial has it from the start).
    static constexpr int TUTORIAL_FIRST_RACK_PRICE = 60;
    /// What the cash desk costs while the tutorial runs (likewise).
    static constexpr int TUTORIAL_CASH_DESK_PRICE = 60;

    /// Adds the script to `level` and hands it to the level. Until the saved tutorial is done, the shop,
    /// its first rack and its cash desk are sold rather than open from the start, as the tutorial teaches
    /// buying them with the starting money. Nothing when the level has no zone.
    static LevelTutorialBehaviour* Build(Level& level);
};
