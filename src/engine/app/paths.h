#pragma once
// Where the game keeps its files. Saves go in the data folder; logs, crash reports,
// recordings and the event store in the state folder; settings in the config folder.
// XDG locations by default (a relative XDG value is ignored); --data-dir puts all three
// under one folder.
#include <filesystem>
#include <string>

namespace yoink::app {

struct Paths {
    std::filesystem::path data;    // $XDG_DATA_HOME/yoink
    std::filesystem::path state;   // $XDG_STATE_HOME/yoink
    std::filesystem::path config;  // $XDG_CONFIG_HOME/yoink

    // From the environment, or all under `root` when it is not empty.
    static Paths resolve(const std::filesystem::path& root = {});
    // Creates the folders; false (after logging why) when one cannot be made, or is not the
    // user's own, or anyone may write to it.
    bool create() const;
};

// $HOME when set and absolute, else the user's home in the password database; empty if neither.
std::filesystem::path homeDir();
// Why a folder is no place for the user's files (not theirs, world-writable), or empty when it is.
std::string unsafeFolder(const std::filesystem::path& dir);

// The game's read-only assets: $YOINK_ASSETS, else <exe>/../share/yoink/assets (installed), else
// the nearest assets/ above the executable (a build tree). Never the sources by a built-in path,
// so an installed game cannot quietly run on a checkout's files.
std::filesystem::path assetsDir();

}  // namespace yoink::app
