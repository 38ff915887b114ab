#include "engine/app/settings.h"

#include <toml++/toml.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <iterator>
#include <locale>
#include <sstream>
#include <type_traits>

#include "engine/core/log.h"

namespace yoink::app {

namespace {
// Arrays, dates and times have no setting to go to; they are kept as a marker the check rejects.
constexpr std::string_view kNotAValue = "\x01(not a value)";
// A settings file is a few lines; these bounds keep a hostile one from costing more.
constexpr std::size_t kMaxBytes = 1 << 20;
constexpr std::size_t kMaxNesting = 64;

// Recurses into tables and joins the names with dots: width = 800 under [video] becomes
// "video.width" holding "800".
void flatten(const toml::table& table, const std::string& prefix, Settings& out, const std::string& origin) {
    for (auto&& [k, node] : table) {
        std::string key = prefix.empty() ? std::string(k.str()) : prefix + "." + std::string(k.str());
        // The type first: asking a float node for an int converts, and a huge float cannot be one.
        if (auto* sub = node.as_table()) flatten(*sub, key, out, origin);
        else if (auto* str = node.as_string()) out.set(key, str->get(), origin);
        else if (auto* b = node.as_boolean()) out.set(key, b->get() ? "true" : "false", origin);
        else if (auto* i = node.as_integer()) out.set(key, std::to_string(i->get()), origin);
        else if (auto* d = node.as_floating_point()) out.set(key, fmt::format("{}", d->get()), origin);
        else out.set(key, std::string(kNotAValue), origin);
    }
}

// The one reading of a number, for the check and for the game alike: the whole text or nothing
// (no blanks, no hex, no trailing letters), and finite.
// A decimal number as from_chars reads one: an optional minus, digits with at most one point,
// an optional exponent. Nothing else (no plus, blank, hex, inf or nan).
bool isDecimalNumber(std::string_view t) {
    std::size_t i = t.starts_with('-') ? 1 : 0, digits = 0;
    auto run = [&] {
        std::size_t n = 0;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++n;
        return n;
    };
    digits += run();
    if (i < t.size() && t[i] == '.') ++i, digits += run();
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        if (run() == 0) return false;
    }
    return i == t.size();
}

template <class T>
bool parseWhole(std::string_view text, T& v) {
    if constexpr (std::is_floating_point_v<T>) {
        // The web's C++ library has no from_chars for floating point: the same grammar is checked
        // first, then read in the classic locale.
        if (!isDecimalNumber(text)) return false;
        std::istringstream in{std::string(text)};
        in.imbue(std::locale::classic());
        in >> v;
        return !in.fail() && std::isfinite(v);
    } else {
        const char* end = text.data() + text.size();
        auto [p, ec] = std::from_chars(text.data(), end, v);
        return ec == std::errc() && p == end;
    }
}

// Why toml++ must not see `t` (empty when it may). toml++ recurses once per table of a dotted key
// ([a.b.c] or a.b.c = 1) with no limit of its own, so a key thousands deep overflows the stack:
// this bounds from above the nesting the text can build (the tables of the last header, the dots
// of the keys on the current line and the brackets open). It also keeps out a NUL byte, which
// TOML never holds and toml++ takes for the end.
std::string refusedBeforeParsing(std::string_view t) {
    auto at = [&](std::size_t i) { return fmt::format("line {}: ", 1 + std::count(t.begin(), t.begin() + i, '\n')); };
    if (const auto nul = t.find('\0'); nul != std::string_view::npos) return at(nul) + "a NUL byte";
    std::size_t tables = 0, keys = 0;
    std::string open;  // the brackets and braces open, innermost last
    bool inKey = true, inHeader = false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '"' || c == '\'') {
            const std::size_t quotes = t.substr(i, 3) == std::string(3, c) ? 3 : 1;
            const std::string close(quotes, c);
            std::size_t j = i + quotes;
            while (j < t.size() && t.compare(j, quotes, close) != 0) j += (c == '"' && t[j] == '\\') ? 2 : 1;
            // """a"""" ends with a quote in the text: a closing run may be up to two longer.
            for (int extra = 0; quotes == 3 && extra < 2 && j + 3 < t.size() && t[j + 3] == c; ++extra) ++j;
            i = j + quotes - 1;
            continue;
        }
        if (c == '#') {
            while (i + 1 < t.size() && t[i + 1] != '\n') ++i;
        } else if (c == '\n' && open.empty()) {
            inKey = true, keys = 0;
        } else if (inHeader) {
            if (c == '.') ++tables;
            if (c == ']') inHeader = false, inKey = false, i += t.substr(i, 2) == "]]" ? 1 : 0;
        } else if (c == '[' && inKey && open.empty()) {
            const bool ofTables = t.substr(i, 2) == "[[";
            inHeader = true, tables = ofTables ? 2 : 1, i += ofTables ? 1 : 0;
        } else if (c == '[' || c == '{') {
            open += c;
            inKey = c == '{';
        } else if (c == ']' || c == '}') {
            if (!open.empty()) open.pop_back();
            inKey = false;
        } else if (c == '=') {
            inKey = false;
        } else if (c == ',') {
            inKey = !open.empty() && open.back() == '{';
        } else if (c == '.' && inKey) {
            ++keys;
        }
        if (tables + keys + open.size() > kMaxNesting)
            return at(i) + fmt::format("tables nested deeper than {}", kMaxNesting);
    }
    return {};
}

std::string shown(const std::string& value) {
    if (value == kNotAValue) return "a value that is no number, text or switch";
    return "'" + value + "'";
}
}  // namespace

SettingsCheck Settings::check(std::span<const SettingRule> rules) const {
    SettingsCheck out;
    for (const auto& [key, value] : values_) {
        const auto origin = origins_.find(key);
        const std::string where = (origin == origins_.end() ? std::string("--set") : origin->second) + ": " + key;
        const SettingRule* rule = nullptr;
        for (const SettingRule& s : rules)
            if (s.key == key) rule = &s;
        if (!rule) {
            out.warnings.push_back(where + ": no such setting (ignored)");
            continue;
        }
        double n = 0;
        switch (rule->kind) {
            case SettingRule::Bool:
                if (value != "true" && value != "false" && value != "1" && value != "0" && value != "yes" &&
                    value != "no")
                    out.errors.push_back(where + ": expected true or false, got " + shown(value));
                break;
            case SettingRule::Int:
            case SettingRule::Number: {
                const bool isInt = rule->kind == SettingRule::Int;
                long long whole = 0;
                const bool parsed = isInt ? parseWhole(value, whole) : parseWhole(value, n);
                if (isInt) n = static_cast<double>(whole);
                const bool ok = parsed && n >= rule->min && n <= rule->max;
                if (!ok)
                    out.errors.push_back(fmt::format("{}: expected {} from {} to {}, got {}", where,
                                                     isInt ? "a whole number" : "a number", rule->min, rule->max,
                                                     shown(value)));
                break;
            }
            case SettingRule::Text:
                if (value == kNotAValue) out.errors.push_back(where + ": expected a text, got " + shown(value));
                break;
            case SettingRule::Choice: {
                bool found = false;
                std::string_view rest = rule->choices;
                while (!found && !rest.empty()) {
                    const auto bar = rest.find('|');
                    found = rest.substr(0, bar) == value;
                    rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
                }
                if (!found)
                    out.errors.push_back(where + ": expected one of " + std::string(rule->choices) + ", got " +
                                         shown(value));
                break;
            }
        }
    }
    return out;
}

bool Settings::loadFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return true;
    if (!std::filesystem::is_regular_file(file, ec)) {
        log::errorf("settings {}: not a regular file", file.string());
        return false;
    }
    if (std::filesystem::file_size(file, ec) > kMaxBytes) {
        log::errorf("settings {}: larger than {} KiB", file.string(), kMaxBytes / 1024);
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.good() && !in.eof()) {
        log::errorf("settings {}: cannot be read", file.string());
        return false;
    }
    return loadText(text, file.string(), file.filename().string());
}

bool Settings::loadText(std::string_view toml, const std::string& origin) { return loadText(toml, origin, origin); }

bool Settings::loadText(std::string_view text, const std::string& where, const std::string& origin) {
    if (text.size() > kMaxBytes) {
        log::errorf("settings {}: larger than {} KiB", where, kMaxBytes / 1024);
        return false;
    }
    if (const std::string refused = refusedBeforeParsing(text); !refused.empty()) {
        log::errorf("settings {}: {}", where, refused);
        return false;
    }
    try {
        toml::table table = toml::parse(text, where);
        flatten(table, "", *this, origin);
        return true;
    } catch (const toml::parse_error& e) {
        log::errorf("settings {}: {} (line {})", where, e.description(), e.source().begin.line);
        return false;
    }
}

bool Settings::setFromText(std::string_view assignment) {
    // Splits at the first '=', so a value may hold more of them: "a.b=c=d" sets "a.b" to "c=d". An
    // empty key is refused, an empty value is kept.
    auto eq = assignment.find('=');
    if (eq == std::string_view::npos || eq == 0) return false;
    set(std::string(assignment.substr(0, eq)), std::string(assignment.substr(eq + 1)));
    return true;
}

std::string Settings::getString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string(fallback) : it->second;
}

int Settings::getInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    int v = 0;
    return parseWhole(it->second, v) ? v : fallback;
}

float Settings::getFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    double v = 0;
    return parseWhole(it->second, v) ? static_cast<float>(v) : fallback;
}

bool Settings::getBool(std::string_view key, bool fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // The same six spellings check() accepts, case included: "True" gives the fallback.
    if (it->second == "true" || it->second == "1" || it->second == "yes") return true;
    if (it->second == "false" || it->second == "0" || it->second == "no") return false;
    return fallback;
}

}  // namespace yoink::app
