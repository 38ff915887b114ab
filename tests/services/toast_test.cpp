/*
 * These tests show toasts through the real template and follow the copies over time. PopTip makes
 * an active copy of the inactive template, and tweens then raise, fade and finally remove it as
 * frames pass. A frame lasts 0.02 s, so the frame counts are times on that course. The tests find
 * copies among the canvas's children and read their position, colour and text, and they check the
 * log for the original wording.
 */
#include "engine/app/application.h"
#include "engine/app/paths.h"
#include "engine/data/component_registry.h"
#include "engine/data/loader.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register.h"
#include "engine/ui/ui_text.h"
#include "game_fixture.h"
#include "services/native_ad_manger.h"

namespace yoink::test {
namespace {

// The shipped toast template under a canvas, wired into an ad manager as a scene would.
class ToastTest : public GameTest {
protected:
    ComponentRegistry registry;
    NativeAdManger* ads = nullptr;
    SceneObject* canvas = nullptr;

    // The order matters: the loader builds components by their registered types, and the template
    // must be loaded before it can be instantiated. No game manager is made here, so toasts start
    // without a locale table.
    void SetUp() override {
        registerUiComponents(registry);
        DataLoader loader(world, registry);
        ASSERT_TRUE(loader.loadTemplateFile(app::assetsDir() / "templates" / "Toast.json"))
            << (loader.errors().empty() ? "" : loader.errors().front());
        canvas = &world.createObject("Canvas");
        canvas->addComponent<Canvas>();
        SceneObject& tip = world.instantiate(*world.findTemplate("Toast"), canvas);
        ads = &world.createObject("Ads").addComponent<NativeAdManger>();
        ads->p_tip = Ref<SceneObject>(tip);
        ads->tip_txt = Ref<UiText>(tip.getComponentInChildren<UiText>(true));
    }
    // The copies on screen, oldest first (the template itself stays inactive).
    std::vector<SceneObject*> copies() const {
        // Counts each child of the canvas but the template, so other objects a test puts there
        // appear too. The pointers are borrowed and dangle once a toast has finished.
        std::vector<SceneObject*> out;
        for (auto& c : canvas->children())
            if (c.get() != ads->p_tip.get()) out.push_back(c.get());
        return out;
    }
    static float y(SceneObject* o) { return o->getComponent<RectTransform>()->anchoredPosition.y; }
    static float alpha(SceneObject* o) { return o->getComponent<Image>()->color.a; }
    static std::string text(SceneObject* o) { return o->getComponentInChildren<UiText>()->text; }
};

// Walks one copy through its life: it rises to 150, rests, moves on towards 350 while fading from
// 0.8 s, and is removed when that second move ends.
TEST_F(ToastTest, ACopyRisesFadesMovesOnAndGoes) {
    const float startAlpha = alpha(ads->p_tip.get());
    frame();
    ads->PopTip("金币不足！");
    auto shown = copies();
    ASSERT_EQ(shown.size(), 1u);
    SceneObject* toast = shown[0];
    // Tells whether the copy still exists; the plain pointer must not be used after the last
    // frames.
    Ref<SceneObject> alive(*toast);
    EXPECT_TRUE(toast->activeSelf());
    EXPECT_FALSE(ads->p_tip->activeSelf());
    EXPECT_EQ(text(toast), "金币不足！");
    frame();
    EXPECT_FLOAT_EQ(ads->cur_time, world.time().time());  // stamped when the rise started
    frames(25);                                           // 0.52 s since the call
    EXPECT_FLOAT_EQ(y(toast), 150);
    EXPECT_FLOAT_EQ(alpha(toast), startAlpha);  // the fade waits for 0.8 s
    frames(20);                                 // 0.92 s: fading and moving on
    EXPECT_GT(y(toast), 150);
    EXPECT_LT(y(toast), 350);
    EXPECT_LT(alpha(toast), startAlpha);
    EXPECT_GT(alpha(toast), 0.3f);
    const UiText& words = *toast->getComponentInChildren<UiText>();
    // The words start opaque and the pill does not have to, so the pill's alpha is divided by its
    // starting value before the two are compared.
    EXPECT_NEAR(words.color.a, alpha(toast) / startAlpha, 1e-4) << "the words fade with their pill";
    frames(31);  // 1.54 s
    EXPECT_TRUE(alive);
    EXPECT_LT(y(toast), 350);
    frames(5);  // 1.64 s: the second move completed, the copy is gone
    EXPECT_FALSE(alive);
    EXPECT_TRUE(copies().empty());
    EXPECT_TRUE(ads->p_tip);
}

// A repeat is held back per text, not for toasts as a whole, and the wait counts from the start of
// the rise, one frame after the call.
TEST_F(ToastTest, TheSameTextWithinAThirdOfASecondShowsOnce) {
    ads->PopTip("操作频繁！");
    ads->PopTip("操作频繁！");
    EXPECT_EQ(copies().size(), 1u);
    ads->PopTip("金币不足！");  // another text shows at once, beside the first
    ASSERT_EQ(copies().size(), 2u);
    EXPECT_EQ(text(copies()[1]), "金币不足！");
    frames(10);  // 0.2 s
    ads->PopTip("金币不足！");
    EXPECT_EQ(copies().size(), 2u);
    frames(7);  // 0.34 s since the call, 0.32 s since its rise started
    // The call refused at 0.2 s did not restart the wait: this one comes only 0.14 s after it and
    // still shows.
    ads->PopTip("金币不足！");
    EXPECT_EQ(copies().size(), 3u);
}

TEST_F(ToastTest, TheGamesOwnToastsSpeakThePlayersLanguageAndLogTheirOriginal) {
    ads->PopTip(kTipTooFast);  // no locale table yet: the original
    ASSERT_EQ(copies().size(), 1u);
    EXPECT_EQ(text(copies()[0]), "操作频繁！");
    // The language is set for the whole process, so it is put back before the next ASSERT, which
    // could otherwise leave the test early with French still on.
    const std::string device = app::systemLanguage();
    app::setSystemLanguage("French");
    world.assets().add("locale", std::make_shared<TextAsset>(TextAsset{R"({"too_fast": {"ZH": "操作频繁！",
                                                                           "FR": "Doucement !"}})"}));
    makeManager([&](GameManager& gm) { gm.localeJson = world.assets().find<TextAsset>("locale"); });
    ads->PopTip(kTipTooFast);
    // An id without an entry falls back to its original text, just as when there is no table at
    // all.
    ads->PopTip(kTipNotEnoughCoins);  // an id the table lacks
    app::setSystemLanguage(device);
    ASSERT_EQ(copies().size(), 3u);
    EXPECT_EQ(text(copies()[1]), "Doucement !");
    EXPECT_EQ(text(copies()[2]), "金币不足！");
    // Twice, once for the untranslated copy and once for the French one: the log keeps the
    // original wording whatever the player sees.
    EXPECT_EQ(logs.count("[TIP] 操作频繁！"), 2);
    EXPECT_TRUE(logs.has("[TIP] 金币不足！"));
}

TEST_F(ToastTest, APlaceTakesTheCopyAndItsRisesStartFromThere) {
    SceneObject& place = world.createObject("Place", canvas);
    auto& rt = place.addComponent<RectTransform>();
    rt.setAnchors({0.5f, 0}, {0.5f, 0});
    rt.sizeDelta = {0, 0};
    frame();
    ads->PopTip(kTipBullets, &rt);
    // The place is itself a child of the canvas, so it is listed here; the toast is not, as it
    // sits one level deeper.
    EXPECT_EQ(copies(), std::vector<SceneObject*>{&place}) << "not beside the template";
    ASSERT_EQ(place.children().size(), 1u);
    SceneObject* toast = place.children()[0].get();
    frames(26);
    EXPECT_FLOAT_EQ(y(toast), 150);
    const UiRect shown = toast->getComponent<RectTransform>()->screenRect();
    // The rise is in canvas units and the rectangles are in pixels. The toast is 104 units high,
    // so its pixel height over 104 is the scale: shown 52 pixels high, 150 units would be 75
    // pixels.
    EXPECT_NEAR(shown.center().y, rt.screenRect().center().y + 150 * shown.size().y / 104, 1) << "above the place";
    ads->PopTip(kTipTooFast);  // the others keep theirs
    // The place and one new copy beside the template. The toast inside the place is again not
    // counted.
    EXPECT_EQ(copies().size(), 2u);
}

TEST_F(ToastTest, WithoutATemplateAToastIsOnlyItsLogLine) {
    // Destroyed at once, so the manager's reference is already empty when PopTip looks at it in
    // the same frame.
    world.destroyImmediate(*ads->p_tip);
    ads->PopTip("视频广告未观看完整！");
    EXPECT_TRUE(copies().empty());
    EXPECT_TRUE(logs.has("[TIP] 视频广告未观看完整！"));
}

}  // namespace
}  // namespace yoink::test
