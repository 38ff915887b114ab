/*
 * Checks upperCaseText on UTF-8 text in the scripts of the supported locales, on the Turkish i,
 * where the result depends on the language, and on broken byte sequences, which must survive
 * unchanged.
 */
#include <gtest/gtest.h>

#include "locale/upper_case.h"

namespace yoink {
namespace {

TEST(UpperCaseText, UpperCasesEveryScriptOfOurLocales) {
    struct Case {
        const char* language;
        const char* text;
        const char* expected;
    };
    // The broken strings are written in pieces because a hex escape swallows every hex digit after
    // it: "\xff" followed directly by b would be read as one escape.
    const Case cases[] = {
        {"English", "Tap to play 1!", "TAP TO PLAY 1!"},
        {"French", "niveau réussi, où ça?", "NIVEAU RÉUSSI, OÙ ÇA?"},
        {"German", "größer ÿ", "GRÖßER Ÿ"},  // no one-letter capital sharp s
        {"Polish", "źdźbło żółć", "ŹDŹBŁO ŻÓŁĆ"},
        {"Czech", "úroveň ěščřžý", "ÚROVEŇ ĚŠČŘŽÝ"},
        {"Romanian", "nivelul următor: șă ț", "NIVELUL URMĂTOR: ȘĂ Ț"},
        {"Vietnamese", "cấp độ tiếp theo ơ ư", "CẤP ĐỘ TIẾP THEO Ơ Ư"},
        {"Russian", "уровень пройден ё", "УРОВЕНЬ ПРОЙДЕН Ё"},
        {"Ukrainian", "рівень ї є ґ", "РІВЕНЬ Ї Є Ґ"},
        {"Greek", "επίπεδο ολοκληρώθηκε ς ύ", "ΕΠΊΠΕΔΟ ΟΛΟΚΛΗΡΏΘΗΚΕ Σ Ύ"},
        {"Chinese", "关卡 level", "关卡 LEVEL"},
        {"Japanese", "レベル ｌｖ", "レベル ＬＶ"},
        // The device culture: a Turkish device dots its capital I.
        {"Turkish", "ilk bölüm ı", "İLK BÖLÜM I"},
        {"English", "ilk ı", "ILK I"},
        // Broken UTF-8 passes through byte for byte.
        {"English",
         "a\xff"
         "b\xc3",
         "A\xff"
         "B\xc3"},
        {"English",
         "\xc0\xaf"
         "x\xed\xa0\x80",
         "\xc0\xaf"
         "X\xed\xa0\x80"},
    };
    for (const Case& c : cases) EXPECT_EQ(upperCaseText(c.text, c.language), c.expected) << c.text;
}

}  // namespace
}  // namespace yoink
