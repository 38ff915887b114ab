/*
 * Puts text components and LocalizeText on objects in a test world and checks what the text shows
 * once frames have run. The fixture loads a small table and hands its LocaleManager out through
 * the global source, which is where the component is made to find it. The texts start as
 * "authored", so one that was left alone can be told from one that was filled in.
 */
#include <gtest/gtest.h>

#include "engine/app/application.h"
#include "engine/core/scene_object.h"
#include "engine/render/text.h"
#include "engine/ui/ui_text.h"
#include "locale/locale_manager.h"
#include "locale/locale_source.h"
#include "ui/localize_text.h"
#include "world_fixture.h"

namespace yoink {
namespace {

constexpr const char* kTable = R"({
  "play":  {"ZH": "点击开始", "EN": "Tap to play"},
  "level": {"ZH": "关卡", "EN": "Level"}
})";

class LocalizeTextTest : public test::WorldTest {
protected:
    LocaleManager locale;

    void SetUp() override {
        app::setSystemLanguage("English");
        locale.init(kTable);
        logs.clear();  // the table's own warnings are not the component's
        setLocaleManagerSource([this] { return &locale; });
    }
    void TearDown() override {
        // The source's lambda points into this fixture, so it has to be cleared before the fixture
        // goes away.
        setLocaleManagerSource({});
        WorldTest::TearDown();
    }

    // An object with a text component T showing "authored" and a LocalizeText on `authored`.
    template <class T>
    T& label(const std::string& authored, bool upper) {
        SceneObject& o = world.createObject("Label");
        T& text = o.addComponent<T>();
        text.text = "authored";
        LocalizeText& localize = o.addComponent<LocalizeText>();
        localize.text = authored;
        localize.upperCase = upper;
        return text;
    }
};

TEST_F(LocalizeTextTest, FillsACanvasOrWorldTextOnceAtBegin) {
    struct Case {
        const char* authored;
        bool upper;
        const char* shown;
    };
    const Case cases[] = {
        {"{play}", true, "TAP TO PLAY"},
        {"{play}", false, "Tap to play"},
        {"- {level} -", false, "- Level -"},
        {"", true, "authored"},  // nothing authored: the text keeps its own
    };
    // Braces mark a key and the text around them stays: "- {level} -" gives "- Level -". Labels of
    // earlier rows stay in the world, but a row checks just its own two.
    for (const Case& c : cases) {
        UiText& ui = label<UiText>(c.authored, c.upper);
        WorldText& world = label<WorldText>(c.authored, c.upper);
        frame();
        EXPECT_EQ(ui.text, c.shown) << c.authored;
        EXPECT_EQ(world.text, c.shown) << c.authored;
    }
}

TEST_F(LocalizeTextTest, PlacedTextKeepsItsLanguage) {
    UiText& text = label<UiText>("{level}", false);
    frame();
    // The label is already filled by now, so a change of language must not reach it.
    locale.OVERRIDE_LOCALE = "ZH";
    frames(3);
    EXPECT_EQ(text.text, "Level");
}

// Data written for the older name still loads and reads in capitals unless it says otherwise.
TEST_F(LocalizeTextTest, TheOlderNameIsTheSameComponentInCapitals) {
    SceneObject& o = world.createObject("Label");
    WorldText& text = o.addComponent<WorldText>();
    o.addComponent<Localize>().text = "{play}";
    frame();
    EXPECT_EQ(text.text, "TAP TO PLAY");
    // A lookup by the newer type has to find the older one too.
    EXPECT_NE(o.getComponent<LocalizeText>(), nullptr);
}

TEST_F(LocalizeTextTest, WithoutLocaleManagerTheAuthoredTextStays) {
    setLocaleManagerSource([] { return nullptr; });
    UiText& text = label<UiText>("{play}", true);
    frame();
    EXPECT_EQ(text.text, "authored");
    EXPECT_TRUE(logs.has(log::Level::Error, "[Localize] NO LOCALEMANAGER FOUND"));

    // Now there is no source at all, where before there was one that returned null. The first
    // label is still alive, so a count of 1 also shows that it does not report again.
    setLocaleManagerSource({});
    logs.clear();
    label<WorldText>("{play}", true);
    frame();
    EXPECT_EQ(logs.count("[Localize] NO LOCALEMANAGER FOUND"), 1);
}

TEST_F(LocalizeTextTest, ObjectWithoutTextIsLeftAlone) {
    SceneObject& o = world.createObject("Bare");
    o.addComponent<LocalizeText>().text = "{play}";
    frame();
    for (const log::Line& l : logs.lines()) EXPECT_LT(l.level, log::Level::Warning) << l.text;
}

}  // namespace
}  // namespace yoink
