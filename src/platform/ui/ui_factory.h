#pragma once

#include <string>

#include "platform/math.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace platform {

class Button;
class GameObject;
class Image;
class Slider;
class Text;
class Transform;

/// Builds UI elements in code, each a new object under `parent` with a RectTransform and the parts it
/// needs, so templates and panels read as a tree:
///
///     GameObject& canvas = UIFactory::CreateCanvas("Canvas");
///     Image& panel = UIFactory::CreateImage("Panel", canvas.transform(), "panel_bg");
///     panel.rectTransform()->SetAnchors({0.5f, 1.0f});            // hang it from the top centre
///     panel.rectTransform()->pivot = {0.5f, 1.0f};
///     panel.rectTransform()->sizeDelta = {800.0f, 300.0f};
///     Text& title = UIFactory::CreateText("Title", panel.transform(), "Open Shop!", 56);
///     Button& claim = UIFactory::CreateButton("Claim", panel.transform(), "button_green", "Claim");
///     claim.GetComponent<RectTransform>()->anchoredPosition = {0.0f, -80.0f};
///     claim.onClick.Add([] { ... });
class UIFactory {
public:
    /// A root canvas (RectTransform, Canvas, GraphicRaycaster) at the scene root or under `parent`.
    static GameObject& CreateCanvas(const std::string& name, int sortingOrder = 0,
                                    RenderMode mode = RenderMode::ScreenSpaceOverlay,
                                    Transform* parent = nullptr);
    /// An empty element, centred, 100 × 100.
    static RectTransform& CreateRect(const std::string& name, Transform& parent);
    /// An element that fills its parent.
    static RectTransform& CreateStretched(const std::string& name, Transform& parent);
    static Image& CreateImage(const std::string& name, Transform& parent, const std::string& sprite = "",
                              const Color& color = Color::white());
    /// A label filling a 400 × 100 element (no pointer hits: it lets presses through to what it labels).
    static Text& CreateText(const std::string& name, Transform& parent, const std::string& text,
                            int fontSize = 36, TextAnchor alignment = TextAnchor::MiddleCenter);
    /// An image button, 300 × 120, with a centred label child named "Text" (empty label: no child).
    static Button& CreateButton(const std::string& name, Transform& parent, const std::string& sprite,
                                const std::string& label);
    /// A button with an icon and a label side by side: the icon child "Icon" on the left (a square as
    /// tall as most of the button, keeping its shape), the label child "Text" across the rest, so the two
    /// never overlap whatever size the button is given.
    static Button& CreateIconButton(const std::string& name, Transform& parent, const std::string& sprite,
                                    const std::string& icon, const std::string& label, int fontSize = 44);
    /// A left-to-right bar, 600 × 40: a background image and a fill image the slider stretches.
    static Slider& CreateSlider(const std::string& name, Transform& parent,
                                const std::string& backgroundSprite = "", const std::string& fillSprite = "");
};

}  // namespace platform
