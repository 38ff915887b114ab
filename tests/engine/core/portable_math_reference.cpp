#include "portable_math_reference.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>

// The portable maths as they were before the fast paths, kept unchanged: their floats are the
// ones every replay recorded so far was made with. Built with -ffp-contract=off as the library.
namespace yoink::pmath_reference {

namespace {

constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kHalfPi = 0x1.921fb54442d18p+0;
constexpr double kQuarterPi = 0x1.921fb54442d18p-1;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
// pi/2 in three parts; the first two end in zero bits, so k times them is exact for |k| < 2^20.
constexpr double kHalfPi1 = 0x1.921fb544p+0;
constexpr double kHalfPi2 = 0x1.0b4611a6p-34;
constexpr double kHalfPi3 = 0x1.3198a2e037073p-69;
constexpr double kLn2 = 0x1.62e42fefa39efp-1;
constexpr double kLn2Hi = 0x1.62e42fefa38p-1;  // k times it is exact for |k| < 2^11
constexpr double kLn2Lo = 0x1.ef35793c76730p-45;
constexpr double kInvLn2 = 0x1.71547652b82fep+0;
constexpr double kLn10 = 0x1.26bb1bbb55516p+1;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Taylor series on |r| <= pi/4: the first left-out term is below 1e-16 of the result.
double sinKernel(double r) {
    const double r2 = r * r;
    double p = -1.0 / 1307674368000.0;
    p = p * r2 + 1.0 / 6227020800.0;
    p = p * r2 - 1.0 / 39916800.0;
    p = p * r2 + 1.0 / 362880.0;
    p = p * r2 - 1.0 / 5040.0;
    p = p * r2 + 1.0 / 120.0;
    p = p * r2 - 1.0 / 6.0;
    return r + r * r2 * p;
}

double cosKernel(double r) {
    const double r2 = r * r;
    double p = 1.0 / 20922789888000.0;
    p = p * r2 - 1.0 / 87178291200.0;
    p = p * r2 + 1.0 / 479001600.0;
    p = p * r2 - 1.0 / 3628800.0;
    p = p * r2 + 1.0 / 40320.0;
    p = p * r2 - 1.0 / 720.0;
    p = p * r2 + 1.0 / 24.0;
    p = p * r2 - 0.5;
    return 1.0 + r2 * p;
}

// The nearest whole number, ties to even, as rint in the default rounding mode but without
// its call: adding 1.5 * 2^52 leaves no bits below the units.
double roundNearest(double v) {
    if (!(std::fabs(v) < 0x1p51)) return v;
    constexpr double kShift = 0x1.8p52;
    return (v + kShift) - kShift;
}

// x = r + q * pi/2 with |r| <= pi/4; q in 0..3. Huge angles are first folded into one turn
// (deterministic, if not exact: no game angle comes near).
double reduce(double x, int& q) {
    if (std::fabs(x) > 0x1p19) x = std::fmod(x, 2 * kPi);
    const double k = roundNearest(x * kTwoOverPi);
    q = static_cast<int>(static_cast<std::int64_t>(k) & 3);
    return ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
}

// sin x for finite x; `quarter` 1 gives cos x (a quarter turn on).
double sinTurned(double x, int quarter) {
    int q = 0;
    const double r = reduce(x, q);
    q = (q + quarter) & 3;
    const double v = (q & 1) ? cosKernel(r) : sinKernel(r);
    return q & 2 ? -v : v;
}

// atan for finite a >= 0: folded onto [0, 1], then halved twice (atan t = 2 atan(t / (1 +
// sqrt(1 + t^2)))) onto [0, tan(pi/16)], where the series needs eleven terms.
double atanPositive(double a) {
    const bool inverted = a > 1;
    if (inverted) a = 1 / a;
    for (int i = 0; i < 2; ++i) a = a / (1 + std::sqrt(1 + a * a));
    const double a2 = a * a;
    // 1/23, 1/21, ... 1/1 (compile-time divisions: the same bits everywhere).
    constexpr double kOdd[] = {1.0 / 23, 1.0 / 21, 1.0 / 19, 1.0 / 17, 1.0 / 15, 1.0 / 13,
                               1.0 / 11, 1.0 / 9,  1.0 / 7,  1.0 / 5,  1.0 / 3,  1.0};
    double p = kOdd[0];
    for (std::size_t i = 1; i < std::size(kOdd); ++i) p = kOdd[i] - a2 * p;
    const double r = 4 * a * p;
    return inverted ? kHalfPi - r : r;
}

// p * 2^k, exact while the result is a normal number (ldexp's answer, without its call).
double scale(double p, int k) {
    if (k < -1000 || k > 1000) return std::ldexp(p, k);
    const std::uint64_t bits = static_cast<std::uint64_t>(k + 1023) << 52;
    double two;
    std::memcpy(&two, &bits, sizeof two);
    return p * two;
}

// e^x for finite x: x = k ln2 + r, |r| <= ln2 / 2.
double expDouble(double x) {
    if (x > 710) return std::numeric_limits<double>::infinity();
    if (x < -746) return 0;
    const double k = roundNearest(x * kInvLn2);
    const double r = (x - k * kLn2Hi) - k * kLn2Lo;
    // 1/13!, 1/12!, ... 1/0!
    constexpr double kInvFactorial[] = {
        1.0 / 6227020800, 1.0 / 479001600, 1.0 / 39916800, 1.0 / 3628800, 1.0 / 362880, 1.0 / 40320, 1.0 / 5040,
        1.0 / 720,        1.0 / 120,       1.0 / 24,       1.0 / 6,       1.0 / 2,      1.0,         1.0};
    double p = kInvFactorial[0];
    for (std::size_t i = 1; i < std::size(kInvFactorial); ++i) p = p * r + kInvFactorial[i];
    return scale(p, static_cast<int>(k));
}

// ln x for finite x > 0, as e ln2 + ln m with m in [sqrt(1/2), sqrt(2)) and
// ln m = 2 atanh(s), s = (m - 1) / (m + 1).
double logDouble(double x, int& e) {
    double m = std::frexp(x, &e);
    if (m < 0x1.6a09e667f3bcdp-1) m *= 2, e -= 1;
    const double f = m - 1;
    const double s = f / (2 + f), s2 = s * s;
    constexpr double kOdd[] = {1.0 / 21, 1.0 / 19, 1.0 / 17, 1.0 / 15, 1.0 / 13, 1.0 / 11,
                               1.0 / 9,  1.0 / 7,  1.0 / 5,  1.0 / 3,  1.0};
    double p = kOdd[0];
    for (std::size_t i = 1; i < std::size(kOdd); ++i) p = p * s2 + kOdd[i];
    return 2 * s * p;
}

// The special values shared by the logarithms; false when x needs the real work.
bool logSpecial(float x, float& out) {
    if (std::isnan(x)) return out = x, true;
    if (x < 0) return out = kNaN, true;
    if (x == 0) return out = -kInf, true;
    if (std::isinf(x)) return out = x, true;
    return false;
}

}  // namespace

float sin(float x) {
    if (x == 0) return x;  // keeps the sign of zero
    if (!std::isfinite(x)) return kNaN;
    return static_cast<float>(sinTurned(x, 0));
}

float cos(float x) {
    if (!std::isfinite(x)) return kNaN;
    return static_cast<float>(sinTurned(x, 1));
}

void sincos(float x, float* s, float* c) {
    *s = sin(x);
    *c = cos(x);
}

float tan(float x) {
    if (x == 0) return x;
    if (!std::isfinite(x)) return kNaN;
    return static_cast<float>(sinTurned(x, 0) / sinTurned(x, 1));
}

float atan(float x) {
    if (x == 0 || std::isnan(x)) return x;
    if (std::isinf(x)) return static_cast<float>(std::copysign(kHalfPi, x));
    return static_cast<float>(std::copysign(atanPositive(std::fabs(static_cast<double>(x))), x));
}

float atan2(float y, float x) {
    if (std::isnan(x) || std::isnan(y)) return x + y;
    double a;
    if (y == 0) {
        a = std::signbit(x) ? kPi : 0;
    } else if (std::isinf(x)) {
        if (std::isinf(y)) a = x > 0 ? kQuarterPi : 3 * kQuarterPi;
        else a = x > 0 ? 0 : kPi;
    } else if (x == 0 || std::isinf(y)) {
        a = kHalfPi;
    } else {
        a = atanPositive(std::fabs(static_cast<double>(y)) / std::fabs(static_cast<double>(x)));
        if (x < 0) a = kPi - a;
    }
    return static_cast<float>(std::copysign(a, y));
}

float asin(float x) {
    if (x == 0 || std::isnan(x)) return x;
    const double d = std::fabs(static_cast<double>(x));
    if (d > 1) return kNaN;
    const double a = d == 1 ? kHalfPi : atanPositive(d / std::sqrt((1 - d) * (1 + d)));
    return static_cast<float>(std::copysign(a, x));
}

float acos(float x) {
    if (std::isnan(x)) return x;
    const double d = x;
    if (std::fabs(d) > 1) return kNaN;
    if (d == -1) return static_cast<float>(kPi);
    // 2 atan(sqrt((1 - x) / (1 + x))): no cancellation near either end.
    return static_cast<float>(2 * atanPositive(std::sqrt((1 - d) / (1 + d))));
}

float exp(float x) {
    if (std::isnan(x)) return x;
    if (std::isinf(x)) return x > 0 ? x : 0.0f;
    return static_cast<float>(expDouble(x));
}

float exp2(float x) {
    if (std::isnan(x)) return x;
    if (x > 200) return kInf;
    if (x < -200) return 0;
    // Whole powers of two come out exact.
    const double k = roundNearest(x);
    return static_cast<float>(scale(expDouble((x - k) * kLn2), static_cast<int>(k)));
}

float log(float x) {
    float out;
    if (logSpecial(x, out)) return out;
    int e;
    const double m = logDouble(x, e);
    return static_cast<float>(e * kLn2Hi + (e * kLn2Lo + m));
}

float log2(float x) {
    float out;
    if (logSpecial(x, out)) return out;
    int e;
    const double m = logDouble(x, e);
    return static_cast<float>(e + m / kLn2);
}

float log10(float x) {
    float out;
    if (logSpecial(x, out)) return out;
    int e;
    const double m = logDouble(x, e);
    return static_cast<float>((e * kLn2Hi + (e * kLn2Lo + m)) / kLn10);
}

float pow(float x, float y) {
    if (y == 0 || x == 1) return 1;
    if (std::isnan(x) || std::isnan(y)) return x + y;
    const bool yInt = std::isinf(y) || y == std::rint(y);
    // Floats this large are all even.
    const bool yOdd = yInt && !std::isinf(y) && std::fabs(y) < 0x1p24f && std::fmod(y, 2.0f) != 0;
    if (x == 0) {
        if (y < 0) return yOdd ? std::copysign(kInf, x) : kInf;
        return yOdd ? x : 0.0f;
    }
    if (std::isinf(y)) {
        const float ax = std::fabs(x);
        if (ax == 1) return 1;
        return (ax < 1) == (y < 0) ? kInf : 0.0f;
    }
    if (std::isinf(x)) {
        if (x > 0) return y < 0 ? 0.0f : kInf;
        if (y < 0) return yOdd ? -0.0f : 0.0f;
        return yOdd ? -kInf : kInf;
    }
    double sign = 1;
    if (x < 0) {
        if (!yInt) return kNaN;
        if (yOdd) sign = -1;
        x = -x;
    }
    int e;
    const double m = logDouble(x, e);
    const double lnx = e * kLn2Hi + (e * kLn2Lo + m);
    return static_cast<float>(sign * expDouble(y * lnx));
}

}  // namespace yoink::pmath_reference
