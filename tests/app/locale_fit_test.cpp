// Every text of the locale table in each of the game's eleven languages: a glyph for each of its
// characters, and room for it on the widget it sits on. The widgets are the screens' labels
// (every LocalizeText of every template), the texts code puts together (level titles, the bomb
// hint, toasts) and the house ads, built here with each language's words.
#include <regex>
#include <set>

#include <gtest/gtest.h>

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/font.h"
#include "engine/render/shapes.h"
#include "engine/render/text.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"
#include "locale/game_text.h"
#include "locale/locale_manager.h"
#include "locale/upper_case.h"
#include "platform/publisher/house_ads.h"
#include "platform/publisher/house_ads_views.h"
#include "platform/services.h"
#include "services/tips.h"
#include "ui/localize_text.h"

#include "shipped_game.h"
#include "shipped_languages.h"

namespace yoink::test {
namespace {

// Ids no widget of the game shows yet, so no room to measure them against ("level" only when a
// table lacks "level_title").
const std::set<std::string> kNotShownYet = {"coins", "level", "saw"};

// The least a shrinking label may be drawn at, of its size.
constexpr float kSmallest = 0.75f;

// A world unit spans 45 canvas units on screen (the UI camera's CanvasMatchedCamera).
constexpr float kCanvasUnitsPerWorldUnit = 45;

// The level number a title must hold: the game goes on past its thirty levels.
constexpr const char* kWidestLevel = "999";

std::string tableText() { return readLocaleTableFile(shippedLocaleTablePath()).value_or(""); }

std::string pathOf(const SceneObject& o) { return o.parent() ? pathOf(*o.parent()) + "/" + o.name() : o.name(); }

TEST(ShippedTexts, EveryCharacterOfEveryLanguageHasAGlyph) {
    Font* font = defaultFont();
    ASSERT_NE(font, nullptr);
    auto library = parseLocaleTable(tableText());
    ASSERT_TRUE(library.has_value());
    std::vector<std::string> missing;
    for (const auto& [id, texts] : *library)
        for (const auto& [code, text] : texts)
            for (char32_t cp : decodeUtf8(text.value_or("")))
                if (cp != U'\n' && !font->hasGlyph(cp))
                    missing.push_back(fmt::format("{}.{}: U+{:04X}", id, code, std::uint32_t(cp)));
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

class TextFitTest : public ShippedGame {
protected:
    LocaleManager locale;
    std::string code;
    std::set<std::string> shown;    // ids found on some widget
    std::set<std::string> tooWide;  // "CODE where: text (needs N, has M)"

    void speak(const char* languageCode, const char* device) {
        app::setSystemLanguage(device);
        locale = LocaleManager{};
        locale.init(tableText());
        code = languageCode;
    }
    std::string text(std::string_view id, bool upper = false) {
        shown.insert(std::string(id));
        return locale.getText(id, upper);
    }
    // A label that shrinks to fit may give up a quarter of its size; past that, or for a text
    // that cannot shrink, it is too wide.
    // `slack` is what rounding of glyph edges may add: half a pixel of the canvas.
    void check(const std::string& where, const std::string& value, float need, float room, bool shrinks,
               float slack = 0.5f) {
        const float allowed = shrinks ? room / kSmallest : room;
        if (need > allowed + slack)
            tooWide.insert(fmt::format("{} {}: \"{}\" (needs {:.1f}, has {:.1f})", code, where, value, need, room));
    }
    // A canvas text with `value`: its natural width against its rectangle.
    void checkUi(const SceneObject& o, const std::string& value) {
        const UiText* ui = o.getComponent<UiText>();
        ASSERT_NE(ui, nullptr) << pathOf(o);
        UiText probe;
        probe.text = value;
        probe.fontSize = ui->fontSize;
        probe.alignment = ui->alignment;
        check(pathOf(o), value, probe.naturalWidth(), uiFrameOf(o).rect.size().x, ui->shrinkToFit);
    }
    // A world-space text against `room` world units; one with a widest size shrinks to it.
    void checkWorld(const SceneObject& o, const std::string& value, float room) {
        const WorldText* wt = o.getComponent<WorldText>();
        ASSERT_NE(wt, nullptr) << pathOf(o);
        WorldText probe;
        probe.text = value;
        probe.fontSize = wt->fontSize;
        const float scale = o.transform().localScale().x;
        if (wt->maxWidth > 0 && wt->maxWidth * scale > room + 0.01f)
            tooWide.insert(fmt::format("{}: its widest size {:.2f} is wider than its room {:.2f}", pathOf(o),
                                       wt->maxWidth * scale, room));
        const float limit = wt->maxWidth > 0 ? std::min(room, wt->maxWidth * scale) : room;
        check(pathOf(o), value, probe.naturalWidth() * scale, limit, wt->maxWidth > 0, 0.5f / kCanvasUnitsPerWorldUnit);
    }
    // The room of a label on a round button: the width of the disc the button's face is, where
    // the label's lower edge cuts it (a word wider than that runs over the rim).
    static std::optional<float> roundRoom(const SceneObject& label, const SceneObject& button) {
        std::optional<float> radius;
        auto take = [&](const SceneObject& o) {
            if (const Disc* d = o.getComponent<Disc>()) radius = radius ? std::min(*radius, d->radius) : d->radius;
        };
        take(button);
        for (const auto& child : button.children())
            if (child.get() != &label && glm::length(child->transform().localPosition()) < 1e-4f) take(*child);
        if (!radius) return std::nullopt;
        const WorldText* wt = label.getComponent<WorldText>();
        const float low = std::abs(label.transform().localPosition().y) + 0.5f * wt->fontSize;
        return low < *radius ? 2 * std::sqrt(*radius * *radius - low * low) : 0.0f;
    }
    // Every template label that names an id: on its rectangle, or on the world button it labels.
    void checkLabels(const SceneObject& o) {
        const auto* lt = o.getComponent<LocalizeText>();
        const std::string authored = lt ? lt->text : "";
        if (!authored.empty()) {
            static const std::regex placeholder("\\{([^)]*)\\}");
            std::smatch m;
            if (std::regex_search(authored, m, placeholder)) shown.insert(m[1]);
            const std::string value = locale.fixText(authored, lt->upperCase);
            if (o.getComponent<UiText>()) {
                checkUi(o, value);
            } else {
                // The room of a world text: the button it labels, or else the panel it sits on.
                const SceneObject* frame = &o;
                while (frame && !frame->getComponent<BoxCollider2D>() && !frame->getComponent<Quad>())
                    frame = frame->parent();
                if (!frame) ADD_FAILURE() << pathOf(o) << ": a world text on no button or panel";
                else if (auto round = frame == o.parent() ? roundRoom(o, *frame) : std::nullopt)
                    checkWorld(o, value, *round);
                else if (auto* box = frame->getComponent<BoxCollider2D>()) checkWorld(o, value, box->size.x);
                else checkWorld(o, value, frame->getComponent<Quad>()->size.x);
            }
        }
        for (const auto& child : o.children()) checkLabels(*child);
    }
    const SceneObject& find(const std::string& templ, const std::string& path) {
        SceneObject* root = world().findTemplate(templ);
        SceneObject* o = root ? root->findChild(path) : nullptr;
        if (!o) throw std::runtime_error("no " + templ + "/" + path);
        return *o;
    }
    // The texts code puts on the screens' widgets.
    void checkCodeTexts() {
        const std::string level = upperCaseText(withArgument(text("level_title"), kWidestLevel));
        // The start caption spans a portrait phone's view (the UI camera shows 16 units top to
        // bottom, 9 across at 9:16); the progress title the bar and its two discs.
        checkWorld(find("StartScreen", "CaptionAnchor/Caption"), level, 9);
        checkWorld(find("LevelProgressBar", "Title"), level, 2 * (3.55f + 0.62f));
        checkUi(find("HUD", "Hint/Text"), text("hint_bomb"));
        // The combo pop-up spans a portrait phone's view too.
        checkWorld(find("ComboPopup", "Text"), withArgument(text("combo"), "99"), 9);
        for (const Tip& tip : kTips) checkUi(find("Toast", "Text"), text(tip.id));
        // The boot screen's line, at its widest.
        checkUi(ScreenDriver::find("LoadingCanvas/Text"), withArgument(text("loading"), "100"));
    }
    // Every house ad, in this language's words.
    void checkAds() {
        platform::AdTexts words;
        words.setLookup([this](std::string_view id) {
            std::string t = locale.getText(id);
            if (!t.empty()) shown.insert(std::string(id));
            return t;
        });
        auto* ads = dynamic_cast<platform::HouseAds*>(platform::services().publisher);
        ASSERT_NE(ads, nullptr);
        const platform::Promotions& promotions = ads->config().promotions;
        platform::HouseAdViews views(world(), promotions, words, {}, {});
        auto walk = [&](auto& self, const SceneObject& o) -> void {
            if (const UiText* t = o.getComponent<UiText>(); t && !t->text.empty()) checkUi(o, t->text);
            for (const auto& child : o.children()) self(self, *child);
        };
        using Modal = platform::HouseAds::Modal;
        for (std::size_t i = 0; i < promotions.creatives.size(); ++i) {
            views.showBanner(true);
            views.showNative(true, {460, 280, 360, 201});  // what the game asks for on 1280 x 720
            views.openModal(i % 2 ? Modal::Interstitial : Modal::Video);
            walk(walk, *views.root());
            views.showBanner(false);
        }
        for (const char* id : {"privacy_policy", "user_agreement", "licences"}) {
            const platform::PageText page{words.get(id, ""), words.get(std::string(id) + "_text", ".")};
            views.openModal(Modal::Page, &page);
            walk(walk, *views.root());
        }
        views.openModal(Modal::ExitDialog);
        walk(walk, *views.root());
        // The count-downs and the hint a watched video shows.
        views.openModal(Modal::Video);
        const SceneObject& timer = *views.root()->findChild("HouseAdsOverlay/TopBar/Timer/Label");
        checkUi(timer, words.format("ads_reward_in", "", "15"));
        checkUi(timer, words.format("ads_closes_in", "", "5"));
        checkUi(timer, words.get("ads_done", ""));
        checkUi(*views.root()->findChild("HouseAdsOverlay/Hint"), words.get("ads_reward_earned", ""));
        views.closeModal();
    }
};

TEST_F(TextFitTest, EveryTextFitsTheWidgetItSitsOnInEveryLanguage) {
    ASSERT_TRUE(app->loadData());
    ASSERT_TRUE(app->start("Boot"));  // the loading line's widget
    frames(1);
    for (auto [languageCode, device] : kShippedLanguages) {
        speak(languageCode, device);
        for (const auto& [name, root] : world().templates()) checkLabels(*root);
        checkCodeTexts();
        checkAds();
        if (HasFatalFailure()) return;
    }
    std::string all;
    for (auto& t : tooWide) all += t + "\n";
    EXPECT_TRUE(tooWide.empty()) << tooWide.size() << " texts too wide:\n" << all;
    // A new id must be measured too: on a labelled widget, in the code texts above, or listed.
    auto library = parseLocaleTable(tableText());
    ASSERT_TRUE(library.has_value());
    for (const auto& [id, texts] : *library)
        EXPECT_TRUE(shown.count(id) || kNotShownYet.count(id)) << id << " sits on no widget this test knows";
    for (const std::string& id : kNotShownYet) EXPECT_FALSE(shown.count(id)) << id << " is shown now: unlist it";
}

}  // namespace
}  // namespace yoink::test
