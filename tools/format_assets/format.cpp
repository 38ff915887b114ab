/*
 * Turns JSON text into its one canonical layout. formatText() parses the text, with DuplicateKeys
 * watching the parser's events, lets the caller's `simplify` edit the tree, then hands it to
 * write(). write() recurses: it tries a value on one line through oneLine() and breaks it over
 * several when it is too wide or must show its structure. Both take member order from
 * sortedMembers() and numbers from formatNumber(), so a value reads the same in either layout.
 */
#include "format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

namespace yoink::format_assets {

namespace {

using Json = nlohmann::json;

// The position in this array is the sort rank, so moving or inserting a key reorders the output of
// every file that uses it.
constexpr std::array<std::string_view, 24> kFirst{
    "template", "templates", "scene",       "objects",   "assets", "root",     "object",    "component",
    "type",     "instance",  "name",        "id",        "tag",    "layer",    "treeLayer", "active",
    "enabled",  "shape",     "standHeight", "transform", "feet",   "position", "rotation",  "scale"};
constexpr std::array<std::string_view, 4> kLast{"fields", "components", "override", "children"};

// Position of a key in the canonical order: listed first keys, then the rest by name, then the last.
std::pair<int, std::string_view> rank(std::string_view key) {
    // Ranks run 0 to 23 for the first keys, 24 for every unlisted key, and 25 to 28 for the last
    // ones. Only rank 24 carries the name, which breaks its ties alphabetically: "radius" sorts
    // after "scale" (23) and before "fields" (25).
    if (auto it = std::find(kFirst.begin(), kFirst.end(), key); it != kFirst.end())
        return {int(it - kFirst.begin()), {}};
    if (auto it = std::find(kLast.begin(), kLast.end(), key); it != kLast.end())
        return {int(kFirst.size() + 1 + (it - kLast.begin())), {}};
    return {int(kFirst.size()), key};
}

// The pairs point into `j`, which must stay alive and unchanged while they are used.
std::vector<std::pair<std::string, const Json*>> sortedMembers(const Json& j) {
    std::vector<std::pair<std::string, const Json*>> out;
    for (auto& [k, v] : j.items()) out.emplace_back(k, &v);
    std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return rank(a.first) < rank(b.first); });
    return out;
}

std::string jsonString(const std::string& s) { return Json(s).dump(-1, ' ', false); }

bool isContainer(const Json& j) { return j.is_object() || j.is_array(); }

// Objects that hold other objects, and lists of children, are always written out, so the
// tree's shape shows.
bool mayInline(const Json& j) {
    if (j.is_object()) {
        for (auto key : {"children", "root", "objects", "templates", "assets"})
            if (j.contains(key)) return false;
    }
    // One such object deep inside keeps every container around it from being written on one line.
    if (isContainer(j))
        for (auto& v : j)
            if (!mayInline(v)) return false;
    return true;
}

std::string scalar(const Json& j) {
    // Only floats are reformatted: 1.0 becomes 1, while a number parsed as an integer keeps all
    // its digits.
    if (j.is_number_float()) return formatNumber(j.get<double>());
    if (j.is_string()) return jsonString(j.get<std::string>());
    return j.dump();
}

std::string oneLine(const Json& j) {
    if (!isContainer(j)) return scalar(j);
    std::string out = j.is_object() ? "{" : "[";
    bool first = true;
    if (j.is_object()) {
        for (auto& [k, v] : sortedMembers(j)) {
            out += (first ? "" : ", ") + jsonString(k) + ": " + oneLine(*v);
            first = false;
        }
    } else {
        for (auto& v : j) {
            out += (first ? "" : ", ") + oneLine(v);
            first = false;
        }
    }
    return out + (j.is_object() ? "}" : "]");
}

// Writes `j`, which starts at `column`, indented by `indent`; `tail` is what follows it on its
// last line (a comma or nothing).
void write(std::string& out, const Json& j, std::size_t indent, std::size_t column, std::size_t tail,
           bool expand = false) {
    if (!isContainer(j) || j.empty()) {
        out += isContainer(j) ? (j.is_object() ? "{}" : "[]") : scalar(j);
        return;
    }
    if (!expand && mayInline(j)) {
        std::string line = oneLine(j);
        // At column 40 with a comma to follow, a line of 59 fits exactly (40 + 59 + 1 = 100) and
        // one of 60 is broken up. size() counts UTF-8 bytes, so a three-byte character takes
        // three.
        if (column + line.size() + tail <= kWidth) {
            out += line;
            return;
        }
    }
    const std::string pad(indent + 2, ' ');
    if (j.is_array() && std::none_of(j.begin(), j.end(), isContainer)) {
        // A long list of plain values fills its lines.
        out += "[\n" + pad;
        std::size_t col = pad.size();
        for (std::size_t i = 0; i < j.size(); ++i) {
            std::string item = scalar(j[i]) + (i + 1 < j.size() ? "," : "");
            // The first item on a line is written whatever its length, so an overlong one never
            // leaves a blank line before it. The 1 is the space between items.
            if (col > pad.size() && col + 1 + item.size() > kWidth) {
                out += "\n" + pad;
                col = pad.size();
            } else if (col > pad.size()) {
                out += " ";
                ++col;
            }
            out += item;
            col += item.size();
        }
        out += "\n" + std::string(indent, ' ') + "]";
        return;
    }
    out += j.is_object() ? "{\n" : "[\n";
    std::size_t n = 0;
    auto item = [&](const std::string& prefix, const Json& v, bool expandItem) {
        bool last = ++n == j.size();
        out += pad + prefix;
        // The value starts after the padding and its key, and a tail of 1 reserves room for the
        // comma that all but the last item get.
        write(out, v, indent + 2, pad.size() + prefix.size(), last ? 0 : 1, expandItem);
        out += last ? "\n" : ",\n";
    };
    if (j.is_object())
        for (auto& [k, v] : sortedMembers(j)) item(jsonString(k) + ": ", *v, k == "children");
    else
        for (auto& v : j) item("", v, false);
    out += std::string(indent, ' ') + (j.is_object() ? "}" : "]");
}

std::string shortest(double value) {
    if (value == 0) return "0";  // also -0
    // Whole numbers below 1e15 are printed in full, not cut to six digits: 1234567.0 gives
    // 1234567.
    if (value == std::trunc(value) && std::fabs(value) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", value);
        return buf;
    }
    const float target = static_cast<float>(value);
    double chosen = 0;
    char buf[64];
    // Tries one more significant digit each time until the text reads back as the same float:
    // 0.10000000149 stops at one digit, 0.1. If six digits are not enough, the six-digit rounding
    // stands: 0.123456789 gives 0.123457.
    for (int digits = 1; digits <= 6; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, value);
        chosen = std::strtod(buf, nullptr);
        if (static_cast<float>(chosen) == target) break;
    }
    // Rounding can reach a whole number, as 99999.97 does at six digits (100000); it then takes
    // the integer path.
    if (chosen == std::trunc(chosen) && std::fabs(chosen) < 1e15) return shortest(chosen);
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, chosen, std::chars_format::fixed);
    return std::string(buf, end);
}

// Duplicate keys would silently lose a value in the rewrite: they are an error instead.
struct DuplicateKeys {
    // One set of keys for each object still open, innermost last, so the same key in a nested or
    // neighbouring object is no duplicate.
    std::vector<std::set<std::string>> open;
    std::string found;
    bool operator()(int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) open.emplace_back();
        else if (event == Json::parse_event_t::object_end && !open.empty()) open.pop_back();
        else if (event == Json::parse_event_t::key && !open.empty() &&
                 !open.back().insert(parsed.get<std::string>()).second && found.empty())
            found = parsed.get<std::string>();
        return true;
    }
};

}  // namespace

std::string formatNumber(double value) {
    // Rounding can land on a shorter form of the rounded value; settle on the fixed point.
    std::string s = shortest(value);
    // Each round reads the text back and formats it again until it repeats, which is why a
    // formatted number stays the same when formatted again.
    for (std::string again; (again = shortest(std::strtod(s.c_str(), nullptr))) != s;) s = again;
    return s;
}

Result formatText(std::string_view text, const std::function<void(Json&)>& simplify) {
    Result r;
    DuplicateKeys dup;
    Json j;
    try {
        // std::ref, because parse() takes its callback by value and `found` would otherwise be set
        // on a copy.
        j = Json::parse(text, std::ref(dup));
    } catch (const Json::parse_error& e) {
        r.error = std::string("not valid JSON (") + e.what() + ")";
        return r;
    }
    if (!dup.found.empty()) {
        r.error = "duplicate key \"" + dup.found + "\"";
        return r;
    }
    // Runs after the duplicate check, when no value has been lost, and before any text is written.
    if (simplify) simplify(j);
    write(r.text, j, 0, 0, 0);
    r.text += "\n";
    r.ok = true;
    return r;
}

}  // namespace yoink::format_assets
