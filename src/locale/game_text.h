#pragma once
// Texts the game's code puts on screen (toasts, hints, titles, the loading line), in the
// player's language: the table's text of an id, or the code's own original when there is no
// table or no text for that id (the originals are the design's Chinese).
#include <string>
#include <string_view>

namespace yoink {

class LocaleManager;

// The text of `id` from `locale` (null: none), or `original`.
std::string gameText(const LocaleManager* locale, std::string_view id, std::string_view original);
// The same from the run's locale manager (currentLocaleManager()).
std::string gameText(std::string_view id, std::string_view original);
// `text` with every "{0}" replaced by `arg`: the number of a title, the percentage of a bar.
std::string withArgument(std::string_view text, std::string_view arg);
// Every non-overlapping occurrence of `needle` (not empty), left to right; the replacement is
// never searched again.
std::string replaceAll(std::string_view text, std::string_view needle, std::string_view replacement);

}  // namespace yoink
