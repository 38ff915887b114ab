#pragma once
// The canonical form of an asset file, so that the JSON under assets/ reads and diffs like a
// hand-written source:
//  - keys in one order: the members that say what a thing is come first (template, scene,
//    instance, name, id, tag, layer, active, transform; type or component first in a
//    component), then the rest alphabetically, then components, override and children last;
//  - a value on one line when it fits in kWidth columns (never an object with children),
//    otherwise one member or element a line; long lists of plain values fill their lines;
//  - numbers as the shortest decimal that reads back as the same single-precision float (the
//    engine's precision), at most six significant digits, integers without a point;
//  - two spaces of indentation, a newline at the end.
// Formatting its own output changes nothing. What is left out (values the loader would start
// from anyway) is the pruner's business (defaults.h), handed in as `simplify`.
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace yoink::format_assets {

constexpr std::size_t kWidth = 100;

struct Result {
    bool ok = false;
    std::string text;   // the formatted file when ok
    std::string error;  // why not, when not ok ("line 3, column 7: ...")
};

// `simplify`, when given, may change the parsed file before it is written.
Result formatText(std::string_view json, const std::function<void(nlohmann::json&)>& simplify = {});
std::string formatNumber(double value);

}  // namespace yoink::format_assets
