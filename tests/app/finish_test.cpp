// Every screen a player meets (the tour of screen_tour.h), on the shapes of the phones, tablets
// and desktops the game runs on and in every language: no two widgets seen at once overlap, none
// hangs off the screen (screen_widgets.h), and each is finished (finish_rules.h): labels sit
// inside their buttons and centred, no pill lets what is under it show through, text is large
// enough on a small phone and stands out from what is drawn behind it. With YOINK_SHOTS=DIR set,
// each screen is also saved there as finish-<screen>-<W>x<H>-<language>.png.
#include <algorithm>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"

#include "finish_rules.h"
#include "screen_tour.h"
#include "screen_widgets.h"
#include "shipped_languages.h"

namespace yoink::test {
namespace {

struct Case {
    int width, height;
    const char* shape;
    const char* code;      // the language, as the test's name shows it
    const char* language;  // the device language that selects it
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.width << "x" << c.height << " " << c.code; }

// The smallest page the game is played on: its text must still read.
constexpr int kPhoneWidth = 390, kPhoneHeight = 844;
constexpr float kMinTextPixels = 12;
constexpr float kMinContrast = 3;
class FinishTest : public ScreenTour, public ::testing::WithParamInterface<Case> {
protected:
    std::vector<std::string> faults;

    ShippedGameOptions tourOptions() override {
        const Case c = GetParam();
        return {.seed = 3, .language = c.language, .width = c.width, .height = c.height, .draw = true};
    }
    void seen(const std::string& screen) override {
        const Case c = GetParam();
        const std::string where = fmt::format("{} at {}x{} in {}", screen, c.width, c.height, c.code);
        shot(fmt::format("finish-{}-{}x{}-{}", screen, c.width, c.height, c.code));
        const auto widgets = visibleWidgets(world());
        EXPECT_FALSE(widgets.empty()) << screen << " shows no widget at all";
        const auto texts = seenTexts(world(), widgets);
        std::vector<std::string> found = layoutFaults(widgets, Screen::of(world()).size());
        auto add = [&](const std::vector<std::string>& more) { found.insert(found.end(), more.begin(), more.end()); };
        add(placementFaults(texts));
        add(showThroughFaults(world()));
        if (c.width == kPhoneWidth && c.height == kPhoneHeight) add(sizeFaults(texts, kMinTextPixels));
        if (renderer) {
            const RgbaImage with = renderer->capture(world());
            RgbaImage without;
            {
                HiddenTexts hidden(world());
                without = renderer->capture(world());
            }
            add(contrastFaults(texts, with, without, kMinContrast));
        }
        for (const std::string& f : found) faults.push_back(where + ": " + f);
    }
};

TEST_P(FinishTest, EveryScreenIsFinished) {
    ASSERT_NO_FATAL_FAILURE(tour());
    std::sort(faults.begin(), faults.end());
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << fmt::format("{}", fmt::join(faults, "\n"));
}

// Every size in English; every language on the phone page and on a desktop, the two extremes
// of room for its words.
std::vector<Case> cases() {
    std::vector<Case> out = {{1080, 1920, "9x16", "EN", "English"},
                             {1080, 2340, "9x19_5", "EN", "English"},
                             {1080, 2520, "9x21", "EN", "English"},
                             {1536, 2048, "3x4", "EN", "English"},
                             {720, 1280, "720x1280", "EN", "English"}};
    for (const auto& [code, language] : kShippedLanguages) {
        out.push_back({kPhoneWidth, kPhoneHeight, "phone", code, language});
        out.push_back({1920, 1080, "16x9", code, language});
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Shapes, FinishTest, ::testing::ValuesIn(cases()), [](const ::testing::TestParamInfo<Case>& p) {
    return std::string(p.param.shape) + "_" + p.param.code;
});

}  // namespace
}  // namespace yoink::test
