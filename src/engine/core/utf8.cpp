/*
 * Copies text while repairing it: validUtf8 asks sequenceLength about the front of the remaining
 * bytes, appends a well-formed sequence whole and puts U+FFFD in place of a bad byte.
 */
#include "engine/core/utf8.h"

namespace yoink {

namespace {
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the well-formed sequence at the start of `s`, or 0 (Unicode's table 3-7).
std::size_t sequenceLength(std::string_view s) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b = at(0);
    if (b < 0x80) return 1;
    std::size_t len = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // the second byte's range
    if (b >= 0xC2 && b <= 0xDF) len = 2;
    else if (b == 0xE0) len = 3, lo = 0xA0;
    else if (b == 0xED) len = 3, hi = 0x9F;  // no surrogates
    else if (b >= 0xE1 && b <= 0xEF) len = 3;
    else if (b == 0xF0) len = 4, lo = 0x90;
    else if (b == 0xF4) len = 4, hi = 0x8F;  // nothing past U+10FFFF
    else if (b >= 0xF1 && b <= 0xF3) len = 4;
    else return 0;
    // The size test comes first, so a cut sequence is never read past its end. E0 80 80 fails on
    // its second byte, which must be at least A0.
    if (s.size() < len || at(1) < lo || at(1) > hi) return 0;
    for (std::size_t i = 2; i < len; ++i)
        if (at(i) < 0x80 || at(i) > 0xBF) return 0;
    return len;
}
}  // namespace

std::string validUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const std::size_t n = sequenceLength(text);
        if (n == 0) {
            out += kReplacement;
            // Drops a single byte and rescans: E2 82 41 gives two replacements, then "A".
            text.remove_prefix(1);
        } else {
            out.append(text.substr(0, n));
            text.remove_prefix(n);
        }
    }
    return out;
}

}  // namespace yoink
