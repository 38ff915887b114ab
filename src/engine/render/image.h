#pragma once
// RGBA8 images: rendered frames and screenshots, and PNG files in and out (stb).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace yoink {

struct RgbaImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // top row first, as in a PNG

    bool empty() const { return width <= 0 || height <= 0; }
    // The pixel at (x, y) counted from the bottom-left like screen points, channels 0..1.
    // Out-of-range points give transparent black.
    Color pixel(int x, int y) const;
};

// Writes a PNG, creating missing folders on the way. False, with the reason, on failure.
bool writePng(const RgbaImage& image, const std::string& path, std::string& error);
// Null when the file is missing or not an image.
std::optional<RgbaImage> readPng(const std::string& path);

}  // namespace yoink
