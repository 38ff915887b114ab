/*
 * Turns one stored column value into an int, a status and a short text for messages.
 * decodePrefInt() starts from Invalid with the fallback, and each type's branch fills in the text
 * and raises the status only when the value is exactly an int in 32-bit range.
 */
#include "engine/prefs/pref_value.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>

namespace yoink {

namespace {
// Control bytes become '?', so a message stays on one line. The cut counts bytes, so it can split
// a UTF-8 character.
std::string shownText(std::string_view bytes) {
    constexpr std::size_t kMax = 40;  // a message, not a dump
    std::string out = "'";
    for (char c : bytes.substr(0, kMax)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    if (bytes.size() > kMax) out += "...";
    return out + "'";
}

bool inIntRange(std::int64_t v) { return v >= INT_MIN && v <= INT_MAX; }
}  // namespace

PrefInt decodePrefInt(const PrefValue& v, int fallback) {
    PrefInt out{PrefStatus::Invalid, fallback, {}};
    switch (v.type) {
        case PrefValue::Integer:
            out.shown = std::to_string(v.integer);
            // 2147483648 is one too large: it stays Invalid with the fallback, but is still shown.
            if (inIntRange(v.integer)) out = {PrefStatus::Ok, static_cast<int>(v.integer), out.shown};
            return out;
        case PrefValue::Real: {
            char buf[40];
            // 17 significant digits tell any two doubles apart.
            std::snprintf(buf, sizeof buf, "%.17g", v.real);
            out.shown = buf;
            // Range test before the cast: casting an out-of-range double is undefined.
            if (std::isfinite(v.real) && v.real == std::trunc(v.real) && v.real >= INT_MIN && v.real <= INT_MAX)
                out = {PrefStatus::Converted, static_cast<int>(v.real), out.shown};
            return out;
        }
        case PrefValue::Text: {
            out.shown = shownText(v.bytes);
            std::int64_t n = 0;
            const char* end = v.bytes.data() + v.bytes.size();
            auto [p, ec] = std::from_chars(v.bytes.data(), end, n);
            // The whole text must be the number: "42" converts, while "42x", " 42" and "4.0" stay
            // Invalid.
            if (!v.bytes.empty() && ec == std::errc() && p == end && inIntRange(n))
                out = {PrefStatus::Converted, static_cast<int>(n), out.shown};
            return out;
        }
        case PrefValue::Blob: out.shown = "a blob of " + std::to_string(v.bytes.size()) + " bytes"; return out;
        case PrefValue::Null: out.shown = "NULL"; return out;
    }
    out.shown = "an unknown type";
    return out;
}

}  // namespace yoink
