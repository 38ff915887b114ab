#pragma once
// Settings: a TOML file in the config folder, overridable from the command line
// (--set section.key=value). Keys are "section.key"; values are read back as the type asked for.
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace yoink::app {

// What a key may hold. Int and Number take [min, max] (a number is always finite); Choice takes
// one of `choices`, separated by '|'.
struct SettingRule {
    enum Kind { Bool, Int, Number, Text, Choice };
    std::string_view key;
    Kind kind = Text;
    double min = 0, max = 0;
    std::string_view choices = {};
};

struct SettingsCheck {
    std::vector<std::string> errors;    // a value of the wrong type or out of range, by key
    std::vector<std::string> warnings;  // keys nobody reads (a typo, or an old key)
};

// The command line reads them into one value that the app passes to whoever needs them; there
// is no process-wide instance.
class Settings {
public:
    // Reads `file`; a missing file is fine, a broken one (or one that is no regular file, such as
    // a FIFO that would block forever) is logged and ignored. False on error.
    bool loadFile(const std::filesystem::path& file);
    // The same for TOML text; `origin` names it in messages.
    bool loadText(std::string_view toml, const std::string& origin);
    // "section.key=value"; false when the text has no '='.
    bool setFromText(std::string_view assignment);
    void set(std::string key, std::string value, std::string origin = "--set") {
        origins_[key] = std::move(origin);
        values_[std::move(key)] = std::move(value);
    }
    void clear() { values_.clear(); }

    bool has(std::string_view key) const { return values_.find(key) != values_.end(); }
    // Every key set (from the file or --set) with its value, by key.
    const std::map<std::string, std::string, std::less<>>& values() const { return values_; }
    std::string getString(std::string_view key, std::string_view fallback = "") const;
    int getInt(std::string_view key, int fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0) const;
    bool getBool(std::string_view key, bool fallback = false) const;

    // Every value against `rules`; messages name where the value came from and the key.
    SettingsCheck check(std::span<const SettingRule> rules) const;

private:
    bool loadText(std::string_view text, const std::string& where, const std::string& origin);

    std::map<std::string, std::string, std::less<>> values_;
    std::map<std::string, std::string, std::less<>> origins_;  // the file, or --set
};

}  // namespace yoink::app
