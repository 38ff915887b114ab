#pragma once
// The long series that define portable_math's results, the same bits on every target. They are
// slow; the fast paths in portable_math.cpp round to the same float as these for every input
// and fall back to them whenever a result lies too near a rounding boundary to tell. Any change
// here changes the game's replays: leave them as they are.
#include <cmath>
#include <cstdint>

namespace yoink::pmath::series {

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

// The nearest whole number, ties to even, as rint in the default rounding mode but without
// its call: adding 1.5 * 2^52 leaves no bits below the units.
inline double roundNearest(double v) {
    if (!(std::fabs(v) < 0x1p51)) return v;
    constexpr double kShift = 0x1.8p52;
    return (v + kShift) - kShift;
}

// x = r + q * pi/2 with |r| <= pi/4; q in 0..3. Huge angles are first folded into one turn
// (deterministic, if not exact: no game angle comes near).
inline double reduce(double x, int& q) {
    if (std::fabs(x) > 0x1p19) x = std::fmod(x, 2 * kPi);
    const double k = roundNearest(x * kTwoOverPi);
    q = static_cast<int>(static_cast<std::int64_t>(k) & 3);
    return ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
}

// sin r and cos r for |r| <= pi/4.
double sinSeries(double r);
double cosSeries(double r);
// sin (quarter 0) or cos (quarter 1) of x = r + q pi/2 from the series.
double sinTurned(double r, int q, int quarter);
// atan a for finite a >= 0.
double atanSeries(double a);
// e^x for finite x.
double expSeries(double x);
// p * 2^k, exact while the result is a normal number.
double scale(double p, int k);
// ln of the mantissa m of a finite x > 0, x = m 2^e, m in [sqrt(1/2), sqrt(2)).
double logSeries(double x, int& e);

}  // namespace yoink::pmath::series
