#pragma once

namespace platform {
class Transform;
}

class UIController;

/// Builds the main canvas the game scene starts with: the UIController on an overlay canvas, and the
/// HUD page with its floating joystick, the layer for UI hung over the world, the safe-area layer, tutorial
/// instruction panel and office panel (OfficePanel, under the safe area; its upgrade boxes are made when the
/// HUD initialises) and the player's progress (PlayerProgressController: level badge and task bar, stars,
/// level-up card). Pages and panels added later hang under the HUD's "SafeArea" object or beside the HUD
/// page. The start-up sequence then calls Initialise and InitialisePages.
class GameCanvasBuilder {
public:
    /// Names of the objects the builder makes, for look-ups by path from the canvas.
    static constexpr const char* CANVAS = "Canvas";
    static constexpr const char* GAME_PAGE = "UIGame";
    static constexpr const char* JOYSTICK = "Joystick";
    static constexpr const char* SAFE_AREA = "SafeArea";
    /// The layer of UI hung over world objects (a VIP's bill, a machine's refill offer, the pointers at
    /// the screen's edge): above the stick, below the HUD's bars and every panel.
    static constexpr const char* WORLD_LAYER = "WorldUI";

    /// Builds the tree under `parent` (or at the scene root) and returns its controller.
    static UIController& Build(platform::Transform* parent = nullptr);
};
