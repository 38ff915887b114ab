/*
 * Draws the icon scene once into a 1024 pixel square master image and derives each icon size from
 * it. renderIcons runs the game headless for the master, then passes every size through downscale,
 * cutRoundedSquare and writePng in that order. The cut comes after the scaling, so the corner
 * edges are computed on the final pixel grid. The two image functions work on plain RGBA buffers,
 * four bytes a pixel, and need no game.
 */
#include "devtools/icon.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "app/game_app.h"
#include "engine/app/headless_host.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace yoink {

namespace {

// Drawn this large, then filtered down: small icons stay clean instead of aliased.
constexpr int kMaster = 1024;

// For each output index, the source span [lo, hi) it covers along one axis.
struct Span {
    float lo, hi;
};
std::vector<Span> spans(int from, int to) {
    std::vector<Span> s(static_cast<size_t>(to));
    // From 1024 to 24 the step is about 42.67, so output 0 covers [0, 42.67) and output 1 covers
    // [42.67, 85.33). Neighbouring spans share their border, so no source pixel is skipped.
    const float step = static_cast<float>(from) / static_cast<float>(to);
    for (int i = 0; i < to; ++i)
        s[static_cast<size_t>(i)] = {static_cast<float>(i) * step, static_cast<float>(i + 1) * step};
    return s;
}

}  // namespace

RgbaImage downscale(const RgbaImage& src, int width, int height) {
    RgbaImage out{width, height,
                  std::vector<std::uint8_t>(static_cast<size_t>(width) * static_cast<size_t>(height) * 4)};
    // For an empty source the result keeps the asked size and is fully transparent, as the vector
    // starts out zeroed.
    if (src.empty() || width <= 0 || height <= 0) return out;
    const auto xs = spans(src.width, width), ys = spans(src.height, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Colours are weighted by alpha so transparent texels do not darken the edges.
            double sum[4] = {0, 0, 0, 0}, area = 0;
            const Span sx = xs[static_cast<size_t>(x)], sy = ys[static_cast<size_t>(y)];
            // Visits each source row the span touches, even partly. The min with the height keeps
            // a span end that was rounded up past the last row from reading outside the image.
            for (int j = static_cast<int>(sy.lo); j < std::min(src.height, static_cast<int>(std::ceil(sy.hi))); ++j) {
                // The weight is the length of the row that lies inside the span. For [42.67,
                // 85.33) row 42 counts 0.33, rows 43 to 84 count 1 and row 85 counts 0.33.
                const float wy = std::min(sy.hi, static_cast<float>(j + 1)) - std::max(sy.lo, static_cast<float>(j));
                for (int i = static_cast<int>(sx.lo); i < std::min(src.width, static_cast<int>(std::ceil(sx.hi)));
                     ++i) {
                    const float w =
                        wy * (std::min(sx.hi, static_cast<float>(i + 1)) - std::max(sx.lo, static_cast<float>(i)));
                    const std::uint8_t* p =
                        &src.rgba[(static_cast<size_t>(j) * static_cast<size_t>(src.width) + static_cast<size_t>(i)) *
                                  4];
                    const double a = p[3] / 255.0;
                    for (int c = 0; c < 3; ++c) sum[c] += w * a * p[c];
                    sum[3] += w * p[3];
                    area += w;
                }
            }
            std::uint8_t* q =
                &out.rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            // Divides the alpha weighting out again. If half the area is opaque with red 200 and
            // the rest is transparent, the weighted red is 100 and alpha is 127.5, so red comes
            // back as 100 / 0.5 = 200. With zero alpha there is nothing to divide by and the
            // colour is set to 0.
            const double alpha = area > 0 ? sum[3] / area : 0;
            for (int c = 0; c < 3; ++c)
                q[c] = alpha > 0 ? static_cast<std::uint8_t>(
                                       std::lround(std::clamp(sum[c] / area / (alpha / 255.0), 0.0, 255.0)))
                                 : 0;
            q[3] = static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0, 255.0)));
        }
    return out;
}

void cutRoundedSquare(RgbaImage& image, float radiusFraction, int margin) {
    const float w = static_cast<float>(image.width), h = static_cast<float>(image.height);
    const float m = static_cast<float>(margin);
    const float r = radiusFraction * std::min(w, h);
    // Coverage of each pixel by the rounded square, from 4x4 samples.
    auto inside = [&](float px, float py) {
        if (px < m || py < m || px > w - m || py > h - m) return false;
        // Finds the nearest point of the inner rectangle whose corners are the arc centres; the
        // sample is inside if it lies within r of it. Only near the corners do both axes differ,
        // which makes the round shape. std::clamp needs its low bound not above the high one, so
        // margin plus radius must not exceed half the shorter side.
        const float cx = std::clamp(px, m + r, w - m - r), cy = std::clamp(py, m + r, h - m - r);
        return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r;
    };
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            int hits = 0;
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i)
                    hits += inside(static_cast<float>(x) + (static_cast<float>(i) + 0.5f) / 4,
                                   static_cast<float>(y) + (static_cast<float>(j) + 0.5f) / 4);
            std::uint8_t& a =
                image
                    .rgba[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4 + 3];
            // Scales the alpha already there, so it is never raised: 255 with 8 of 16 hits becomes
            // 127.
            a = static_cast<std::uint8_t>(a * hits / 16);
        }
}

bool renderIcons(const std::filesystem::path& assets, const std::filesystem::path& outDir,
                 const std::vector<int>& sizes, const std::string& name, std::string& error) {
    const auto scene = assets / "icon" / "Icon.json";
    if (!std::filesystem::is_regular_file(scene)) {
        error = "no icon scene at " + scene.string();
        return false;
    }
    // The game's data, with a throwaway profile: drawing the icon must not touch a player's saves.
    std::error_code ec;
    // The process id keeps the profiles of two runs at the same time apart.
    const auto scratch = std::filesystem::temp_directory_path() / ("yoink-icon-" + std::to_string(::getpid()));
    RgbaImage master;
    {
        // The game lives only in this block, so it is destroyed before its profile folder is
        // removed below; the master is declared outside to outlast it.
        GameApp game({.assets = assets, .dataDir = scratch});
        if (!game.loadData()) {
            error = "the game's data did not load from " + assets.string();
            return false;
        }
        World& world = game.world();
        RenderSystem* renderer = addHeadlessRenderer(world, kMaster, kMaster, &error);
        if (!renderer) return false;
        world.addScene("Icon", game.loader().sceneBuilder(scene));
        if (!game.start("Icon")) {
            error = "the icon scene did not load";
            return false;
        }
        HeadlessHost(world).runFrames(2);
        master = renderer->capture(world);
    }
    // The overload with an error code does not throw; a folder that cannot be deleted does not
    // fail the icons.
    std::filesystem::remove_all(scratch, ec);
    if (master.empty()) {
        error = "the icon scene drew nothing";
        return false;
    }
    for (int size : sizes) {
        RgbaImage icon = downscale(master, size, size);
        // The margin grows with the size but is at least one pixel: 1 at size 16, 2 at 48 and 21
        // at 512.
        cutRoundedSquare(icon, 0.2f, std::max(1, size / 24));
        const auto file = outDir / (std::to_string(size) + "x" + std::to_string(size)) / "apps" / (name + ".png");
        // The first failed write ends the run; icons written before it stay on disk.
        if (!writePng(icon, file.string(), error)) return false;
    }
    return true;
}

}  // namespace yoink
