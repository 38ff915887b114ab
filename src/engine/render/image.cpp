/*
 * Converts between tightly packed RGBA8 buffers and PNG files through stb, and reads single pixels
 * as float colours.
 */
#include "engine/render/image.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>
#include <filesystem>

namespace yoink {

Color RgbaImage::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    // Rows are stored top first while y counts upwards, so the row is flipped: with height 100, y
    // = 0 reads row 99.
    const std::uint8_t* p = &rgba[(std::size_t(height - 1 - y) * std::size_t(width) + std::size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool writePng(const RgbaImage& image, const std::string& path, std::string& error) {
    if (image.empty()) {
        error = "empty image";
        return false;
    }
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // ec stays clear when the path has no folder part or the folder already exists, so only a real
    // failure stops here.
    if (ec) {
        error = "cannot create folder '" + parent.string() + "': " + ec.message();
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}

std::optional<RgbaImage> readPng(const std::string& path) {
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb expand every file to four channels, whatever it stores; n receives the
    // file's own count.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) return std::nullopt;
    RgbaImage img;
    img.width = w;
    img.height = h;
    img.rgba.assign(data, data + std::size_t(w) * std::size_t(h) * 4);
    stbi_image_free(data);
    return img;
}

}  // namespace yoink
