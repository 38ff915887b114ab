#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/font.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/text.h"

namespace yoink {
namespace {

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    struct Case {
        const char* text;
        std::u32string expected;
    };
    const Case cases[] = {
        {"Tap", U"Tap"},
        {"金币不足！", U"金币不足！"},
        {"é€😀", U"é€😀"},
        {"a\xffz", U"a\uFFFDz"},        // a byte that starts nothing
        {"\xe4\xb8", U"\uFFFD\uFFFD"},  // a sequence cut short
        {"", U""},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeUtf8(c.text), c.expected) << c.text;
}

TEST(Font, FindsTheChineseFontAndReportsAMissingFile) {
    ASSERT_NE(defaultFont(), nullptr) << "fonts-wqy-microhei is part of the setup";
    EXPECT_TRUE(defaultFont()->hasGlyph(U'中'));
    EXPECT_TRUE(defaultFont()->hasGlyph(U'Y'));
    std::string error;
    EXPECT_EQ(Font::open("/no/such/font.ttf", error), nullptr);
    EXPECT_NE(error.find("/no/such/font.ttf"), std::string::npos);
}

TEST(Font, DrawsWhatTheChineseFaceLacksFromAnInstalledFallback) {
    Font* font = defaultFont();
    ASSERT_NE(font, nullptr);
    // Armenian and the narrow no-break space French puts before "!" are not in WenQuanYi;
    // fonts-dejavu-core (part of the setup) has both.
    for (char32_t cp : {U'\u0531', U'\u202F'}) {
        ASSERT_TRUE(font->hasGlyph(cp)) << std::hex << std::uint32_t(cp);
        const std::string file = font->faceFileFor(cp);
        EXPECT_NE(file, font->path());
        EXPECT_NE(file, "");
        GlyphBitmap bmp;
        ASSERT_TRUE(font->render(cp, 32, bmp));
        EXPECT_GT(bmp.advance, 0);
    }
    EXPECT_EQ(font->faceFileFor(U'中'), font->path());
    // What no installed font has stays missing, asked of fontconfig once.
    log::Capture cap;
    EXPECT_FALSE(font->hasGlyph(U'\U0010FFFD'));
    EXPECT_FALSE(font->hasGlyph(U'\U0010FFFD'));
    EXPECT_EQ(cap.count("[RENDER] no installed font draws U+10FFFD"), 1);
    // A face opened on its own may be kept to itself.
    std::string error;
    auto alone = Font::open(font->path(), error);
    ASSERT_NE(alone, nullptr) << error;
    alone->setFallbacks(false);
    EXPECT_FALSE(alone->hasGlyph(U'\u0531'));
    EXPECT_TRUE(alone->hasGlyph(U'Ж'));
}

TEST(TextLayout, LinesAlignmentAndScripts) {
    TextLayout latin = layoutText("Level 3", 32, TextAlignment::Center);
    TextLayout chinese = layoutText("选中炸弹", 32, TextAlignment::Center);
    EXPECT_EQ(latin.glyphs.size(), 6u);  // the space has no pixels
    EXPECT_EQ(chinese.glyphs.size(), 4u);
    // CJK glyphs are about one em wide each.
    EXPECT_NEAR(chinese.size.x, 4 * 32, 8);
    // Two lines are twice as tall; alignment moves the block around the origin.
    EXPECT_NEAR(layoutText("A\nB", 32, TextAlignment::Left).size.y, 2 * latin.size.y, 1e-3f);
    float left = layoutText("Hi", 32, TextAlignment::Left).glyphs.front().min.x;
    float right = layoutText("Hi", 32, TextAlignment::Right).glyphs.back().max.x;
    EXPECT_GE(left, 0);
    EXPECT_LE(right, 1);
    EXPECT_TRUE(layoutText("", 32, TextAlignment::Center).glyphs.empty());
}

TEST(GlyphAtlas, SnapsSizesToAFewSteps) {
    EXPECT_EQ(GlyphAtlas::snapSize(30), 32);
    EXPECT_EQ(GlyphAtlas::snapSize(32), 32);
    EXPECT_EQ(GlyphAtlas::snapSize(1), 12);
    EXPECT_EQ(GlyphAtlas::snapSize(1000), 128);
}

}  // namespace
}  // namespace yoink
