#pragma once

#include <string>

#include "web/page_layout.h"
#include "web/touch_input.h"

namespace platform::web {

/// The few things the game asks of the page's JavaScript (web/page.js): its size, density and safe area,
/// its address's query, the vibration motor, its persistent storage and a place to publish figures.
namespace PageBridge {

/// The canvas's CSS size and the device pixel ratio.
PageGeometry Geometry();
/// The CSS safe-area insets.
SafeInsets Insets();
/// The value of `key` in the page address's query, or `fallback`.
std::string Query(const std::string& key, const std::string& fallback);
/// Sizes the canvas's drawing buffer.
void SetCanvasSize(int width, int height);
/// A vibration of `milliseconds` where the browser has one.
void Vibrate(int milliseconds);
/// Copies the data folder to the page's persistent storage soon (one copy at a time, the last change
/// always copied).
void Persist();
/// window.toyshop[name] = the parsed `json`, for the page's tests and benchmarks.
void Publish(const std::string& name, const std::string& json);
/// The page's clock in milliseconds since it began to load.
double NowMs();

}  // namespace PageBridge

}  // namespace platform::web
