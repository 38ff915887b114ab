/*
 * Checks how wrapText breaks text to a width and how splitIntoRuns groups lines. Output is cut
 * back into lines, then compared with the expected line count, line starts and measured width.
 * Widths come from the default font, so the wrapping tests stop at once when none is loaded.
 */
#include "engine/ui/text_lines.h"

#include <gtest/gtest.h>

#include "engine/render/font.h"

namespace yoink {
namespace {

// Starts with one empty line, so empty text counts as one line and a trailing newline adds an
// empty last one.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines(1);
    for (char c : text)
        if (c == '\n') lines.emplace_back();
        else lines.back() += c;
    return lines;
}
// Drops what wrapping may add or remove, so input and output compare equal exactly when no other
// character was lost, added or moved. Bytes of multi-byte UTF-8 characters never equal a space or
// newline, so they stay whole.
std::string withoutSpaces(std::string text) {
    std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
    return text;
}

// Each case: what must fit, in how many lines it comes out, and how its lines start.
TEST(WrapText, BreaksAtSpacesOrBetweenCharactersAndKeepsEveryWord) {
    ASSERT_NE(defaultFont(), nullptr) << "fonts-wqy-microhei is part of the setup";
    constexpr float kSize = 36;
    struct Case {
        const char* name;
        std::string text;
        float width;
        size_t lines;
        std::vector<std::string> starts;  // each line's first characters
    };
    const Case cases[] = {
        {"fits as it is", "Short line.", 600, 1, {"Short"}},
        {"breaks at spaces",
         "We collect no names, phone numbers, locations or contacts.",
         500,
         3,
         {"We", "numbers", "contacts."}},
        {"a bullet's lines keep its indent",
         "· Level statistics and game events are logged in the data folder.",
         600,
         2,
         {"· Level", "  logged"}},
        {"existing breaks stay", "One.\nTwo.", 600, 2, {"One.", "Two."}},
        {"a bullet broken for a wider page is wrapped anew",
         "· Coins, items and skins have no real-world value\n  and cannot be exchanged.\n· Next.",
         900,
         3,
         {"· Coins", "  cannot", "· Next."}},
        {"joined without a space where the script has none",
         "· コインに現実の価値はなく、\n  お金と交換できません。",
         2000,
         1,
         {"· コインに現実の価値はなく、お金"}},
        {"a word longer than the line stays whole",
         "Datenschutzgrundverordnungsbestimmungen ok",
         200,
         2,
         {"Datenschutz", "ok"}},
        {"no spaces: between any two characters",
         "ゲームのファイルを改造・クラック・改変して配布しないでください。",
         400,
         3,
         {"ゲーム", "", ""}},
    };
    for (const Case& c : cases) {
        const std::string out = wrapText(c.text, kSize, c.width);
        const auto lines = linesOf(out);
        EXPECT_EQ(lines.size(), c.lines) << c.name << ":\n" << out;
        EXPECT_EQ(withoutSpaces(out), withoutSpaces(c.text)) << c.name;
        for (size_t i = 0; i < lines.size(); ++i) {
            // An empty start matches any line; such entries only hold a place.
            if (i < c.starts.size()) {
                EXPECT_TRUE(lines[i].starts_with(c.starts[i])) << c.name << ": " << lines[i];
            }
            // The search begins after the indent, so "  logged in" has a space at its first gap
            // and is not one word. An empty line finds nothing and counts as one word.
            const bool oneWord = lines[i].find(' ', lines[i].find_first_not_of(' ')) == std::string::npos;
            // A lone word may overrun the width only when the text has spaces elsewhere. Text
            // without any must fit on every line, since it can break between characters.
            if (!oneWord || c.text.find(' ') == std::string::npos) {
                EXPECT_LE(textWidth(lines[i], kSize), c.width) << c.name << ": " << lines[i];
            }
        }
    }
}

TEST(WrapText, NeverStartsALineWithClosingPunctuation) {
    ASSERT_NE(defaultFont(), nullptr);
    const std::string text = "我们不收集个人信息，也不与任何人分享。进度与设置只保存在本机上。";
    // Steps of 17 move the break through many places in the sentence, so some widths would put a
    // comma or full stop first if nothing prevented it.
    for (float width = 120; width < 700; width += 17)
        for (const std::string& line : linesOf(wrapText(text, 36, width)))
            EXPECT_FALSE(line.starts_with("，") || line.starts_with("。")) << width << ": " << line;
}

TEST(SplitIntoRuns, CutsTheLinesIntoRunsOfAtMostN) {
    // Five lines at two per run give 2, 2 and 1; the last run takes the remainder.
    EXPECT_EQ(splitIntoRuns("a\nb\nc\nd\ne", 2), (std::vector<std::string>{"a\nb", "c\nd", "e"}));
    EXPECT_EQ(splitIntoRuns("a\nb", 5), (std::vector<std::string>{"a\nb"}));
    EXPECT_EQ(splitIntoRuns("a\nb", 0), (std::vector<std::string>{"a", "b"}));  // never an empty run
}

}  // namespace
}  // namespace yoink
