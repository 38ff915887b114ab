// The settings panel's privacy policy and user agreement in each language the game speaks: the
// body in the player's language, the Chinese original for both Chinese scripts' players, and
// never the shipped Chinese-and-English text asset anyone else would not read.
#include <gtest/gtest.h>

#include "engine/core/asset.h"
#include "engine/core/world.h"
#include "engine/ui/ui_text.h"
#include "game/game_manager.h"
#include "locale/locale_manager.h"
#include "platform/publisher/house_ads.h"
#include "platform/services.h"
#include "ui/setting_panel.h"

#include "shipped_game.h"

namespace yoink::test {
namespace {

struct Language {
    const char* code;
    const char* device;
};
void PrintTo(const Language& l, std::ostream* os) { *os << l.code; }

class PolicyPagesTest : public ShippedGame, public ::testing::WithParamInterface<Language> {
protected:
    void SetUp() override {
        open({.language = GetParam().device});
        ASSERT_NO_FATAL_FAILURE(play("Main"));
        frames(10);
    }
    std::string shownBody() {
        SceneObject* page = world().find("Page");
        SceneObject* body = page ? page->findChild("Body") : nullptr;
        return body && body->getComponent<UiText>() ? body->getComponent<UiText>()->text : "";
    }
    static std::string withoutSpaces(std::string text) {
        std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
        return text;
    }
    // The part of a shipped text asset before its blank line: the Chinese original.
    std::string chineseOriginal(const char* asset) {
        const std::string& text = world().assets().find<TextAsset>(asset)->text;
        return text.substr(0, text.find("\n\n"));
    }
};

TEST_P(PolicyPagesTest, BothPagesSpeakThePlayersLanguage) {
    SettingPanel* panel = world().findObjectsOfType<SettingPanel>(true).front();
    auto* ads = dynamic_cast<platform::HouseAds*>(platform::services().publisher);
    ASSERT_NE(ads, nullptr);
    LocaleManager& words = *GameManager::Instance()->localeManager;
    const std::string code = GetParam().code;
    for (const char* page : {"privacy_policy", "user_agreement"}) {
        if (std::string(page) == "privacy_policy") panel->OpenPrivacyPolicy();
        else panel->OpenUserAgreementByWeb();
        frames(3);
        ASSERT_EQ(ads->modal(), platform::HouseAds::Modal::Page) << page;
        // Wrapped to the panel's width, on one page: only line breaks and indents may differ.
        const std::string body = shownBody();
        EXPECT_EQ(withoutSpaces(body), withoutSpaces(words.getText(std::string(page) + "_text", false))) << page;
        EXPECT_EQ(world().find("Page")->findChild("Pager"), nullptr) << page;
        EXPECT_EQ(withoutSpaces(body).find(withoutSpaces(chineseOriginal(page))) != std::string::npos, code == "ZH")
            << page;
        EXPECT_EQ(body.find("\n\n"), std::string::npos) << page << ": the two-language fallback";
        ads->closeModal();
        frames(2);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, PolicyPagesTest,
                         ::testing::Values(Language{"EN", "English"}, Language{"DE", "German"},
                                           Language{"ES", "Spanish"}, Language{"FR", "French"},
                                           Language{"IT", "Italian"}, Language{"JA", "Japanese"},
                                           Language{"KO", "Korean"}, Language{"PT", "Portuguese"},
                                           Language{"RU", "Russian"}, Language{"ZH", "Chinese"},
                                           Language{"ZT", "Chinese (traditional)"}),
                         [](const auto& p) { return std::string(p.param.code); });

}  // namespace
}  // namespace yoink::test
