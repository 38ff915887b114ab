// The settings file on arbitrary bytes: parsed as TOML, every value checked against the game's
// settings and read back as each type.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/app/settings.h"
#include "platform/setting_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace yoink;
    app::Settings s;
    s.loadText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.toml");
    s.setFromText(std::string_view(reinterpret_cast<const char*>(data), size));
    s.check(platform::settingRules());
    for (const app::SettingRule& rule : platform::settingRules()) {
        s.getInt(rule.key);
        s.getFloat(rule.key);
        s.getBool(rule.key);
        s.getString(rule.key);
    }
    return 0;
}
