/*
 * Reads promotion data from JSON and serves it by an index that wraps around. loadPromotionsFile
 * takes in the whole file and passes its text to parsePromotions, which checks each entry field by
 * field and appends the sound ones to the caller's `out`. Problems are logged and returned as
 * texts, so one bad entry doesn't cost the others. Nothing here empties `out` first: parsing twice
 * into the same object adds the entries twice.
 */
#include "platform/publisher/promotions.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"

namespace yoink::platform {

const Creative& Promotions::at(int index) const {
    static const Creative blank;
    const int n = int(creatives.size());
    // C++ `%` keeps the sign of the dividend, hence the second round: with n = 3, index -1 gives
    // -1, then 2, then 2. The zero test must come first, since `% 0` is undefined. The result
    // refers into the vector, so it doesn't survive a change to `creatives`.
    return n == 0 ? blank : creatives[std::size_t(((index % n) + n) % n)];
}

namespace {
bool readIcon(const std::string& name, Creative::Icon& icon) {
    static const std::pair<const char*, Creative::Icon> table[] = {{"none", Creative::Icon::None},
                                                                   {"blast", Creative::Icon::Blast},
                                                                   {"saw", Creative::Icon::Saw},
                                                                   {"glove", Creative::Icon::Glove},
                                                                   {"coins", Creative::Icon::Coins}};
    for (auto [n, i] : table)
        if (name == n) {
            icon = i;
            return true;
        }
    return false;
}

// Checks everything before it writes, so a refused value leaves `c` as it was. Numbers aren't held
// to 0..1, and three of them mean an alpha of 1.
bool readColor(const nlohmann::json& j, Color& c) {
    if (!j.is_array() || j.size() < 3 || j.size() > 4) return false;
    for (const auto& v : j)
        if (!v.is_number()) return false;
    c = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
    return true;
}
}  // namespace

std::vector<std::string> parsePromotions(std::string_view text, const std::string& fileName, Promotions& out) {
    std::vector<std::string> errors;
    auto error = [&](const std::string& where, const std::string& what) {
        errors.push_back(fileName + ": " + where + ": " + what);
        log::error(errors.back());
    };
    // The `false` turns exceptions off: broken text comes back as a discarded value, which also
    // fails is_object(), so one test catches both cases.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        error("file", j.is_discarded() ? "not valid JSON" : "expected an object with \"brand\" and \"promotions\"");
        return errors;
    }
    for (auto& [key, value] : j.items())
        if (key != "brand" && key != "promotions") error(key, "no such member");
    if (auto b = j.find("brand"); b != j.end()) {
        if (b->is_string()) out.brand = b->get<std::string>();
        else error("brand", "expected a text");
    }
    auto list = j.find("promotions");
    // A file without a list is accepted, so one that sets only the brand gives no error.
    if (list == j.end()) return errors;
    if (!list->is_array()) {
        error("promotions", "expected a list");
        return errors;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const auto& p = (*list)[i];
        const std::string where = "promotions[" + std::to_string(i) + "]";
        if (!p.is_object()) {
            error(where, "expected an object");
            continue;
        }
        Creative c;
        // Cleared rather than leaving the loop, so that all the bad fields of an entry are
        // reported in one pass.
        bool ok = true;
        for (auto& [key, value] : p.items()) {
            const std::string field = where + "." + key;
            // "subtitle" and "titleEn" share one target. Keys are visited in sorted order, so when
            // an entry has both, "titleEn" is written last and wins.
            if (key == "title" || key == "subtitle" || key == "titleEn" || key == "tagline") {
                if (!value.is_string()) {
                    error(field, "expected a text, got " + value.dump());
                    ok = false;
                } else {
                    (key == "title" ? c.title : key == "tagline" ? c.tagline : c.subtitle) = value.get<std::string>();
                }
            } else if (key == "icon") {
                if (!value.is_string() || !readIcon(value.get<std::string>(), c.icon)) {
                    error(field, "expected blast, saw, glove, coins or none, got " + value.dump());
                    ok = false;
                }
            } else if (key == "color") {
                if (!readColor(value, c.color)) {
                    error(field, "expected [r, g, b] or [r, g, b, a], got " + value.dump());
                    ok = false;
                }
            } else {
                error(field, "no such field");
                ok = false;
            }
        }
        if (ok && c.title.empty()) {
            error(where, "a promotion needs a title");
            ok = false;
        }
        // An unknown field or a wrong type drops the whole entry, so later promotions move up and
        // their indices differ from those in the file.
        if (ok) out.creatives.push_back(std::move(c));
    }
    return errors;
}

std::vector<std::string> loadPromotionsFile(const std::filesystem::path& file, Promotions& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::string e = file.string() + ": cannot be read";
        log::error(e);
        return {e};
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return parsePromotions(ss.str(), file.filename().string(), out);
}

}  // namespace yoink::platform
