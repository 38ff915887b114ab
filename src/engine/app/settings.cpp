/*
 * Keeps settings as text under flat dotted keys, next to a note of where each came from, and turns
 * them into numbers or switches only when asked. TOML is parsed whole, then flattened through
 * set(), which command line assignments use too. Since set() replaces what a key held, the last
 * caller wins, so the file has to be loaded before the assignments meant to override it. check()
 * only reports on the stored text and changes nothing; the number and switch getters do not
 * consult it and return the fallback for text they cannot read.
 */
#include "engine/app/settings.h"

#include <toml++/toml.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fmt/format.h>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"

namespace yoink::app {

namespace {
// Arrays, dates and times have no setting to go to; they are kept as a marker the check rejects.
constexpr std::string_view kNotAValue = "\x01(not a value)";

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

// True only when strtod uses up the whole text and the result is finite, so "12x", "inf" and "nan"
// fail. Empty text needs its own test: strtod would stop at its start, which is also its end, and
// it would pass as 0.
bool parseNumber(const std::string& text, double& v) {
    if (text.empty()) return false;
    char* end = nullptr;
    v = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(v);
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
                // For an Int from 1 to 10, "3" passes, "2.5" fails because it truncates to 2, and
                // "11" fails the range; both ends are allowed. parseNumber has to come first, as
                // it sets n.
                const bool ok =
                    parseNumber(value, n) && (!isInt || n == std::trunc(n)) && n >= rule->min && n <= rule->max;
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
                // Takes one choice per pass. With "low|high" and the value "high", the first pass
                // compares "low" and leaves "high"; the second finds no bar, so substr takes all
                // that is left and matches.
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
    try {
        // Parsing ends before the first set(), so a text with a syntax error changes no setting.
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
    int v = fallback;
    // Reads a leading whole number and reports an error when there is none or it does not fit an
    // int; "12px" gives 12.
    auto [p, ec] = std::from_chars(it->second.data(), it->second.data() + it->second.size(), v);
    return ec == std::errc() ? v : fallback;
}

float Settings::getFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // stof throws when the text starts with no number or the number is outside float's range; both
    // end in the fallback.
    try {
        return std::stof(it->second);
    } catch (...) {
        return fallback;
    }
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
