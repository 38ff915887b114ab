#pragma once
// The desktop icon, drawn by the game itself: the icon scene (assets/icon/Icon.json) rendered
// headless once at a large size, scaled down to each size with an area filter and cut to a
// rounded square.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/image.h"

namespace yoink {

// The sizes the hicolor theme has folders for.
inline const std::vector<int> kIconSizes{16, 22, 24, 32, 48, 64, 128, 256, 512};

// Area-weighted downscale (each output pixel averages the source pixels it covers, by coverage).
RgbaImage downscale(const RgbaImage& source, int width, int height);
// Makes the corners outside a rounded square transparent, edges antialiased; `margin` pixels of
// transparent border on each side.
void cutRoundedSquare(RgbaImage& image, float radiusFraction, int margin);

// Renders the icon and writes <outDir>/<N>x<N>/apps/<name>.png for each size, the hicolor
// layout. `assets` is the game's assets folder. False, with the reason in `error`, on failure.
bool renderIcons(const std::filesystem::path& assets, const std::filesystem::path& outDir,
                 const std::vector<int>& sizes, const std::string& name, std::string& error);

}  // namespace yoink
