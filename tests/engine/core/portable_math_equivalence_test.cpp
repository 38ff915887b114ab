// The portable maths against their frozen reference: the same float, bit for bit, or every
// replay recorded so far would drift. By default over a spread of all float bit patterns and a
// sample of argument pairs; with YOINK_EXHAUSTIVE_MATH=1 over all 2^32 floats and 2^32 pairs
// (some 2.5 CPU hours; YOINK_MATH_THREADS threads, 6 unless told).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/portable_math.h"
#include "portable_math_reference.h"

namespace yoink {
namespace {

float fromBits(std::uint32_t b) {
    float f;
    std::memcpy(&f, &b, sizeof f);
    return f;
}

std::uint32_t bitsOf(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

bool exhaustive() {
    const char* e = std::getenv("YOINK_EXHAUSTIVE_MATH");
    return e && *e && std::string(e) != "0";
}

unsigned threadCount() {
    const char* t = std::getenv("YOINK_MATH_THREADS");
    const int asked = t ? std::atoi(t) : 6;
    return static_cast<unsigned>(std::clamp(asked, 1, 64));
}

// Runs check(i) for i in [0, count) on several threads, which take blocks of indices in turn
// (some ranges cost far more than others: huge angles, say); returns the number of false
// answers and the lowest index that gave one.
struct Mismatches {
    std::uint64_t count = 0;
    std::uint64_t first = 0;
};

Mismatches sweep(std::uint64_t count, const std::function<bool(std::uint64_t)>& check) {
    constexpr std::uint64_t kBlock = 1 << 16;
    std::atomic<std::uint64_t> next{0};
    std::vector<Mismatches> found(threadCount());
    std::vector<std::thread> threads;
    for (Mismatches& m : found)
        threads.emplace_back([&] {
            for (std::uint64_t from; (from = next.fetch_add(kBlock)) < count;)
                for (std::uint64_t i = from, end = std::min(count, from + kBlock); i < end; ++i)
                    if (!check(i) && m.count++ == 0) m.first = i;
        });
    for (std::thread& t : threads) t.join();
    Mismatches all;
    for (const Mismatches& m : found)
        if (m.count) {
            all.first = all.count ? std::min(all.first, m.first) : m.first;
            all.count += m.count;
        }
    return all;
}

// Every pattern once, or 2^20 of them a prime step apart: every binade, varied low bits.
std::uint64_t patternCount() { return std::uint64_t{1} << (exhaustive() ? 32 : 20); }
std::uint32_t pattern(std::uint64_t i) {
    return exhaustive() ? static_cast<std::uint32_t>(i) : static_cast<std::uint32_t>(i * 4099);
}

struct Unary {
    const char* name;
    float (*ours)(float);
    float (*reference)(float);
};

float sinOf(float x, void (*f)(float, float*, float*)) {
    float s, c;
    f(x, &s, &c);
    return s;
}
float cosOf(float x, void (*f)(float, float*, float*)) {
    float s, c;
    f(x, &s, &c);
    return c;
}

TEST(PortableMathEquivalenceTest, UnaryFunctionsMatchTheReferenceOnEveryFloat) {
    const Unary cases[] = {
        {"sin", pmath::sin, pmath_reference::sin},
        {"cos", pmath::cos, pmath_reference::cos},
        {"sincos sin", [](float x) { return sinOf(x, pmath::sincos); },
         [](float x) { return sinOf(x, pmath_reference::sincos); }},
        {"sincos cos", [](float x) { return cosOf(x, pmath::sincos); },
         [](float x) { return cosOf(x, pmath_reference::sincos); }},
        {"tan", pmath::tan, pmath_reference::tan},
        {"asin", pmath::asin, pmath_reference::asin},
        {"acos", pmath::acos, pmath_reference::acos},
        {"atan", pmath::atan, pmath_reference::atan},
        {"exp", pmath::exp, pmath_reference::exp},
        {"exp2", pmath::exp2, pmath_reference::exp2},
        {"log", pmath::log, pmath_reference::log},
        {"log2", pmath::log2, pmath_reference::log2},
        {"log10", pmath::log10, pmath_reference::log10},
    };
    for (const Unary& c : cases) {
        const Mismatches m = sweep(patternCount(), [&](std::uint64_t i) {
            const float x = fromBits(pattern(i));
            return bitsOf(c.ours(x)) == bitsOf(c.reference(x));
        });
        const float x = fromBits(pattern(m.first));
        EXPECT_EQ(m.count, 0u) << c.name << ", first at " << std::hexfloat << x << ": " << c.ours(x) << ", not "
                               << c.reference(x);
    }
}

// Pairs: random bit patterns (every size and sign), and the shapes the game and the special
// cases use: angles' coordinates, ratios near the table's sixteenths, bases near 1 with large
// exponents, whole exponents of negative bases.
std::uint64_t mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::pair<float, float> pairOf(std::uint64_t i, bool forPow) {
    std::uint64_t state = i * 0x9E3779B97F4A7C15ull;
    auto random = [&] { return mix(state += 0x9E3779B97F4A7C15ull); };
    const std::uint64_t r = random();
    const std::uint32_t a = static_cast<std::uint32_t>(r), b = static_cast<std::uint32_t>(r >> 32);
    auto unit = [&] { return static_cast<float>(random() >> 40) / static_cast<float>(1 << 24); };
    switch (i % 5) {
        case 0: return {fromBits(a), fromBits(b)};
        case 1: return {(unit() - 0.5f) * 40, (unit() - 0.5f) * 40};
        case 2:
            if (forPow) return {1 + (unit() - 0.5f) * 0x1p-10f, (unit() - 0.5f) * 2e6f};
            {
                const float x = 0.01f + unit() * 10, step = static_cast<float>(1 + (r >> 60)) / 32;
                return {x * step * (1 + (unit() - 0.5f) * 0x1p-20f), x};
            }
        case 3:
            if (forPow) return {-unit() * 8, static_cast<float>(static_cast<int>(unit() * 60) - 30)};
            return {fromBits(a & 0x807fffff) * 0x1p40f, fromBits(b)};
        default: return {unit() * 4, (unit() - 0.5f) * 60};
    }
}

TEST(PortableMathEquivalenceTest, Atan2AndPowMatchTheReferenceOnALargeSample) {
    const std::uint64_t count = exhaustive() ? (std::uint64_t{1} << 32) : (std::uint64_t{1} << 20);
    struct Binary {
        const char* name;
        float (*ours)(float, float);
        float (*reference)(float, float);
        bool forPow;
    } cases[] = {{"atan2", pmath::atan2, pmath_reference::atan2, false},
                 {"pow", pmath::pow, pmath_reference::pow, true}};
    for (const Binary& c : cases) {
        const Mismatches m = sweep(count, [&](std::uint64_t i) {
            const auto [u, v] = pairOf(i, c.forPow);
            return bitsOf(c.ours(u, v)) == bitsOf(c.reference(u, v));
        });
        const auto [u, v] = pairOf(m.first, c.forPow);
        EXPECT_EQ(m.count, 0u) << c.name << ", first at " << std::hexfloat << u << ", " << v << ": " << c.ours(u, v)
                               << ", not " << c.reference(u, v);
    }
}

}  // namespace
}  // namespace yoink
