/*
 * Assembles UI elements as new objects carrying a RectTransform and the components each kind
 * needs. The builders stack: images and labels start from CreateRect, buttons and sliders from
 * CreateImage, and each step overrides the defaults left by the one before. Callers get a
 * reference to the main part and adjust it further.
 */
#include "platform/ui/ui_factory.h"

#include "platform/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace platform {

GameObject& UIFactory::CreateCanvas(const std::string& name, int sortingOrder, RenderMode mode,
                                    Transform* parent) {
    GameObject& object = Engine::Current().CreateGameObject(name, parent);
    object.AddComponent<RectTransform>();
    Canvas& canvas = object.AddComponent<Canvas>();
    canvas.renderMode = mode;
    canvas.sortingOrder = sortingOrder;
    // UITree reads this component's enabled flag: switching it off stops pointer hits on
    // everything below that has no raycaster of its own.
    object.AddComponent<GraphicRaycaster>();
    return object;
}

RectTransform& UIFactory::CreateRect(const std::string& name, Transform& parent) {
    return Engine::Current().CreateGameObject(name, &parent).AddComponent<RectTransform>();
}

RectTransform& UIFactory::CreateStretched(const std::string& name, Transform& parent) {
    RectTransform& rect = CreateRect(name, parent);
    rect.Stretch();
    return rect;
}

Image& UIFactory::CreateImage(const std::string& name, Transform& parent, const std::string& sprite,
                              const Color& color) {
    RectTransform& rect = CreateRect(name, parent);
    Image& image = rect.gameObject().AddComponent<Image>();
    image.sprite = sprite;
    image.color = color;
    return image;
}

Text& UIFactory::CreateText(const std::string& name, Transform& parent, const std::string& text, int fontSize,
                            TextAnchor alignment) {
    RectTransform& rect = CreateRect(name, parent);
    rect.sizeDelta = {400.0f, 100.0f};
    Text& label = rect.gameObject().AddComponent<Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.alignment = alignment;
    // A child is drawn after its parent and hit tests run front to back, so a label left as a
    // target would be hit before the button under it.
    label.raycastTarget = false;
    return label;
}

Button& UIFactory::CreateButton(const std::string& name, Transform& parent, const std::string& sprite,
                                const std::string& label) {
    Image& image = CreateImage(name, parent, sprite);
    image.rectTransform()->sizeDelta = {300.0f, 120.0f};
    Button& button = image.gameObject().AddComponent<Button>();
    button.targetGraphic = &image;
    if (!label.empty()) {
        Text& text = CreateText("Text", image.transform(), label);
        // Replaces the 400 × 100 size from CreateText, so the label follows the button when that
        // is resized.
        text.GetComponent<RectTransform>()->Stretch();
    }
    return button;
}

Button& UIFactory::CreateIconButton(const std::string& name, Transform& parent, const std::string& sprite,
                                    const std::string& icon, const std::string& label, int fontSize) {
    // The empty label skips the centred child, leaving the one made below as the only "Text"
    // child.
    Button& button = CreateButton(name, parent, sprite, "");
    // The icon takes the left 30 % of the width, the label the rest; both leave a margin top and bottom.
    Image& image = CreateImage("Icon", button.transform(), icon);
    image.rectTransform()->SetAnchors({0.04f, 0.14f}, {0.32f, 0.86f});
    // With no size offset the anchors alone set the size. In the default 300 × 120 button the
    // icon's box is 0.28 × 300 = 84 wide and 0.72 × 120 = 86.4 tall.
    image.rectTransform()->sizeDelta = {0.0f, 0.0f};
    image.preserveAspect = true;
    image.raycastTarget = false;
    Text& text = CreateText("Text", button.transform(), label, fontSize);
    // Starts at 0.32, where the icon's box ends, and spans 0.65 of the width: 195 units in a
    // 300-wide button.
    text.rectTransform()->SetAnchors({0.32f, 0.08f}, {0.97f, 0.92f});
    text.rectTransform()->sizeDelta = {0.0f, 0.0f};
    text.raycastTarget = false;
    return button;
}

Slider& UIFactory::CreateSlider(const std::string& name, Transform& parent,
                                const std::string& backgroundSprite, const std::string& fillSprite) {
    Image& background = CreateImage(name, parent, backgroundSprite, Color(0.2f, 0.2f, 0.2f, 1.0f));
    background.rectTransform()->sizeDelta = {600.0f, 40.0f};
    // The slider measures pointer positions against the fill's parent, so this area must cover the
    // whole background.
    RectTransform& fillArea = CreateStretched("Fill Area", background.transform());
    Image& fill = CreateImage("Fill", fillArea.transform(), fillSprite);
    // Clears the default 100 × 100 size, which would be added to the anchored span. Without it the
    // fill would still be 100 wide at value 0; with it, a value of 0.25 gives 150 of 600.
    fill.rectTransform()->Stretch();
    Slider& slider = background.gameObject().AddComponent<Slider>();
    slider.targetGraphic = &background;
    slider.fillRect = fill.rectTransform();
    // The value is already 0, but the call still moves the anchors, collapsing the fill that
    // Stretch left at full width.
    slider.SetValueWithoutNotify(0.0f);
    return slider;
}

}  // namespace platform
