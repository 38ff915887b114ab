#include "engine/core/portable_math_series.h"

#include <cstddef>
#include <cstring>
#include <iterator>

// Built with -ffp-contract=off (engine/core/CMakeLists.txt): every operation rounds on its own,
// the same on every target. Only exact library calls are used here (sqrt, ldexp, frexp, fmod).
namespace yoink::pmath::series {

// Taylor series on |r| <= pi/4: the first left-out term is below 1e-16 of the result.
double sinSeries(double r) {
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

double cosSeries(double r) {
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

double sinTurned(double r, int q, int quarter) {
    q = (q + quarter) & 3;
    const double v = (q & 1) ? cosSeries(r) : sinSeries(r);
    return q & 2 ? -v : v;
}

// Folded onto [0, 1], then halved twice (atan t = 2 atan(t / (1 + sqrt(1 + t^2)))) onto
// [0, tan(pi/16)], where the series needs eleven terms.
double atanSeries(double a) {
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

// ldexp's answer, without its call while the result is normal.
double scale(double p, int k) {
    if (k < -1000 || k > 1000) return std::ldexp(p, k);
    const std::uint64_t bits = static_cast<std::uint64_t>(k + 1023) << 52;
    double two;
    std::memcpy(&two, &bits, sizeof two);
    return p * two;
}

// x = k ln2 + r, |r| <= ln2 / 2.
double expSeries(double x) {
    if (x > 710) return HUGE_VAL;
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

// ln m = 2 atanh(s), s = (m - 1) / (m + 1).
double logSeries(double x, int& e) {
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

}  // namespace yoink::pmath::series
