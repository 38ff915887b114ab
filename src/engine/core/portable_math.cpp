#include "engine/core/portable_math.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/core/portable_math_series.h"
#include "engine/core/portable_math_tables.h"

// Built with -ffp-contract=off (engine/core/CMakeLists.txt): every operation rounds on its own,
// the same on every target.
//
// Each function first takes a short path (fewer terms, a table, no halving loop) whose double
// lies within a known number of units in its last place of the long series' double. When no
// float rounding boundary lies that close, both round to the same float; otherwise, a few times
// in a million, the series gives the answer. The slacks below are several times the worst
// difference, and tests/engine/core holds the check over every float.
namespace yoink::pmath {

namespace {

using namespace series;
using namespace tables;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

constexpr std::uint64_t kTrigSlack = 1 << 11;
constexpr std::uint64_t kAtanSlack = 1 << 11;
constexpr std::uint64_t kExpSlack = 1 << 10;
constexpr std::uint64_t kLogSlack = 1 << 10;
// pow's logarithm is off by a few units, which its product with y carries into the exponent.
constexpr std::uint64_t kPowSlack = 1 << 13;

// True when every double within `slack` units in the last place of v rounds to the float v
// rounds to: v is a normal float's size and its 29 bits below a float's last place are not
// within `slack` of a halfway point.
bool roundsSafely(double v, std::uint64_t slack) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const std::uint64_t exponent = (bits >> 52) & 0x7ff;
    if (exponent < 1023 - 126 || exponent > 1023 + 127) return false;
    constexpr std::uint64_t kHalfway = std::uint64_t{1} << 28;
    return (bits & 0x1fffffff) - (kHalfway - slack) > 2 * slack;
}

// The polynomials are near-minimax fits (Chebyshev economised) written in Estrin's form: fewer
// dependent steps than a Taylor series in Horner's.

// |r| <= pi/4; within 2^-45 of sin r, relatively.
double sinShort(double r) {
    const double z = r * r, z2 = z * z;
    const double p = (-0x1.5555555555167p-3 + 0x1.1111110fd2b5dp-7 * z) +
                     z2 * ((-0x1.a019fd986e698p-13 + 0x1.71d9a7d1c33a3p-19 * z) + z2 * -0x1.aa2757b5990c7p-26);
    return r + r * z * p;
}

// |r| <= pi/4; within 2^-51 of cos r.
double cosShort(double r) {
    const double z = r * r, z2 = z * z;
    const double p = (-0x1.ffffffffffffap-2 + 0x1.555555555411fp-5 * z) +
                     z2 * ((-0x1.6c16c1691abb6p-10 + 0x1.a019fc779d9c2p-16 * z) +
                           z2 * (-0x1.27e0f38a18c89p-22 + 0x1.1c0594d1f3164p-29 * z));
    return 1 + z * p;
}

// sin (quarter 0) or cos (quarter 1) of r + q pi/2, from the values at r.
double turned(double s, double c, int q, int quarter) {
    q = (q + quarter) & 3;
    const double v = (q & 1) ? c : s;
    return q & 2 ? -v : v;
}

// sin or cos of a finite x: only the kernel the quadrant needs.
float sinOrCos(float x, int quarter) {
    int q = 0;
    const double r = reduce(x, q);
    const int turn = (q + quarter) & 3;
    double v = (turn & 1) ? cosShort(r) : sinShort(r);
    if (!roundsSafely(v, kTrigSlack)) v = (turn & 1) ? cosSeries(r) : sinSeries(r);
    return static_cast<float>(turn & 2 ? -v : v);
}

// atan a for finite a >= 0, folded onto [0, 1] and then taken from the nearest sixteenth c:
// atan a = atan c + atan t, t = (a - c) / (1 + a c), |t| <= 1/32. Within 2^-47 relatively.
double atanShort(double a) {
    const bool inverted = a > 1;
    if (inverted) a = 1 / a;
    const double k = roundNearest(a * 16);
    const double c = k * 0.0625;
    const double t = (a - c) / (1 + a * c);  // a - c is exact
    const double z = t * t;
    const double p = -0x1.555555554716ap-2 + z * (0x1.999991980d712p-3 + z * -0x1.243cf259bad84p-3);
    const double r = kAtanOfSixteenths[static_cast<int>(k)] + (t + t * z * p);
    return inverted ? kHalfPi - r : r;
}

// 2^(k/32) e^r for |r| <= ln2/64 and |k| < 2^13; within 2^-50 relatively.
double expSteps(double r, std::int64_t k) {
    const double r2 = r * r;
    const double p = 1 + r +
                     r2 * ((0x1.fffffffff573dp-2 + 0x1.555555554dccap-3 * r) +
                           r2 * (0x1.5555acf8ea265p-5 + 0x1.11114faa7a52ep-7 * r));
    std::uint64_t bits;
    std::memcpy(&bits, &kExp2Steps[k & 31], sizeof bits);
    bits += static_cast<std::uint64_t>(k >> 5) << 52;
    double step;
    std::memcpy(&step, &bits, sizeof step);
    return step * p;
}

// e^x for |x| < kExpShortRange: x = k ln2/32 + r.
constexpr double kExpShortRange = 104;  // past both ends of the floats' e^x

double expShort(double x) {
    constexpr double kLn2Over32Hi = 0x1.62e42fefa2000p-6;  // 40 bits: k times it is exact
    constexpr double kLn2Over32Lo = 0x1.9ef35793c7673p-46;
    const double k = roundNearest(x * 0x1.71547652b82fep+5);
    const double r = (x - k * kLn2Over32Hi) - k * kLn2Over32Lo;
    return expSteps(r, static_cast<std::int64_t>(k));
}

// ln x = e ln2 + m.
struct LogParts {
    int e;
    double m;
    double ln() const { return e * kLn2Hi + (e * kLn2Lo + m); }
};

// For a normal float x > 0: x = 2^e m with m in [sqrt(1/2), sqrt(2)) read from the bits, and
// ln m = -ln(step) + ln(1 + u), u = m step - 1 exact, |u| < 2^-8. Within 2^-50 relatively.
LogParts logShort(float x) {
    std::uint32_t ix;
    std::memcpy(&ix, &x, sizeof ix);
    const std::uint32_t offset = ix - 0x3f3504f4;  // the float nearest above sqrt(1/2)
    const int e = static_cast<std::int32_t>(offset) >> 23;
    const std::uint32_t j = (offset >> 16) & 127;
    const std::uint32_t mBits = ix - (static_cast<std::uint32_t>(e) << 23);
    float m;
    std::memcpy(&m, &mBits, sizeof m);
    const double u = static_cast<double>(m) * kLogSteps[j] - 1;
    const double z = u * u;
    const double p = u - 0.5 * z +
                     u * z *
                         ((0x1.555555553f23fp-2 + -0x1.ffffffff9ee7ep-3 * u) +
                          z * (0x1.999adbeb119dfp-3 + -0x1.5556b5de9ba5ap-3 * u));
    return {e, kMinusLogOfSteps[j] + p};
}

// The same split from the series.
LogParts logLong(float x) {
    LogParts l;
    l.m = logSeries(x, l.e);
    return l;
}

bool isNormal(float x) { return std::fabs(x) >= std::numeric_limits<float>::min(); }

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
    return sinOrCos(x, 0);
}

float cos(float x) {
    if (!std::isfinite(x)) return kNaN;
    return sinOrCos(x, 1);
}

void sincos(float x, float* s, float* c) {
    if (x == 0 || !std::isfinite(x)) {
        *s = sin(x);
        *c = cos(x);
        return;
    }
    int q = 0;
    const double r = reduce(x, q);
    const double sr = sinShort(r), cr = cosShort(r);
    double vs = turned(sr, cr, q, 0), vc = turned(sr, cr, q, 1);
    if (!roundsSafely(vs, kTrigSlack)) vs = sinTurned(r, q, 0);
    if (!roundsSafely(vc, kTrigSlack)) vc = sinTurned(r, q, 1);
    *s = static_cast<float>(vs);
    *c = static_cast<float>(vc);
}

float tan(float x) {
    if (x == 0) return x;
    if (!std::isfinite(x)) return kNaN;
    int q = 0;
    const double r = reduce(x, q);
    const double sr = sinShort(r), cr = cosShort(r);
    const double v = turned(sr, cr, q, 0) / turned(sr, cr, q, 1);
    if (roundsSafely(v, kTrigSlack)) return static_cast<float>(v);
    return static_cast<float>(sinTurned(r, q, 0) / sinTurned(r, q, 1));
}

float atan(float x) {
    if (x == 0 || std::isnan(x)) return x;
    if (std::isinf(x)) return static_cast<float>(std::copysign(kHalfPi, x));
    const double a = std::fabs(static_cast<double>(x));
    double v = atanShort(a);
    if (!roundsSafely(v, kAtanSlack)) v = atanSeries(a);
    return static_cast<float>(std::copysign(v, x));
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
        const double ratio = std::fabs(static_cast<double>(y)) / std::fabs(static_cast<double>(x));
        a = atanShort(ratio);
        if (x < 0) a = kPi - a;
        if (!roundsSafely(a, kAtanSlack)) {
            a = atanSeries(ratio);
            if (x < 0) a = kPi - a;
        }
    }
    return static_cast<float>(std::copysign(a, y));
}

float asin(float x) {
    if (x == 0 || std::isnan(x)) return x;
    const double d = std::fabs(static_cast<double>(x));
    if (d > 1) return kNaN;
    double v = kHalfPi;
    if (d != 1) {
        const double a = d / std::sqrt((1 - d) * (1 + d));
        v = atanShort(a);
        if (!roundsSafely(v, kAtanSlack)) v = atanSeries(a);
    }
    return static_cast<float>(std::copysign(v, x));
}

float acos(float x) {
    if (std::isnan(x)) return x;
    const double d = x;
    if (std::fabs(d) > 1) return kNaN;
    if (d == -1) return static_cast<float>(kPi);
    // 2 atan(sqrt((1 - x) / (1 + x))): no cancellation near either end.
    const double a = std::sqrt((1 - d) / (1 + d));
    const double v = 2 * atanShort(a);
    if (roundsSafely(v, kAtanSlack)) return static_cast<float>(v);
    return static_cast<float>(2 * atanSeries(a));
}

float exp(float x) {
    if (std::isnan(x)) return x;
    if (std::isinf(x)) return x > 0 ? x : 0.0f;
    if (std::fabs(x) < kExpShortRange) {
        const double v = expShort(x);
        if (roundsSafely(v, kExpSlack)) return static_cast<float>(v);
    }
    return static_cast<float>(expSeries(x));
}

float exp2(float x) {
    if (std::isnan(x)) return x;
    if (x > 200) return kInf;
    if (x < -200) return 0;
    // x 32 = k + f exactly; whole powers of two come out exact.
    const double y = static_cast<double>(x) * 32, k = roundNearest(y);
    const double v = expSteps((y - k) * 0x1.62e42fefa39efp-6, static_cast<std::int64_t>(k));
    if (roundsSafely(v, kExpSlack)) return static_cast<float>(v);
    const double whole = roundNearest(x);
    return static_cast<float>(scale(expSeries((x - whole) * kLn2), static_cast<int>(whole)));
}

float log(float x) {
    float out;
    if (logSpecial(x, out)) return out;
    if (isNormal(x)) {
        const double v = logShort(x).ln();
        if (roundsSafely(v, kLogSlack)) return static_cast<float>(v);
    }
    return static_cast<float>(logLong(x).ln());
}

float log2(float x) {
    float out;
    if (logSpecial(x, out)) return out;
    if (isNormal(x)) {
        const LogParts l = logShort(x);
        const double v = l.e + l.m * kInvLn2;
        if (roundsSafely(v, kLogSlack)) return static_cast<float>(v);
    }
    const LogParts l = logLong(x);
    return static_cast<float>(l.e + l.m / kLn2);
}

float log10(float x) {
    float out;
    if (logSpecial(x, out)) return out;
    if (isNormal(x)) {
        const double v = logShort(x).ln() * 0x1.bcb7b1526e50ep-2;  // 1 / ln 10
        if (roundsSafely(v, kLogSlack)) return static_cast<float>(v);
    }
    return static_cast<float>(logLong(x).ln() / kLn10);
}

float pow(float x, float y) {
    if (y == 0 || x == 1) return 1;
    if (std::isnan(x) || std::isnan(y)) return x + y;
    const bool yInt = std::isinf(y) || y == roundNearest(y);
    // Floats this large are all even.
    const bool yOdd = yInt && !std::isinf(y) && std::fabs(y) < 0x1p24f && (static_cast<std::int32_t>(y) & 1);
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
    if (isNormal(x)) {
        const double t = y * logShort(x).ln();
        if (std::fabs(t) < kExpShortRange) {
            const double v = sign * expShort(t);
            if (roundsSafely(v, kPowSlack)) return static_cast<float>(v);
        }
    }
    return static_cast<float>(sign * expSeries(y * logLong(x).ln()));
}

}  // namespace yoink::pmath
