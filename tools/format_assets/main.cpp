// format_assets [--check] PATH...: rewrites every .json file under the paths in the canonical
// form (format.h), without the values the loader starts from anyway (defaults.h). With --check nothing is written: the
// files not in that form are listed and the exit status is 1. A file that is not JSON is reported, left as it is, and
// fails the run.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "app/game_app.h"
#include "defaults.h"
#include "devtools/register.h"
#include "engine/data/component_registry.h"
#include "format.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    bool check = false;
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--check") {
            check = true;
        } else if (arg == "--help" || arg.starts_with("-")) {
            std::cerr << "usage: format_assets [--check] PATH...\n";
            return arg == "--help" ? 0 : 2;
        } else if (fs::is_directory(arg)) {
            for (auto& e : fs::recursive_directory_iterator(arg))
                if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
        } else if (fs::is_regular_file(arg)) {
            files.emplace_back(arg);
        } else {
            std::cerr << arg << ": no such file or folder\n";
            return 2;
        }
    }
    std::sort(files.begin(), files.end());
    // The defaults to leave out are those of every type the game and its tools load.
    yoink::ComponentRegistry registry;
    yoink::registerEngineAndGameComponents(registry);
    yoink::registerDevtoolsComponents(registry);
    const yoink::format_assets::DefaultsPruner prune(registry);
    int status = 0;
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        auto result = yoink::format_assets::formatText(text.str(), std::cref(prune));
        if (!result.ok) {
            std::cerr << file.string() << ": left as it is: " << result.error << "\n";
            status = 1;
            continue;
        }
        if (result.text == text.str()) continue;
        if (check) {
            std::cout << file.string() << "\n";
            status = 1;
        } else {
            std::ofstream(file, std::ios::binary | std::ios::trunc) << result.text;
        }
    }
    if (check && status) std::cerr << "format them with scripts/format-assets\n";
    return status;
}
