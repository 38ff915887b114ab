#pragma once
// The title a level is shown under (the start screen's caption, the progress bar's title), in
// the player's language and upper case: the table's "level_title" with the number in it, so that
// each language puts it where it belongs ("LEVEL 3", "第3关"); a table without that id gives
// the word "level" and the number side by side.
#include <string>

namespace yoink {

std::string levelTitleText(int number);

}  // namespace yoink
