/*
 * Checks the icon maker from its pixel steps up to the files it writes. Small images made in
 * memory, with results that can be worked out by hand, test the shrinking and the corner cutting;
 * these need no graphics. The rendering tests draw the icon scene headless, read the PNGs back and
 * look at a few telling pixels, and are skipped where no headless renderer can be made.
 */
#include "devtools/icon.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/app/paths.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "temp_dir.h"

namespace yoink {
namespace {

// `px` has to be one pixel of four bytes, red, green, blue and alpha, so that the buffer comes to
// w * h * 4.
RgbaImage solid(int w, int h, std::initializer_list<std::uint8_t> px) {
    RgbaImage img{w, h, {}};
    for (int i = 0; i < w * h; ++i) img.rgba.insert(img.rgba.end(), px);
    return img;
}
// Points at the four bytes of one pixel inside the image, so the image must outlive the pointer.
// In a picture 3 wide, pixel (1, 1) starts at byte (1 * 3 + 1) * 4 = 16.
const std::uint8_t* at(const RgbaImage& img, int x, int y) {
    return &img.rgba[static_cast<size_t>((y * img.width + x) * 4)];
}

TEST(IconDownscale, AveragesByCoverageAndIgnoresTransparentColour) {
    // Left half red, right half blue: 4x4 -> 2x2 keeps them apart, 4x4 -> 3x3 mixes the middle.
    RgbaImage img = solid(4, 4, {255, 0, 0, 255});
    for (int y = 0; y < 4; ++y)
        for (int x = 2; x < 4; ++x)
            std::copy_n(std::begin({0, 0, 255, 255}), 4, &img.rgba[static_cast<size_t>((y * 4 + x) * 4)]);
    auto two = downscale(img, 2, 2);
    EXPECT_EQ(at(two, 0, 1)[0], 255);
    EXPECT_EQ(at(two, 1, 1)[2], 255);
    auto three = downscale(img, 3, 3);
    // Each new pixel covers 4/3 old ones. The middle one spans 1.33 to 2.67, equal parts red and
    // blue, so each comes to about 127.5; the first spans 0 to 1.33 and stays pure red.
    EXPECT_NEAR(at(three, 1, 1)[0], 128, 1);
    EXPECT_NEAR(at(three, 1, 1)[2], 128, 1);
    EXPECT_EQ(at(three, 0, 0)[0], 255);

    // White next to transparent black: half as opaque, still white (no dark fringe).
    RgbaImage edge{2, 1, {255, 255, 255, 255, 0, 0, 0, 0}};
    auto one = downscale(edge, 1, 1);
    // Alpha is the plain mean, 127.5 rounded up to 128. Colour is weighted by alpha, so the
    // transparent pixel's black adds nothing.
    EXPECT_EQ(one.rgba, (std::vector<std::uint8_t>{255, 255, 255, 128}));
}

TEST(IconDownscale, RoundedSquareClearsCornersAndMargin) {
    RgbaImage img = solid(64, 64, {10, 20, 30, 255});
    // A margin of 2 clears rows and columns 0 and 1, so the square begins at 2.
    cutRoundedSquare(img, 0.2f, 2);
    EXPECT_EQ(at(img, 0, 0)[3], 0);
    EXPECT_EQ(at(img, 3, 3)[3], 0);     // inside the margin but outside the rounding
    EXPECT_EQ(at(img, 32, 0)[3], 0);    // the margin
    EXPECT_EQ(at(img, 32, 2)[3], 255);  // just inside the top edge
    EXPECT_EQ(at(img, 32, 32)[3], 255);
    EXPECT_EQ(at(img, 32, 32)[0], 10);  // colour untouched
    int partial = 0;                    // antialiased rim
    // Walks the diagonal through the rounded corner and adds 1 for each pixel that is neither
    // clear nor solid.
    for (int x = 0; x < 16; ++x) partial += at(img, x, x)[3] > 0 && at(img, x, x)[3] < 255;
    EXPECT_GT(partial, 0);
}

class IconRender : public ::testing::Test {
protected:
    test::TempDir dir{"icon-test"};
    void SetUp() override {
        World probe;
        std::string error;
        // Skipping in SetUp also keeps the test body from running.
        if (!addHeadlessRenderer(probe, 8, 8, &error)) GTEST_SKIP() << "no headless GL: " << error;
    }
};

TEST_F(IconRender, WritesTheHicolorLayoutWithAPicture) {
    std::string error;
    ASSERT_TRUE(renderIcons(app::assetsDir(), dir.path(), {16, 64}, "yoink", error)) << error;
    for (int size : {16, 64}) {
        auto img = readPng((dir / (std::to_string(size) + "x" + std::to_string(size)) / "apps" / "yoink.png").string());
        ASSERT_TRUE(img) << size;
        EXPECT_EQ(img->width, size);
        EXPECT_EQ(img->height, size);
        // A clear corner and a solid centre show that the rounded square was cut from the rendered
        // picture.
        EXPECT_EQ(at(*img, 0, 0)[3], 0);
        EXPECT_EQ(at(*img, size / 2, size / 2)[3], 255);
    }
    // Something is drawn over the background: the middle has many colours, not one.
    auto big = readPng((dir / "64x64/apps/yoink.png").string());
    std::set<std::uint32_t> colours;
    for (int y = 16; y < 48; ++y)
        for (int x = 16; x < 48; ++x) {
            const auto* p = at(*big, x, y);
            // Packs red, green and blue into one number, so the set counts distinct colours and
            // ignores alpha.
            colours.insert(static_cast<std::uint32_t>(p[0] << 16 | p[1] << 8 | p[2]));
        }
    EXPECT_GT(colours.size(), 20u);
}

TEST_F(IconRender, FailsClearlyWithoutTheIconScene) {
    // The assets folder exists but is empty, so it is the missing scene that causes the failure.
    std::filesystem::create_directories(dir / "assets");
    std::string error;
    EXPECT_FALSE(renderIcons(dir / "assets", dir / "out", {16}, "yoink", error));
    EXPECT_NE(error.find("icon scene"), std::string::npos) << error;
    // A failed run leaves no output folder behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "out"));
}

}  // namespace
}  // namespace yoink
