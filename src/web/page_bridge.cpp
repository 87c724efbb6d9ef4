/*
 * Gives the game plain C++ functions over the browser, partly through Emscripten's own calls and
 * partly through the EM_JS bodies below. Those bodies turn C pointers into JavaScript values, and
 * the ones for insets, storage and publishing need Module.toyshopPage to be in place before they
 * are called.
 */
#include "web/page_bridge.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>

// The JavaScript halves live on the page (web/page.js installs Module.toyshopPage before the game starts).
// clang-format off
EM_JS(char*, toyshop_page_query, (const char* key), {
    const value = new URLSearchParams(location.search).get(UTF8ToString(key));
    if (value === null) return 0;
    const size = lengthBytesUTF8(value) + 1;
    const out = _malloc(size);
    stringToUTF8(value, out, size);
    return out;
});
// `out` is a byte address while HEAPF32 counts four-byte floats, hence the shift: address 1024 is
// element 256. The order written here must match the fields of SafeInsets, which Insets fills by
// position.
EM_JS(void, toyshop_page_insets, (float* out), {
    const inset = Module.toyshopPage.insets();
    HEAPF32[(out >> 2) + 0] = inset.top;
    HEAPF32[(out >> 2) + 1] = inset.right;
    HEAPF32[(out >> 2) + 2] = inset.bottom;
    HEAPF32[(out >> 2) + 3] = inset.left;
});
EM_JS(void, toyshop_page_vibrate, (int ms), {
    if (navigator.vibrate) navigator.vibrate(ms);
});
EM_JS(void, toyshop_page_persist, (), {
    Module.toyshopPage.persist();
});
// JSON.parse throws on malformed text, so `json` must be a complete JSON value.
EM_JS(void, toyshop_page_publish, (const char* name, const char* json), {
    Module.toyshopPage.publish(UTF8ToString(name), JSON.parse(UTF8ToString(json)));
});
// clang-format on

namespace platform::web::PageBridge {

PageGeometry Geometry() {
    PageGeometry g;
    double w = 0, h = 0;
    emscripten_get_element_css_size("#canvas", &w, &h);
    // A size or ratio that isn't positive becomes 1, so callers can divide by the ratio.
    g.cssWidth = w > 0 ? static_cast<float>(w) : 1.0f;
    g.cssHeight = h > 0 ? static_cast<float>(h) : 1.0f;
    const double ratio = emscripten_get_device_pixel_ratio();
    g.pixelRatio = ratio > 0 ? static_cast<float>(ratio) : 1.0f;
    return g;
}

SafeInsets Insets() {
    float v[4] = {0, 0, 0, 0};
    toyshop_page_insets(v);
    return {v[0], v[1], v[2], v[3]};
}

std::string Query(const std::string& key, const std::string& fallback) {
    char* value = toyshop_page_query(key.c_str());
    // Null means the key is absent. A key present with no value returns an empty string, not the
    // fallback.
    if (!value) return fallback;
    std::string s(value);
    // Pairs with the _malloc in toyshop_page_query, once the text has been copied.
    std::free(value);
    return s;
}

void SetCanvasSize(int width, int height) {
    emscripten_set_canvas_element_size("#canvas", width, height);
}

void Vibrate(int milliseconds) {
    toyshop_page_vibrate(milliseconds);
}

void Persist() {
    toyshop_page_persist();
}

void Publish(const std::string& name, const std::string& json) {
    toyshop_page_publish(name.c_str(), json.c_str());
}

double NowMs() {
    return emscripten_get_now();
}

}  // namespace platform::web::PageBridge
