/*
 * Measures the pmath functions against the long double versions in the standard library, then pins
 * down their edge results and checks that the plain C names give the same floats. Two comparisons
 * carry the tests. ulps counts the representable floats between two finite results and serves the
 * accuracy sweeps, where a distance of one is accepted. sameBits accepts no distance at all and
 * serves the special values and the checks that two routes to one function agree. The sweeps keep
 * only the worst distance and test it after the loop, so a bad function gives one message and not
 * thousands.
 */
#include "engine/core/portable_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace yoink {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Distance in representable floats (both finite).
std::int64_t ulps(float a, float b) {
    // Turns the bits of a float into an integer that rises with its value. Positive floats already
    // sort by their bits, but negative ones sort backwards, so they are mirrored below zero. -0.0f
    // has the bits of INT32_MIN and so gives 0, the same key as +0.0f, and the smallest negative
    // subnormal gives -1.
    auto key = [](float f) {
        std::int32_t i;
        std::memcpy(&i, &f, sizeof i);
        return i < 0 ? std::int64_t{INT32_MIN} - i : std::int64_t{i};
    };
    // The keys are 64 bits wide because the distance between two large floats of opposite sign
    // does not fit a signed 32-bit integer.
    return std::llabs(key(a) - key(b));
}

bool sameBits(float a, float b) {
    // NaN has many bit patterns, so two NaNs match whatever their bits, while a NaN against a
    // number is a mismatch.
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    // Comparing bytes tells -0.0f from +0.0f, which == would call equal.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

struct Unary {
    std::string name;
    std::function<float(float)> ours;
    std::function<long double(long double)> exact;
    float lo, hi;
};

// Within one float of the long double answer, over the ranges the game uses and beyond.
TEST(PortableMathTest, UnaryFunctionsAreWithinOneUlp) {
    // The ranges keep the expected values finite, as ulps needs. exp stops at 88 because e^88 is
    // about 1.65e38, still below the largest float of about 3.4e38, and exp2 covers the normal
    // exponents from -126 to 127. tan stays inside its poles at plus and minus pi/2.
    const std::vector<Unary> cases = {
        {"sin", pmath::sin, [](long double x) { return std::sin(x); }, -100, 100},
        {"sin small", pmath::sin, [](long double x) { return std::sin(x); }, -1e-3f, 1e-3f},
        {"cos", pmath::cos, [](long double x) { return std::cos(x); }, -100, 100},
        {"tan", pmath::tan, [](long double x) { return std::tan(x); }, -1.5f, 1.5f},
        {"asin", pmath::asin, [](long double x) { return std::asin(x); }, -1, 1},
        {"acos", pmath::acos, [](long double x) { return std::acos(x); }, -1, 1},
        {"atan", pmath::atan, [](long double x) { return std::atan(x); }, -50, 50},
        {"exp", pmath::exp, [](long double x) { return std::exp(x); }, -87, 88},
        {"exp2", pmath::exp2, [](long double x) { return std::exp2(x); }, -126, 127},
        {"log", pmath::log, [](long double x) { return std::log(x); }, 1e-6f, 1e6f},
        {"log near 1", pmath::log, [](long double x) { return std::log(x); }, 0.9f, 1.1f},
        {"log2", pmath::log2, [](long double x) { return std::log2(x); }, 1e-6f, 1e6f},
        {"log10", pmath::log10, [](long double x) { return std::log10(x); }, 1e-6f, 1e6f},
    };
    constexpr int kSteps = 20000;
    for (const Unary& c : cases) {
        std::int64_t worst = 0;
        float worstAt = 0;
        for (int i = 0; i <= kSteps; ++i) {
            // The loop includes kSteps itself, so the factor runs from 0 to 1 and both ends are
            // tried. Over -100 to 100 the step is 0.01.
            const float x = c.lo + (c.hi - c.lo) * (static_cast<float>(i) / kSteps);
            // Widening x to long double is exact, so the only rounding to float happens here, on
            // the finished answer.
            const float want = static_cast<float>(c.exact(x));
            const std::int64_t d = ulps(c.ours(x), want);
            if (d > worst) worst = d, worstAt = x;
        }
        EXPECT_LE(worst, 1) << c.name << " at " << worstAt;
    }
}

TEST(PortableMathTest, Atan2AndPowAreWithinOneUlp) {
    std::int64_t worstAtan2 = 0, worstPow = 0;
    for (int i = 0; i <= 300; ++i)
        for (int j = 0; j <= 300; ++j) {
            // The grid runs from about -30 to 30 on both axes, which takes atan2 through all four
            // quadrants.
            const float y = -30 + 0.2f * i, x = -30 + 0.2f * j;
            worstAtan2 = std::max(
                worstAtan2, ulps(pmath::atan2(y, x), static_cast<float>(std::atan2(static_cast<long double>(y), x))));
            const float b = 0.01f + 0.05f * i, e = -8 + 0.05f * j;
            const float want = static_cast<float>(std::pow(static_cast<long double>(b), static_cast<long double>(e)));
            // ulps is only meaningful for finite values, so an expected result that overflows or
            // vanishes is left out.
            if (std::isfinite(want) && want != 0) worstPow = std::max(worstPow, ulps(pmath::pow(b, e), want));
        }
    EXPECT_LE(worstAtan2, 1);
    EXPECT_LE(worstPow, 1);
}

// The edges the C library defines: signed zeros, infinities, NaN, exact powers.
TEST(PortableMathTest, SpecialValues) {
    const float pi = static_cast<float>(M_PI), halfPi = static_cast<float>(M_PI_2);
    // The calls run while the array is filled, and the loop below only compares. what names the
    // case in a failure message.
    struct Case {
        const char* what;
        float got, want;
    } cases[] = {
        {"sin -0", pmath::sin(-0.0f), -0.0f},
        {"sin inf", pmath::sin(kInf), kNaN},
        {"cos 0", pmath::cos(0), 1},
        {"cos nan", pmath::cos(kNaN), kNaN},
        {"tan -0", pmath::tan(-0.0f), -0.0f},
        {"asin 1", pmath::asin(1), halfPi},
        {"asin 1.5", pmath::asin(1.5f), kNaN},
        {"acos -1", pmath::acos(-1), pi},
        {"acos 1", pmath::acos(1), 0},
        {"atan -inf", pmath::atan(-kInf), -halfPi},
        {"atan2 +0 -0", pmath::atan2(0.0f, -0.0f), pi},
        {"atan2 -0 +0", pmath::atan2(-0.0f, 0.0f), -0.0f},
        {"atan2 -1 0", pmath::atan2(-1, 0), -halfPi},
        {"atan2 inf -inf", pmath::atan2(kInf, -kInf), 3 * static_cast<float>(M_PI_4)},
        {"atan2 -1 -inf", pmath::atan2(-1, -kInf), -pi},
        {"exp -inf", pmath::exp(-kInf), 0},
        {"exp 100", pmath::exp(100), kInf},
        {"exp2 10", pmath::exp2(10), 1024},
        {"exp2 -149", pmath::exp2(-149), std::numeric_limits<float>::denorm_min()},
        {"log 1", pmath::log(1), 0},
        {"log 0", pmath::log(0), -kInf},
        {"log -1", pmath::log(-1), kNaN},
        {"log2 1024", pmath::log2(1024), 10},
        {"log2 2^-140", pmath::log2(std::ldexp(1.0f, -140)), -140},
        {"log10 1000", pmath::log10(1000), 3},
        {"pow 2 10", pmath::pow(2, 10), 1024},
        {"pow -2 3", pmath::pow(-2, 3), -8},
        {"pow -2 0.5", pmath::pow(-2, 0.5f), kNaN},
        {"pow nan 0", pmath::pow(kNaN, 0), 1},
        {"pow 1 nan", pmath::pow(1, kNaN), 1},
        {"pow -0 -3", pmath::pow(-0.0f, -3), -kInf},
        {"pow -0 3", pmath::pow(-0.0f, 3), -0.0f},
        {"pow 0 -2", pmath::pow(0, -2), kInf},
        {"pow -1 inf", pmath::pow(-1, kInf), 1},
        {"pow 0.5 inf", pmath::pow(0.5f, kInf), 0},
        {"pow 0.5 -inf", pmath::pow(0.5f, -kInf), kInf},
        {"pow -inf 3", pmath::pow(-kInf, 3), -kInf},
        {"pow -inf -3", pmath::pow(-kInf, -3), -0.0f},
        {"pow 3 1e6", pmath::pow(3, 1e6f), kInf},
    };
    for (const Case& c : cases) EXPECT_TRUE(sameBits(c.got, c.want)) << c.what << ": " << c.got << ", not " << c.want;
    float s = 0, c = 0;
    pmath::sincos(2.5f, &s, &c);
    // Computing both at once must not change either result by a single bit.
    EXPECT_TRUE(sameBits(s, pmath::sin(2.5f)) && sameBits(c, pmath::cos(2.5f)));
}

// The program's C library names must answer with ours, or the desktop and the browser part ways.
TEST(PortableMathTest, TheCLibraryNamesAreOurs) {
    // The volatile pointers are read again at each call, so the compiler cannot replace a call
    // such as sinf with its own built-in result, and the linked function is what gets tested.
    float (*volatile unary[])(float) = {sinf, cosf, tanf, asinf, acosf, atanf, expf, exp2f, logf, log2f, log10f};
    // The index pairs the two arrays, so their order must stay the same. The inputs lie between 0
    // and 1, where asin, acos and the logarithms are all defined.
    float (*const ours[])(float) = {pmath::sin, pmath::cos,  pmath::tan, pmath::asin, pmath::acos, pmath::atan,
                                    pmath::exp, pmath::exp2, pmath::log, pmath::log2, pmath::log10};
    for (std::size_t f = 0; f < std::size(unary); ++f)
        for (float x = 0.013f; x < 0.99f; x += 0.0371f) EXPECT_TRUE(sameBits(unary[f](x), ours[f](x))) << f << " " << x;
    float (*volatile binary[])(float, float) = {atan2f, powf};
    EXPECT_TRUE(sameBits(binary[0](0.3f, -0.7f), pmath::atan2(0.3f, -0.7f)));
    EXPECT_TRUE(sameBits(binary[1](1.7f, 2.3f), pmath::pow(1.7f, 2.3f)));
}

}  // namespace
}  // namespace yoink
