// The page follows the game's state: its screen wake lock is held only while a level is played,
// a crash report names the level, and the document's lang is the language the game speaks.
#include <emscripten.h>

#include "browser_services.h"
#include "game/game_manager.h"
#include "locale/locale_manager.h"
#include "locale/locale_source.h"

namespace yoink::web {

void reportPlayState(World&) {
    static bool playing = false;
    static int level = -1;
    static std::string language;
    const GameManager* gm = GameManager::Instance();
    if (!gm) return;
    const bool nowPlaying = gm->currentState() == GameState::Playing;
    const int nowLevel = gm->levelIndex() + 1;
    if (nowPlaying != playing || nowLevel != level) {
        playing = nowPlaying;
        level = nowLevel;
        EM_ASM({ Module.yoinkPlayState($0, $1); }, playing, level);
    }
    const LocaleManager* locale = currentLocaleManager();
    if (locale && locale->langCode != language) {
        language = locale->langCode;
        // The table's codes: "ZH" simplified and "ZT" traditional Chinese, else ISO 639-1.
        EM_ASM(
            {
                const code = UTF8ToString($0).toLowerCase();
                document.documentElement.lang = code == 'zh' ? 'zh-Hans' : code == 'zt' ? 'zh-Hant' : code;
            },
            language.c_str());
    }
}

}  // namespace yoink::web
