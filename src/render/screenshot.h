#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::render {

/// Reads the finished picture back from the GL framebuffer and writes it as a PNG.
class Screenshot {
public:
    /// Reads `width` × `height` RGBA pixels of the bound framebuffer, top row first.
    static std::vector<std::uint8_t> Read(int width, int height);
    /// Writes RGBA pixels (top row first) to `path`; false with `error` naming the file on failure.
    static bool WritePng(const std::string& path, int width, int height,
                         const std::vector<std::uint8_t>& rgba, std::string& error);
};

}  // namespace platform::render
