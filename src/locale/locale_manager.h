#pragma once
// The run's text lookup: one per run, owned by the game manager, initialised at its creation
// before any scene component begins. Main thread only.
//
// Lookup rules: the language is `langCode`, or `OVERRIDE_LOCALE` when the developer tools set
// one. A missing id gives empty text silently; an id without a text in that language (or with
// an empty one) falls back to `defaultLang`, and without that too gives empty text and a
// warning. A table entry that is not a string gives empty text and no fall-back.
#include <optional>
#include <string>
#include <string_view>

#include "locale/locale_table.h"

namespace yoink {

class LocaleManager {
public:
    bool inited = false;                   // set by the first init
    std::string langCode = "ZH";           // the device language's code after init
    std::string defaultLang = "ZH";        // the fall-back language; nothing changes it
    std::optional<LocaleLibrary> library;  // none before init, or when the table is unusable
    std::string OVERRIDE_LOCALE;           // when not empty, every lookup uses this language

    // Reads the device language and parses the table (nullopt: the game ships none). Only the
    // first call does anything. A broken table logs an error and leaves `library` empty.
    void init(std::optional<std::string_view> jsonString);

    std::string getText(std::string_view id, bool toUpper = false) const;
    // Replaces the {id} placeholder of `input` with its text. One greedy match is taken: it runs
    // from the first '{' to the last '}' not cut off by a ')', so "{a} and {b}" is one id and
    // comes out empty. Texts longer than kMaxPlaceholderInput are returned as they are.
    std::string fixText(std::string_view input, bool toUpper = false) const;

    void setLanguage(std::string code) { langCode = std::move(code); }

    // Authored labels are a few words; anything this long is no label and is taken as it is.
    static constexpr std::size_t kMaxPlaceholderInput = 1024;

private:
    std::string lookup(std::string_view id, std::string_view lang) const;
};

}  // namespace yoink
