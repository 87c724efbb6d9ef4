#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace platform {

/// How a canvas reaches the screen.
enum class RenderMode {
    /// Drawn over the 3-D view, covering the whole screen, scaled from the reference resolution.
    ScreenSpaceOverlay,
    /// A flat panel in the world (a pad's label, an order bubble): laid out in its own plane units,
    /// placed by the root object's Transform, drawn with the 3-D scene. It takes no pointer input.
    WorldSpace,
};

/// A tree of UI elements that is drawn together. Put it on an object with a RectTransform.
///
/// A root canvas (no canvas above it) decides the render mode, the sort order among root canvases
/// (higher draws on top and receives pointers first) and, for overlays, the scale: the canvas is
/// laid out as if the screen were `referenceResolution` canvas units, matched on width (0), height (1)
/// or a logarithmic mix of both (`matchWidthOrHeight`), like a phone UI scaler.
///
/// A nested canvas (a page's own canvas) is laid out like any element; disabling it hides its subtree
/// from drawing and from pointers while the objects stay active.
class Canvas final : public platform::Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    /// Order among root canvases; ties go by creation order.
    int sortingOrder = 0;
    Vector2 referenceResolution{1080.0f, 1920.0f};
    /// 0 follows the screen width, 1 the height.
    float matchWidthOrHeight = 0.0f;

    /// Screen pixels per canvas unit (of the root canvas); 1 for world-space canvases.
    float scaleFactor() const;
    /// The scale factor that a given screen size gives with these settings.
    float ScaleFactorFor(float screenWidth, float screenHeight) const;
    bool isRootCanvas() const;
    /// The root canvas of this canvas's tree (itself when it is a root).
    Canvas* rootCanvas();
    const Canvas* rootCanvas() const;

    /// Every enabled root canvas in draw order: by sorting order, then creation order.
    static std::vector<Canvas*> RootCanvasesInDrawOrder();

    void OnEnable() override;
    void OnDisable() override;
};

/// Lets the pointer reach the graphics of the canvas it sits on. Disabled, nothing drawn by that
/// canvas (nested canvases below without a raycaster of their own included) receives pointers; the
/// page framework turns pages' input on and off this way.
class GraphicRaycaster : public platform::Component {};

}  // namespace platform
