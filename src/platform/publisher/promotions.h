#pragma once
// What the house ads promote: the game's own things, from its data (assets/promotions.json):
//   {"brand": "Name", "promotions": [{"title": "...", "subtitle": "...", "tagline": "...",
//                                     "icon": "coins", "color": [r, g, b(, a)]}, ...]}
// The three texts are the game's text ids (see ad_texts.h) or texts shown as they stand;
// "titleEn" is read as the subtitle, as files made before the game spoke many languages say.
// Icons are the pictures the ads can draw: "blast", "saw", "glove", "coins" (or "none").
// A bad entry is reported and skipped; each error names the file and the entry, goes to the log
// and is returned (empty: all read).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace yoink::platform {

// One house ad.
struct Creative {
    enum class Icon { None, Blast, Saw, Glove, Coins };
    Icon icon = Icon::None;
    std::string title;     // the big line
    std::string subtitle;  // a short line under it
    std::string tagline;   // one or two lines ("\n")
    Color color{0.3f, 0.3f, 0.4f, 1};
};

struct Promotions {
    std::string brand;  // shown before the banner's title and on the card's ribbon; may be empty
    std::vector<Creative> creatives;

    // Any index: they go round. A blank creative when there are none.
    const Creative& at(int index) const;
};

std::vector<std::string> parsePromotions(std::string_view json, const std::string& fileName, Promotions& out);
std::vector<std::string> loadPromotionsFile(const std::filesystem::path& file, Promotions& out);

}  // namespace yoink::platform
