#pragma once
// Settings: a TOML file in the config folder, overridable from the command line
// (--set section.key=value). Keys are "section.key"; values are read back as the type asked for.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace yoink::app {

// The command line reads them into one value that the app passes to whoever needs them; there
// is no process-wide instance.
class Settings {
public:
    // Reads `file`; a missing file is fine, a broken one is logged and ignored. False on error.
    bool loadFile(const std::filesystem::path& file);
    // "section.key=value"; false when the text has no '='.
    bool setFromText(std::string_view assignment);
    void set(std::string key, std::string value) { values_[std::move(key)] = std::move(value); }
    void clear() { values_.clear(); }

    bool has(std::string_view key) const { return values_.find(key) != values_.end(); }
    std::string getString(std::string_view key, std::string_view fallback = "") const;
    int getInt(std::string_view key, int fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0) const;
    bool getBool(std::string_view key, bool fallback = false) const;

private:
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace yoink::app
