/*
 * Turns a level number into its upper-case title in the player's language.
 */
#include "ui/level_title.h"

#include "locale/game_text.h"
#include "locale/locale_manager.h"
#include "locale/locale_source.h"
#include "locale/upper_case.h"

namespace yoink {

std::string levelTitleText(int number) {
    const LocaleManager* locale = currentLocaleManager();
    // Without a locale manager the fallback is "Level {0}", which 3 turns into "Level 3".
    const std::string side = (locale ? locale->getText("level") : std::string("Level")) + " {0}";
    return upperCaseText(withArgument(gameText(locale, "level_title", side), std::to_string(number)));
}

}  // namespace yoink
