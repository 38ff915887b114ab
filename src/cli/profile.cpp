/*
 * Readies the folders, lock, log and settings of a run. openProfile comes first, since the paths
 * it resolves are where loadSettings finds the default settings file. Both return an empty Exit to
 * go on, or a status that ends the run.
 */
#include "cli/profile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/core/log.h"
#include "platform/setting_rules.h"

namespace yoink::cli {

namespace {

Exit lockFolders(const Options& o, Profile& profile, std::string& lockError) {
    profile.paths = app::Paths::resolve(o.dataDir);
    if (!profile.paths.create()) return fail(1, "no usable folder for the game's files (see the error above)");
    // A lock not gained is no Exit here: it leaves `lock` null and the reason in lockError, so
    // openProfile can still try a temporary profile.
    profile.lock = app::DataDirLock::acquire(profile.paths.data, &lockError);
    return {};
}

}  // namespace

Exit openProfile(Options& o, Profile& profile) {
    log::setLevel(log::levelFromName(o.logLevel, log::Level::Info));
    std::string lockError;
    if (Exit e = lockFolders(o, profile, lockError)) return e;
    if (!profile.lock && o.temporaryProfile) {
        // A profile of its own, left behind in the temporary folder for the curious.
        std::string tmpl = (std::filesystem::temp_directory_path() / "yoink-profile-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so from here on tmpl holds the real folder's name.
        if (!mkdtemp(tmpl.data())) return fail(1, lockError + ", and no temporary profile can be made");
        std::fprintf(stderr, "yoink: %s; playing on the temporary profile %s\n", lockError.c_str(), tmpl.c_str());
        o.dataDir = tmpl;
        if (Exit e = lockFolders(o, profile, lockError)) return e;
    }
    if (!profile.lock) return fail(1, lockError + " (--temporary-profile plays on a fresh profile instead)");
    // Opened only once the lock is held, so a run turned away opens no log in the other game's
    // folder.
    log::openFile((profile.paths.state / "yoink.log").string());
    return {};
}

Exit loadSettings(const Options& o, const app::Paths& paths, app::Settings& settings) {
    const std::filesystem::path file =
        o.config.empty() ? paths.config / "settings.toml" : std::filesystem::path(o.config);
    if (!settings.loadFile(file)) return fail(2, "cannot read the settings in " + file.string() + " (see above)");
    for (const std::string& s : o.settings)
        if (!settings.setFromText(s)) return fail(2, "--set takes section.key=value, not '" + s + "'");
    const app::SettingsCheck checked = settings.check(platform::settingRules());
    for (const std::string& w : checked.warnings) log::warn("settings: " + w);
    // Every error is printed before the run ends with 2; warnings alone let it go on.
    for (const std::string& e : checked.errors) std::fprintf(stderr, "yoink: %s\n", e.c_str());
    if (!checked.errors.empty()) return 2;
    return {};
}

}  // namespace yoink::cli
