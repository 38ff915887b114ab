#include "engine/app/settings.h"

#include <toml++/toml.h>

#include <charconv>

#include "engine/core/log.h"

namespace yoink::app {

namespace {
void flatten(const toml::table& table, const std::string& prefix, std::map<std::string, std::string, std::less<>>& out) {
    for (auto&& [k, node] : table) {
        std::string key = prefix.empty() ? std::string(k.str()) : prefix + "." + std::string(k.str());
        if (auto* sub = node.as_table()) flatten(*sub, key, out);
        else if (auto s = node.value<std::string>(); s && node.is_string()) out[key] = *s;
        else if (auto b = node.value<bool>(); b && node.is_boolean()) out[key] = *b ? "true" : "false";
        else if (auto i = node.value<std::int64_t>(); i && node.is_integer()) out[key] = std::to_string(*i);
        else if (auto d = node.value<double>(); d && node.is_floating_point()) out[key] = std::to_string(*d);
    }
}
}  // namespace

bool Settings::loadFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return true;
    try {
        toml::table table = toml::parse_file(file.string());
        flatten(table, "", values_);
        return true;
    } catch (const toml::parse_error& e) {
        log::errorf("settings {}: {} (line {}); using defaults", file.string(), e.description(), e.source().begin.line);
        return false;
    }
}

bool Settings::setFromText(std::string_view assignment) {
    auto eq = assignment.find('=');
    if (eq == std::string_view::npos || eq == 0) return false;
    set(std::string(assignment.substr(0, eq)), std::string(assignment.substr(eq + 1)));
    return true;
}

std::string Settings::getString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string(fallback) : it->second;
}

int Settings::getInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    int v = fallback;
    auto [p, ec] = std::from_chars(it->second.data(), it->second.data() + it->second.size(), v);
    return ec == std::errc() ? v : fallback;
}

float Settings::getFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    try {
        return std::stof(it->second);
    } catch (...) {
        return fallback;
    }
}

bool Settings::getBool(std::string_view key, bool fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (it->second == "true" || it->second == "1" || it->second == "yes") return true;
    if (it->second == "false" || it->second == "0" || it->second == "no") return false;
    return fallback;
}

}  // namespace yoink::app
