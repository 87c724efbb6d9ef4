/*
 * Keeps a process-wide registry of pages by class and routes showing, hiding and their reports
 * through static calls. Initialise must run before InitialisePages, which shows the HUD through
 * the registry that Initialise fills. Showing or hiding starts the page's animation; the page then
 * reports back through OnPageOpened or OnPageClosed, where the events are raised and waiting close
 * callbacks run. The rest fits the canvas and panels to the screen and places UI over world
 * points.
 */
#include "ui/ui_controller.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "platform/camera/camera.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/statics.h"
#include "platform/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "ui/ui_game.h"
#include "ui/ui_page.h"

using namespace platform;

Event<UIController, UIPage*, std::type_index> UIController::OnPageOpenedEvent;
Event<UIController, UIPage*, std::type_index> UIController::OnPageClosedEvent;

namespace {
UIController* uiController = nullptr;
std::map<std::type_index, UIPage*> pagesLink;
bool isTablet = false;
Canvas* mainCanvas = nullptr;
UIGame* gamePage = nullptr;
// One callback per page being hidden, so overlapping hides of two pages each get their own.
std::map<UIPage*, SimpleCallback> pageClosedCallbacks;

// Drops the shared pointers together, so none outlives the controller they came from. Close
// callbacks still waiting are discarded without being run. Event subscribers stay; only the static
// reset below clears those too.
void ForgetInstance() {
    uiController = nullptr;
    pagesLink.clear();
    isTablet = false;
    mainCanvas = nullptr;
    gamePage = nullptr;
    pageClosedCallbacks.clear();
}

constexpr float TABLET_MIN_DIAGONAL_INCHES = 6.5f;
constexpr float TABLET_MAX_ASPECT = 1.7f;
}  // namespace

TOYSHOP_STATIC_RESET({
    ForgetInstance();
    UIController::OnPageOpenedEvent.Clear();
    UIController::OnPageClosedEvent.Clear();
});

// ---------------------------------------------------------------------------------------------
// Start-up

bool UIController::IsTabletScreen(float width, float height, float dpi) {
    // Written as negated comparisons so that NaN is rejected along with zero and negative values.
    // A screen of unknown density therefore counts as a phone.
    if (!(dpi > 0.0f) || !(width > 0.0f) || !(height > 0.0f)) return false;
    const float diagonal = std::sqrt((width / dpi) * (width / dpi) + (height / dpi) * (height / dpi));
    const float aspect = std::max(width, height) / std::min(width, height);
    // Both tests must pass. 1536 x 2048 at 264 dpi gives about 9.7 inches and 1.33, a tablet; 1080
    // x 2400 at 400 dpi gives about 6.6 inches but 2.22, so it stays a phone.
    return diagonal > TABLET_MIN_DIAGONAL_INCHES && aspect < TABLET_MAX_ASPECT;
}

float UIController::GetDeviceDiagonalSizeInInches() {
    const float dpi = Screen::dpi();
    if (!(dpi > 0.0f)) return 0.0f;
    const float w = static_cast<float>(Screen::width()) / dpi;
    const float h = static_cast<float>(Screen::height()) / dpi;
    return std::sqrt(w * w + h * h);
}

void UIController::Initialise() {
    uiController = this;
    mainCanvas = GetComponent<Canvas>();
    if (!mainCanvas) Log::Error("[UIController]: " + name() + " has no canvas; the UI will not scale");
    FitCanvasToScreen();

    for (UIPage* page : pages) {
        if (!page) continue;
        page->CacheComponents();
        // typeid of the dereferenced page gives its most derived class, so looking up a base class
        // does not find it. A second page of the same class replaces the first in the registry.
        pagesLink[std::type_index(typeid(*page))] = page;
    }
    gamePage = dynamic_cast<UIGame*>(GetPage(std::type_index(typeid(UIGame))));
}

void UIController::FitCanvasToScreen() {
    const float width = static_cast<float>(Screen::width()), height = static_cast<float>(Screen::height());
    // Recorded before the canvas check, so that Update does not refit on every frame when there is
    // no canvas.
    fittedWidth = Screen::width();
    fittedHeight = Screen::height();
    isTablet = IsTabletScreen(width, height, Screen::dpi());
    if (!mainCanvas) return;
    // Tablets fit the reference height, phones the reference width. A screen wider than the reference
    // (a landscape desktop window) fits the height too: fitted by width, the HUD would outgrow it.
    const platform::Vector2 reference = mainCanvas->referenceResolution;
    // Compares aspect ratios: with a 1080 x 1920 reference (0.56), a 1920 x 1080 window (1.78) is
    // wider and fits the height. The checks on zero heights keep the divisions valid.
    const bool widerThanReference =
        reference.y > 0.0f && height > 0.0f && width / height > reference.x / reference.y;
    mainCanvas->matchWidthOrHeight = isTablet || widerThanReference ? 1.0f : 0.0f;
}

void UIController::Update() {
    // A window can be resized at any time; the fit follows it.
    if (Screen::width() != fittedWidth || Screen::height() != fittedHeight) FitCanvasToScreen();
}

void UIController::InitialisePages() {
    for (UIPage* page : pages) {
        if (!page) continue;
        page->Initialise();
        page->DisableCanvas();
    }
    notchSaveArea.Refresh();
    // Comes after the loop because the loop disables the canvas of each page, the HUD's included.
    ShowPage(std::type_index(typeid(UIGame)));
}

void UIController::NotchSaveArea::Refresh() {
    Rect safe = Screen::safeArea();
    const int width = Screen::width();
    const int height = Screen::height();
    const ScreenOrientation orientation = Screen::orientation();
    if (safe == lastSafeArea && width == lastScreenSize[0] && height == lastScreenSize[1] &&
        orientation == lastOrientation)
        return;
    // The area is stored as the screen reported it, before the axis overrides below. Storing the
    // altered one would make the comparison above fail on later calls although nothing had
    // changed.
    lastSafeArea = safe;
    lastScreenSize = {width, height};
    lastOrientation = orientation;

    if (!ConformX) {
        safe.x = 0.0f;
        safe.width = static_cast<float>(width);
    }
    if (!ConformY) {
        safe.y = 0.0f;
        safe.height = static_cast<float>(height);
    }
    if (width <= 0 || height <= 0) return;
    // Anchors are fractions of the screen: on a screen 2400 pixels high, a safe area starting at
    // 60 and 2240 high ends at 2300, so the panels' top anchor becomes 0.958.
    const Vector2 upperRight{(safe.x + safe.width) / static_cast<float>(width),
                             (safe.y + safe.height) / static_cast<float>(height)};
    if (upperRight.x < 0.0f || upperRight.y < 0.0f) return;
    for (RectTransform* panel : safePanels)
        if (panel) panel->anchorMax = upperRight;
}

// ---------------------------------------------------------------------------------------------
// UI hung over the world

Vector3 UIController::WorldToScreen(const Vector3& world) {
    const Camera* camera = Camera::main();
    if (!camera) return {0.0f, 0.0f, -1.0f};
    const Vector3 screen = camera->WorldToScreenPoint(world);
    // Depth is reduced to a flag, 0 in front and -1 otherwise, the same -1 that a missing camera
    // gives. A depth of exactly zero counts as behind.
    return {screen.x, screen.y, screen.z > 0.0f ? 0.0f : -1.0f};
}

Vector3 UIController::FixUIElementToWorld(const GameObject& target, const Vector3& offset) {
    return WorldToScreen(target.transform().position() + offset);
}

Rect UIController::WorldUIArea() {
    Rect area = Screen::safeArea();
    // The band is in canvas units while the area is in pixels, so it is scaled: at a factor of 0.5
    // the 230 units take 115 pixels. Without a usable canvas scale, one unit counts as one pixel.
    const float scale = mainCanvas && mainCanvas->scaleFactor() > 0.0f ? mainCanvas->scaleFactor() : 1.0f;
    // Screen y grows upwards, so lowering the height alone cuts the band off the top.
    area.height = std::max(0.0f, area.height - HUD_TOP_BAND * scale);
    return area;
}

void UIController::KeepInside(RectTransform& rect, const Rect& area) {
    const Rect r = rect.GetScreenRect();
    // Returns the move along one axis. In an area of 0 to 1000, a span of 950 to 1050 moves by
    // -50, while 100 to 1300 is too large and moves by -200 to share the area's centre.
    auto shift = [](float low, float high, float areaLow, float areaHigh) {
        if (high - low > areaHigh - areaLow) return (areaLow + areaHigh) * 0.5f - (low + high) * 0.5f;
        if (low < areaLow) return areaLow - low;
        if (high > areaHigh) return areaHigh - high;
        return 0.0f;
    };
    const Vector2 delta{shift(r.x, r.xMax(), area.x, area.xMax()), shift(r.y, r.yMax(), area.y, area.yMax())};
    if (delta.x == 0.0f && delta.y == 0.0f) return;
    rect.anchoredPosition = rect.AnchoredPositionAt(rect.GetScreenPosition() + delta);
}

bool UIController::PlaceOverWorld(RectTransform& rect, const Vector3& world, const Vector2& canvasOffset,
                                  bool keepInside) {
    const Vector3 screen = WorldToScreen(world);
    if (screen.z < 0.0f) return false;
    // The offset is added after the conversion because it is in canvas units, not pixels.
    // KeepInside has to follow, since it measures the rectangle where it now stands.
    rect.anchoredPosition = rect.AnchoredPositionAt({screen.x, screen.y}) + canvasOffset;
    if (keepInside) KeepInside(rect, WorldUIArea());
    return true;
}

// ---------------------------------------------------------------------------------------------
// Look-ups

UIController* UIController::Instance() {
    return uiController;
}

UIPage* UIController::GetPage(std::type_index pageClass) {
    const auto it = pagesLink.find(pageClass);
    return it == pagesLink.end() ? nullptr : it->second;
}

UIGame* UIController::GamePage() {
    return gamePage;
}
bool UIController::IsTablet() {
    return isTablet;
}
Canvas* UIController::MainCanvas() {
    return mainCanvas;
}
Canvas* UIController::CanvasScaler() {
    return mainCanvas;
}

// ---------------------------------------------------------------------------------------------
// Showing and hiding

void UIController::ShowPage(std::type_index pageClass) {
    UIPage* page = GetPage(pageClass);
    if (!page) {
        Log::Warning(std::string("[UIController]: no page of class ") + pageClass.name() + " to show");
        return;
    }
    if (page->IsPageDisplayed()) return;
    // A page without an animation, such as UIGame, reports itself opened inside this call, so its
    // opened event is raised before EnableCanvas has run.
    page->PlayShowAnimation();
    page->EnableCanvas();
}

void UIController::HidePage(std::type_index pageClass, SimpleCallback onPageClosed) {
    UIPage* page = GetPage(pageClass);
    if (!page) Log::Warning(std::string("[UIController]: no page of class ") + pageClass.name() + " to hide");
    if (!page || !page->IsPageDisplayed()) {
        // The callback also runs when the page is missing or already hidden, so a caller that
        // continues from it is not left waiting.
        if (onPageClosed) onPageClosed();
        return;
    }
    if (onPageClosed) {
        // Hidden again before it closed: both callers hear of the close, first caller first.
        SimpleCallback& pending = pageClosedCallbacks[page];
        if (pending)
            pending = [first = std::move(pending), second = std::move(onPageClosed)] {
                first();
                second();
            };
        else
            pending = std::move(onPageClosed);
    }
    // Stops the page from taking presses while its hide animation plays.
    if (platform::GraphicRaycaster* raycaster = page->GraphicRaycaster()) raycaster->SetEnabled(false);
    // The callback must be stored by now: a page that closes at once calls OnPageClosed from
    // inside this call.
    page->PlayHideAnimation();
}

void UIController::OnPageOpened(UIPage* page) {
    if (!page) return;
    OnPageOpenedEvent.Invoke(page, std::type_index(typeid(*page)));
}

void UIController::OnPageClosed(UIPage* page) {
    if (!page) return;
    // The canvas goes off first, so both the event's listeners and the waiting callback run after
    // the page is hidden.
    page->DisableCanvas();
    OnPageClosedEvent.Invoke(page, std::type_index(typeid(*page)));
    const auto it = pageClosedCallbacks.find(page);
    if (it == pageClosedCallbacks.end()) return;
    // Moved out and erased before it runs, because the callback may hide the same page again and
    // store a new entry, which a later erase would lose.
    SimpleCallback callback = std::move(it->second);
    pageClosedCallbacks.erase(it);
    if (callback) callback();
}

void UIController::ResetPages() {
    if (!uiController) return;
    for (UIPage* page : uiController->pages)
        if (page && page->IsPageDisplayed()) page->Unload();
}

void UIController::SetGameUIInputState(bool state) {
    if (!gamePage) return;
    if (platform::GraphicRaycaster* raycaster = gamePage->GraphicRaycaster()) raycaster->SetEnabled(state);
}

// ---------------------------------------------------------------------------------------------
// Teardown

void UIController::OnDestroy() {
    // If another controller has taken over as the instance, destroying this one must not wipe the
    // newer one's registry.
    if (uiController == this) ForgetInstance();
}

void UIController::Unregister(UIPage* page) {
    // Matched by pointer instead of by class, because typeid no longer gives the derived class
    // once a page's derived destructor has finished. A close callback still waiting for the page
    // is dropped without being run.
    std::erase_if(pagesLink, [page](const auto& entry) { return entry.second == page; });
    pageClosedCallbacks.erase(page);
    if (gamePage == page) gamePage = nullptr;
}
