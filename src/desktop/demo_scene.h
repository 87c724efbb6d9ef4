#pragma once

namespace platform {
class Engine;
}

namespace platform::desktop {

/// How big a demo shop to build.
struct DemoOptions {
    /// Extra toys on a grid of display tables (the benchmark's load).
    int extraShapes = 0;
    /// Materials the extra toys share.
    int materials = 12;
    /// Walking characters (capsule customers with animators).
    int walkers = 6;
    /// The screen overlay (currency bar, button, stick).
    bool hud = true;
    /// Sounds and music (a pick-up chime now and then).
    bool sound = true;
};

/// A small toy shop built from the engine's parts alone, to look at the renderers without the game: a
/// checkered floor, walls, shelves of toys, a counter with a pile of cash, a pad with a world-space price
/// label and fill bar, confetti, customers walking about, a carrying player, an order bubble and a HUD.
class DemoScene {
public:
    /// Builds the shop in `engine` (the scene root).
    static void Build(Engine& engine, const DemoOptions& options = {});
};

}  // namespace platform::desktop
