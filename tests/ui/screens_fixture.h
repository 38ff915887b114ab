/*
 * Builds on the game fixture to give the screen tests an English manager, one-line widget creation
 * and counters over the recorded publisher calls and scene loads.
 */
#pragma once
// Helpers shared by the screen tests: a manager that speaks English from a small locale
// table, and objects that carry one widget each.
#include <string>

#include "engine/app/application.h"
#include "engine/core/asset.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_text.h"
#include "game_fixture.h"

namespace yoink::test {

class ScreensTest : public GameTest {
protected:
    // Saved on construction, before a test can switch it. The destructor puts it back, since the
    // language is global and would leak into later tests.
    std::string language = app::systemLanguage();
    ~ScreensTest() override { app::setSystemLanguage(language); }

    GameManager& englishManager(const std::function<void(GameManager&)>& configure = {}) {
        app::setSystemLanguage("English");
        world.assets().add("locale", std::make_shared<TextAsset>(TextAsset{
                                         R"({"level": {"ZH": "关卡", "EN": "Level"},
                                             "hint_bomb": {"ZH": "选中炸弹后松开手指释放", "EN": "Throw the bomb"}})"}));
        // The language and the locale asset are in place before the manager is made.
        return makeManager([&](GameManager& gm) {
            gm.localeJson = world.assets().find<TextAsset>("locale");
            // Calling an empty std::function throws, so the default argument needs this check.
            if (configure) configure(gm);
        });
    }
    template <class T>
    T& widget(const std::string& name, SceneObject* parent = nullptr) {
        // The world owns the object; the reference dies with it.
        return world.createObject(name, parent).addComponent<T>();
    }
    int count(const std::string& call) const {
        return static_cast<int>(std::count(publisher.calls.begin(), publisher.calls.end(), call));
    }
    int countLoads(const std::string& scene) const {
        return static_cast<int>(std::count(loads.begin(), loads.end(), scene));
    }
};

}  // namespace yoink::test
