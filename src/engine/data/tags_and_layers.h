#pragma once
// A project's own tags and layers, declared from its data before any template or scene that
// names them loads:
//   {"tags": ["Pickup", ...], "layers": {"Glass": 4, ...}}
// Both members are optional. A bad entry is reported and skipped, the rest is declared. Each
// error names the file and the entry ("project.json: layers.Glass: layer 40 is not in 0..31"),
// goes to the log, and is returned; an empty list means everything was declared. Declaring the
// same names again (a second app in one process) is fine.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace yoink {

std::vector<std::string> declareTagsAndLayers(std::string_view json, const std::string& fileName);
// A missing or unreadable file is an error too: the data that follows would name unknown tags.
std::vector<std::string> declareTagsAndLayersFile(const std::filesystem::path& file);

}  // namespace yoink
