// Every screen a player meets (the tour of screen_tour.h), laid out on the shapes of the phones,
// tablets and desktops the game runs on: no two widgets seen at once overlap and none hangs off
// the screen (what counts as a widget and as seen: screen_widgets.h). With YOINK_SHOTS=DIR set,
// each screen is also saved there as layout-<screen>-<W>x<H>.png.
#include <algorithm>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/screen.h"

#include "screen_tour.h"
#include "screen_widgets.h"

namespace yoink::test {
namespace {

struct Size {
    int width, height;
    const char* shape;
};
void PrintTo(const Size& s, std::ostream* os) { *os << s.width << "x" << s.height; }

class ScreenLayoutTest : public ScreenTour, public ::testing::WithParamInterface<Size> {
protected:
    std::vector<std::string> faults;

    ShippedGameOptions tourOptions() override {
        const Size s = GetParam();
        return {.seed = 3, .width = s.width, .height = s.height};
    }
    void seen(const std::string& screen) override {
        const Size s = GetParam();
        shot(fmt::format("layout-{}-{}x{}", screen, s.width, s.height));
        const auto widgets = visibleWidgets(world());
        EXPECT_FALSE(widgets.empty()) << screen << " shows no widget at all";
        for (const std::string& f : layoutFaults(widgets, Screen::of(world()).size()))
            faults.push_back(fmt::format("{} at {}x{}: {}", screen, s.width, s.height, f));
    }
};

TEST_P(ScreenLayoutTest, NoWidgetsOverlapOrLeaveTheScreen) {
    ASSERT_NO_FATAL_FAILURE(tour());
    std::sort(faults.begin(), faults.end());
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenLayoutTest,
                         ::testing::Values(Size{1080, 1920, "9x16"}, Size{1080, 2340, "9x19_5"},
                                           Size{1080, 2520, "9x21"}, Size{1536, 2048, "3x4"}, Size{1920, 1080, "16x9"}),
                         [](const ::testing::TestParamInfo<Size>& p) { return std::string(p.param.shape); });

}  // namespace
}  // namespace yoink::test
