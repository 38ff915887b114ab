#include "engine/app/paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

#include "engine/core/log.h"

namespace yoink::app {

namespace {
std::filesystem::path xdg(const char* var, const char* fallbackUnderHome) {
    if (const char* v = std::getenv(var); v && *v && std::filesystem::path(v).is_absolute())
        return std::filesystem::path(v) / "yoink";
    const std::filesystem::path home = homeDir();
    return home.empty() ? std::filesystem::path() : home / fallbackUnderHome / "yoink";
}
}  // namespace

std::filesystem::path homeDir() {
    if (const char* home = std::getenv("HOME"); home && *home && std::filesystem::path(home).is_absolute()) return home;
    // Never a shared temporary folder: anyone could have planted the save folder there.
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
        std::filesystem::path(found->pw_dir).is_absolute())
        return found->pw_dir;
    return {};
}

std::string unsafeFolder(const std::filesystem::path& dir) {
    struct stat st {};
    if (stat(dir.c_str(), &st) != 0) return "it cannot be examined";
    if (!S_ISDIR(st.st_mode)) return "it is not a folder";
    if (st.st_uid != getuid()) return "it belongs to another user (uid " + std::to_string(st.st_uid) + ")";
    if (st.st_mode & S_IWOTH) return "anyone may write to it";
    return {};
}

Paths Paths::resolve(const std::filesystem::path& root) {
    if (!root.empty()) {
        auto abs = std::filesystem::absolute(root);
        return {abs / "data", abs / "state", abs / "config"};
    }
    return {xdg("XDG_DATA_HOME", ".local/share"), xdg("XDG_STATE_HOME", ".local/state"),
            xdg("XDG_CONFIG_HOME", ".config")};
}

bool Paths::create() const {
    for (const auto& p : {data, state, config}) {
        if (p.empty()) {
            log::error("no home folder (HOME is unset and the user has none); give --data-dir DIR");
            return false;
        }
        std::error_code ec;
        std::filesystem::create_directories(p, ec);
        if (ec) {
            log::errorf("cannot create {}: {}", p.string(), ec.message());
            return false;
        }
        // Saves and logs must not go where someone else can swap the files underneath.
        if (std::string why = unsafeFolder(p); !why.empty()) {
            log::errorf("refusing to keep the game's files in {}: {}", p.string(), why);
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
    // Installed: <prefix>/games/yoink (or bin/) with <prefix>/share/yoink/assets.
    auto installed = exe.parent_path().parent_path() / "share" / "yoink" / "assets";
    if (std::filesystem::is_directory(installed, ec)) return installed;
    // A build tree: the build folder links assets/ to the sources' (tests run from below it).
    for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
        if (std::filesystem::is_directory(dir / "assets", ec)) return dir / "assets";
    // Nothing found: name the installed place, so the error says where the game looked.
    return installed;
}

}  // namespace yoink::app
