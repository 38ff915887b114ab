/*
 * Upper-cases UTF-8 text one character at a time: decode turns bytes into a code point, upperOf
 * maps it and encode writes the result back. One character always gives one character, so ß stays
 * as it is, yet the byte length can change: a Turkish i takes one byte and its capital U+0130
 * takes two.
 */
#include "locale/upper_case.h"

#include "engine/app/application.h"

namespace yoink {

namespace {

// Ranges of capital + small pairs; the capitals sit on `upperParity` (0 even, 1 odd).
struct PairRange {
    char32_t first, last;
    char32_t upperParity;
};
// Each range starts on a capital and ends on a small letter, so that c - 1 stays inside it.
// Characters in the gaps between ranges come back unchanged.
constexpr PairRange kPairs[] = {
    {0x0100, 0x012F, 0}, {0x0132, 0x0137, 0}, {0x0139, 0x0148, 1}, {0x014A, 0x0177, 0}, {0x0179, 0x017E, 1},
    {0x01A0, 0x01A5, 0}, {0x01AF, 0x01B0, 1}, {0x01CD, 0x01DC, 1}, {0x01DE, 0x01EF, 0}, {0x01F8, 0x021F, 0},
    {0x0222, 0x0233, 0}, {0x0460, 0x0481, 0}, {0x048A, 0x04BF, 0}, {0x04C1, 0x04CE, 1}, {0x04D0, 0x052F, 0},
    {0x1E00, 0x1E95, 0}, {0x1EA0, 0x1EFF, 0},
};

char32_t upperOf(char32_t c, bool turkish) {
    if (c >= 'a' && c <= 'z') return turkish && c == 'i' ? 0x0130 : c - 0x20;
    if (c < 0x80) return c;
    // 0x00F7 is the division sign; shifted like its neighbours it would turn into the
    // multiplication sign 0x00D7.
    if ((c >= 0x00E0 && c <= 0x00FE && c != 0x00F7)) return c - 0x20;
    // Single cases come before the ranges because some lie inside one: final sigma 0x03C2 would
    // otherwise become 0x03A2 instead of 0x03A3.
    switch (c) {
        case 0x00B5: return 0x039C;  // micro sign -> capital mu
        case 0x00FF: return 0x0178;
        case 0x0131: return 'I';  // dotless i
        case 0x017F: return 'S';  // long s
        case 0x03AC: return 0x0386;
        case 0x03C2: return 0x03A3;  // final sigma
        case 0x03CC: return 0x038C;
        case 0x04CF: return 0x04C0;
        default: break;
    }
    if (c >= 0x03AD && c <= 0x03AF) return c - 0x25;
    if (c >= 0x03B1 && c <= 0x03CB) return c - 0x20;
    if (c >= 0x03CD && c <= 0x03CE) return c - 0x3F;
    if (c >= 0x0430 && c <= 0x044F) return c - 0x20;
    if (c >= 0x0450 && c <= 0x045F) return c - 0x50;
    if (c >= 0xFF41 && c <= 0xFF5A) return c - 0x20;  // full-width Latin
    // 0x0101 is odd in an even range, so it becomes 0x0100; 0x013A is even in an odd range and
    // becomes 0x0139.
    for (const PairRange& r : kPairs)
        if (c >= r.first && c <= r.last) return (c & 1) == r.upperParity ? c : c - 1;  // the capital comes first
    return c;
}

// Decodes one well-formed UTF-8 sequence at `s[i]`; 0 bytes when it is not one.
std::size_t decode(std::string_view s, std::size_t i, char32_t& out) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b = byte(i);
    std::size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) return 0;
    // The mask strips the length marker from the first byte: C3 A9 gives 3, then (3 << 6) | 0x29 =
    // 0xE9.
    char32_t c = len == 1 ? b : b & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms (C0 80 would decode to 0, below the two-byte minimum 0x80), values
    // past Unicode's end and surrogates.
    if (c < kMin[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    out = c;
    return len;
}

void encode(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string upperCaseText(std::string_view utf8, std::string_view language) {
    const bool turkish = language == "Turkish";
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t c = 0;
        std::size_t len = decode(utf8, i, c);
        if (len == 0) {
            // Copies just one byte and tries again at the next, so a broken sequence does not
            // swallow the good text after it.
            out += utf8[i++];
            continue;
        }
        encode(upperOf(c, turkish), out);
        i += len;
    }
    return out;
}

std::string upperCaseText(std::string_view utf8) { return upperCaseText(utf8, app::systemLanguage()); }

}  // namespace yoink
