#pragma once
// Where a run keeps its files, and the settings it reads from there.
#include <memory>

#include "cli/options.h"
#include "engine/app/data_lock.h"
#include "engine/app/paths.h"
#include "engine/app/settings.h"

namespace yoink::cli {

// The folders of one player's saves, logs and settings, locked for the whole run.
struct Profile {
    app::Paths paths;
    std::unique_ptr<app::DataDirLock> lock;
};

// Makes and locks the folders (under --data-dir when given) and opens the log there. When another
// game holds them, --temporary-profile moves the run to a fresh folder, which `o.dataDir` then
// names.
Exit openProfile(Options& o, Profile& profile);

// The settings file (or --config), --set on top, checked against the services' rules.
Exit loadSettings(const Options& o, const app::Paths& paths, app::Settings& settings);

}  // namespace yoink::cli
