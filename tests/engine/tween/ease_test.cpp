#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <string>

namespace yoink::test {
namespace {

// Every curve starts at 0 and ends at 1 exactly, so tweens land on their end values.
TEST(Ease, EveryCurveIsPinnedAtBothEndsAndKnownByItsName) {
    for (const EnumName& n : fieldEnumNames(Ease{})) {
        const Ease e = static_cast<Ease>(n.value);
        SCOPED_TRACE(std::string(n.name));
        EXPECT_EQ(evaluate(e, 0), 0.0f);
        EXPECT_EQ(evaluate(e, 1), 1.0f);
        EXPECT_EQ(evaluate(e, -3), 0.0f);
        EXPECT_EQ(evaluate(e, 7), 1.0f);
        EXPECT_EQ(easeFromName(n.name), e);
        EXPECT_EQ(easeName(e), n.name);
    }
    EXPECT_EQ(easeFromName("outBack"), std::nullopt);
    EXPECT_EQ(easeFromName("Bogus"), std::nullopt);
}

// Catches a family wired to the wrong tweeny curve: Out mirrors In, In starts slower than
// linear and Out faster, InOut is half way at half time.
TEST(Ease, InOutAndInOutOfEachFamilyFitTogether) {
    struct Family {
        const char* name;
        Ease in, out, inOut;
    };
    const Family families[] = {
        {"Sine", Ease::InSine, Ease::OutSine, Ease::InOutSine},
        {"Quad", Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
        {"Cubic", Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
        {"Quart", Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
        {"Quint", Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
        {"Expo", Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
        {"Circ", Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
        {"Elastic", Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
        {"Back", Ease::InBack, Ease::OutBack, Ease::InOutBack},
        {"Bounce", Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
    };
    for (const Family& f : families) {
        SCOPED_TRACE(f.name);
        for (float t : {0.1f, 0.3f, 0.6f, 0.85f})
            EXPECT_NEAR(evaluate(f.out, t), 1 - evaluate(f.in, 1 - t), 2e-3f) << t;
        EXPECT_LT(evaluate(f.in, 0.3f), 0.3f);
        EXPECT_GT(evaluate(f.out, 0.3f), 0.3f);
        EXPECT_NEAR(evaluate(f.inOut, 0.5f), 0.5f, 1e-5f);
    }
    EXPECT_EQ(evaluate(Ease::Linear, 0.25f), 0.25f);
    EXPECT_NEAR(evaluate(Ease::InQuad, 0.5f), 0.25f, 1e-6f);
    EXPECT_GT(evaluate(Ease::OutBack, 0.7f), 1.0f);  // overshoots, then settles
    EXPECT_LT(evaluate(Ease::InBack, 0.2f), 0.0f);
}

}  // namespace
}  // namespace yoink::test
