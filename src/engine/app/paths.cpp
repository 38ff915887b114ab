#include "engine/app/paths.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "engine/core/log.h"

namespace yoink::app {

namespace {
std::filesystem::path xdg(const char* var, const char* fallbackUnderHome) {
    if (const char* v = std::getenv(var); v && *v && std::filesystem::path(v).is_absolute()) return std::filesystem::path(v) / "yoink";
    const char* home = std::getenv("HOME");
    std::filesystem::path base = home && *home ? std::filesystem::path(home) : std::filesystem::temp_directory_path();
    return base / fallbackUnderHome / "yoink";
}
}  // namespace

Paths Paths::resolve(const std::filesystem::path& root) {
    if (!root.empty()) {
        auto abs = std::filesystem::absolute(root);
        return {abs / "data", abs / "state", abs / "config"};
    }
    return {xdg("XDG_DATA_HOME", ".local/share"), xdg("XDG_STATE_HOME", ".local/state"), xdg("XDG_CONFIG_HOME", ".config")};
}

bool Paths::create() const {
    for (const auto& p : {data, state, config}) {
        std::error_code ec;
        std::filesystem::create_directories(p, ec);
        if (ec) {
            log::errorf("cannot create {}: {}", p.string(), ec.message());
            return false;
        }
    }
    return true;
}

std::filesystem::path assetsDir() {
    if (const char* v = std::getenv("YOINK_ASSETS"); v && *v) return v;
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "assets";
    // Installed: <prefix>/bin/yoink with <prefix>/share/yoink/assets.
    auto installed = exe.parent_path().parent_path() / "share" / "yoink" / "assets";
    if (std::filesystem::is_directory(installed, ec)) return installed;
    // A build tree: the build folder links assets/ to the sources' (tests run from below it).
    for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
        if (std::filesystem::is_directory(dir / "assets", ec)) return dir / "assets";
    // Nothing found: name the installed place, so the error says where the game looked.
    return installed;
}

}  // namespace yoink::app
