#pragma once

#include <array>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/math.h"
#include "platform/screen.h"

namespace platform {
class Canvas;
class GameObject;
class RectTransform;
}  // namespace platform

class UIPage;
class UIGame;

/// Owns the pages of the main canvas: registers them by class, shows and hides them, reports their
/// opening and closing, tells tablets from phones and keeps chosen panels inside the safe area.
/// Lives on the main canvas object; its instance and the page registry are process-wide.
class UIController : public platform::Component {
public:
    /// Fits panels to the screen's safe area (clear of notches and rounded corners).
    struct NotchSaveArea {
        std::vector<platform::RectTransform*> safePanels;
        /// Follow the safe area horizontally.
        bool ConformX = true;
        /// Follow the safe area vertically.
        bool ConformY = true;
        platform::Rect lastSafeArea{};
        std::array<int, 2> lastScreenSize{0, 0};
        platform::ScreenOrientation lastOrientation = platform::ScreenOrientation::Portrait;

        /// Applies the safe area to the panels when it, the screen size or the orientation changed.
        void Refresh();
    };

    /// Every page of the canvas (set by the canvas template).
    std::vector<UIPage*> pages;
    NotchSaveArea notchSaveArea;

    /// Stores the instance and canvas, runs the tablet test, registers the pages by class.
    void Initialise();
    /// Initialises every page, hides it, fits the safe area and shows the HUD.
    void InitialisePages();
    /// Runs the tablet test and chooses whether the canvas fits the screen's width or its height.
    void FitCanvasToScreen();
    /// Fits the canvas again when the screen changed size.
    void Update() override;

    static UIController* Instance();
    static UIPage* GetPage(std::type_index pageClass);
    template <typename T>
    static T* GetPage() {
        return dynamic_cast<T*>(GetPage(std::type_index(typeid(T))));
    }
    /// The HUD page.
    static UIGame* GamePage();
    static bool IsTablet();
    static platform::Canvas* MainCanvas();
    /// The canvas whose scaling settings (reference resolution, width/height match) the UI uses;
    /// in this engine the scaler's settings live on the canvas itself.
    static platform::Canvas* CanvasScaler();

    /// Shows the page (nothing when it is already shown).
    static void ShowPage(std::type_index pageClass);
    template <typename T>
    static void ShowPage() {
        ShowPage(std::type_index(typeid(T)));
    }
    /// Hides the page; `onPageClosed` runs once it has closed, or at once when it is not shown.
    static void HidePage(std::type_index pageClass, platform::SimpleCallback onPageClosed = nullptr);
    template <typename T>
    static void HidePage(platform::SimpleCallback onPageClosed = nullptr) {
        HidePage(std::type_index(typeid(T)), std::move(onPageClosed));
    }
    /// Called by a page when its show animation has ended.
    static void OnPageOpened(UIPage* page);
    /// Called by a page when its hide animation has ended.
    static void OnPageClosed(UIPage* page);
    /// Unloads every displayed page.
    static void ResetPages();
    /// Turns the HUD's input receiver on or off.
    static void SetGameUIInputState(bool state);
    /// The screen's diagonal from its pixel size and dots per inch.
    static float GetDeviceDiagonalSizeInInches();
    /// Above 6.5 inches across and squarer than 1.7 : 1.
    static bool IsTabletScreen(float width, float height, float dpi);

    /// The screen point (pixels from the bottom-left, z 0) over `target`'s position plus `offset`, for UI
    /// that hangs over a world object; z is negative when the point is behind the camera.
    static platform::Vector3 FixUIElementToWorld(const platform::GameObject& target,
                                                 const platform::Vector3& offset);
    /// The screen point over a world position, as FixUIElementToWorld.
    static platform::Vector3 WorldToScreen(const platform::Vector3& world);
    /// Where UI hung over the world may stand, in screen pixels: the safe area less the band at its top
    /// that the HUD's bars take.
    static platform::Rect WorldUIArea();
    /// Height of that top band in canvas units.
    static constexpr float HUD_TOP_BAND = 230.0f;
    /// Puts `rect`'s pivot on the screen over `world`, moved by `canvasOffset` (canvas units), then slides it
    /// inside WorldUIArea when `keepInside`. Every piece of UI hung over the world goes through here, so
    /// it lands in the same place whatever the window's size. False (and nothing moved) without a camera
    /// or when the point is behind it.
    static bool PlaceOverWorld(platform::RectTransform& rect, const platform::Vector3& world,
                               const platform::Vector2& canvasOffset, bool keepInside = true);
    /// Slides `rect` (by whole moves of its anchored position) until its screen rectangle lies inside
    /// `area`, or is centred on it along an axis where it is larger.
    static void KeepInside(platform::RectTransform& rect, const platform::Rect& area);

    /// Raised with the page and its class when a page has opened / closed.
    static platform::Event<UIController, UIPage*, std::type_index> OnPageOpenedEvent;
    static platform::Event<UIController, UIPage*, std::type_index> OnPageClosedEvent;

    void OnDestroy() override;
    /// Forgets a page that is being destroyed.
    static void Unregister(UIPage* page);

private:
    int fittedWidth = 0, fittedHeight = 0;  // the screen size the canvas was last fitted to
};
