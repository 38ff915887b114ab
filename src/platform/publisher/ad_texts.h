#pragma once
// The words the house ads draw, in the player's language. The platform knows no language: the
// game installs a lookup that answers a text id with the text to show, and an id it does not
// know (an empty answer) reads the built-in English. Texts are looked up as each ad is built
// and each count-down refreshes, so a language the game switches to shows from the next ad on.
//
// Ids the ads ask for (each with its English fallback in house_ads_views.cpp): ads_tag,
// ads_play, ads_featured, ads_picks ("{0}": the brand), ads_play_now, ads_get, ads_watch_hint,
// ads_reward_in ("{0}": seconds), ads_done, ads_reward_earned, ads_closes_in ("{0}": seconds),
// ads_close_hint, ads_ok, ads_exit_title, ads_exit_note, ads_exit_quit, ads_exit_stay,
// privacy_policy, user_agreement, licences, the policy pages' bodies privacy_policy_text and
// user_agreement_text (without them the text assets of the same names); and every text of a
// promotion (its title, subtitle and tagline are ids too, or texts shown as they stand when the
// game has no such id).
#include <functional>
#include <string>
#include <string_view>

namespace yoink::platform {

using TextLookup = std::function<std::string(std::string_view id)>;

class AdTexts {
public:
    void setLookup(TextLookup lookup) { lookup_ = std::move(lookup); }

    // The game's text of `id`, or `fallback` when it has none.
    std::string get(std::string_view id, std::string_view fallback) const;
    // The same with every "{0}" replaced by `arg`.
    std::string format(std::string_view id, std::string_view fallback, std::string_view arg) const;
    // A promotion's text: the game's text when `text` is one of its ids, else `text` itself.
    std::string promoted(const std::string& text) const { return text.empty() ? text : get(text, text); }

private:
    TextLookup lookup_;
};

}  // namespace yoink::platform
