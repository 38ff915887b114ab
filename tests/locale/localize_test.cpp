/*
 * Checks that a Localize component writes its translated text into the WorldText on the same
 * object. The fixture publishes its own LocaleManager through a global source, label() builds the
 * object, and the first frame triggers the replacement. Tests then compare the shown text or the
 * logged errors.
 */
#include "engine/core/scene_object.h"
#include "engine/data/component_registry.h"
#include "engine/render/text.h"
#include "locale/locale_source.h"
#include "locale/localize.h"
#include "locale_fixture.h"
#include "world_fixture.h"

namespace yoink {
namespace {

constexpr const char* kTable = R"({
  "play":  {"ZH": "点击开始", "EN": "Tap to play"},
  "level": {"ZH": "关卡", "EN": "Level"}
})";

class LocalizeTest : public test::WorldTest {
protected:
    LocaleManager locale = test::makeLocale("English", kTable);

    void SetUp() override {
        setLocaleManagerSource([this] { return &locale; });
    }
    // The source captures this fixture, so it must be unset before the fixture and its manager are
    // destroyed.
    void TearDown() override { setLocaleManagerSource({}); }

    WorldText& label(const std::string& authored, bool upper, const std::string& shown = "authored") {
        SceneObject& o = world.createObject("Label");
        WorldText& text = o.addComponent<WorldText>();
        // This starting text shows whether Localize wrote anything: it survives when nothing was
        // replaced.
        text.text = shown;
        Localize& localize = o.addComponent<Localize>();
        localize.text = authored;
        localize.upperCase = upper;
        return text;
    }
};

TEST_F(LocalizeTest, FillsTheTextOnceAtBegin) {
    struct Case {
        const char* authored;
        bool upper;
        const char* shown;
    };
    const Case cases[] = {
        {"{play}", true, "TAP TO PLAY"},
        {"{play}", false, "Tap to play"},
        {"- {level} -", false, "- Level -"},
        {"", true, "authored"},  // nothing authored: the Text keeps its own
    };
    for (const Case& c : cases) {
        WorldText& text = label(c.authored, c.upper);
        // The text is filled in at begin, not when the component is added, which leaves label()
        // time to set the fields.
        frame();
        EXPECT_EQ(text.text, c.shown) << c.authored;
    }
}

TEST_F(LocalizeTest, PlacedTextKeepsItsLanguage) {
    WorldText& text = label("{level}", false);
    frame();
    locale.OVERRIDE_LOCALE = "ZH";
    frames(3);
    EXPECT_EQ(text.text, "Level");
}

TEST_F(LocalizeTest, WithoutLocaleManagerTheAuthoredTextStays) {
    setLocaleManagerSource([] { return nullptr; });
    WorldText& text = label("{play}", true);
    frame();
    EXPECT_EQ(text.text, "authored");
    EXPECT_TRUE(logs.has(log::Level::Error, "[Localize] NO LOCALEMANAGER FOUND"));

    // No source at all must behave like a source returning null. The first label has already
    // begun, so only the new one logs.
    setLocaleManagerSource({});
    logs.clear();
    label("{play}", true);
    frame();
    EXPECT_EQ(logs.count("[Localize] NO LOCALEMANAGER FOUND"), 1);
}

TEST_F(LocalizeTest, ObjectWithoutTextIsLeftAlone) {
    SceneObject& o = world.createObject("Bare");
    o.addComponent<Localize>().text = "{play}";
    frame();
    EXPECT_TRUE(test::problems(logs).empty());
}

TEST(LocalizeRegistry, RegistersByTypeName) {
    ComponentRegistry registry;
    registerLocaleComponents(registry);
    EXPECT_TRUE(registry.has("Localize"));
}

}  // namespace
}  // namespace yoink
