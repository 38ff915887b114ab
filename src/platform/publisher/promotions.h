#pragma once
// What the house ads promote: the game's own things, from its data (assets/promotions.json):
//   {"brand": "Name", "promotions": [{"title": "...", "titleEn": "...", "tagline": "...",
//                                     "icon": "coins", "color": [r, g, b(, a)]}, ...]}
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
    std::string title;    // Chinese
    std::string titleEn;
    std::string tagline;  // Chinese, then English on a second line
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
