// The developer menu is no screen of the tour, but its buttons are read the same way: each label
// inside its button and centred in it, on a desktop and on a portrait phone.
#include <fmt/format.h>
#include <fmt/ranges.h>

#include "finish_rules.h"
#include "screen_widgets.h"
#include "shipped_game.h"

namespace yoink::test {
namespace {

class DebugMenuFinishTest : public ShippedGame {};

TEST_F(DebugMenuFinishTest, EveryLabelSitsInTheMiddleOfItsButton) {
    for (auto [w, h] : {std::pair{1280, 720}, {390, 844}}) {
        open({.width = w, .height = h});
        play("DebugMenu");
        frames(2);
        const std::vector<std::string> faults = placementFaults(seenTexts(world(), visibleWidgets(world())));
        EXPECT_TRUE(faults.empty()) << w << "x" << h << ":\n" << fmt::format("{}", fmt::join(faults, "\n"));
    }
}

}  // namespace
}  // namespace yoink::test
