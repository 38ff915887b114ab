/*
 * A compile-time table that test code can loop over to repeat the same checks for each shipped
 * language.
 */
#pragma once
// The languages the game ships: each code with the device language that selects it.
#include <utility>

namespace yoink::test {

// The array takes its length from its rows, so adding a language needs no count changed here. A
// constexpr variable at namespace scope has internal linkage, so several sources can include this
// header without clashing definitions.
constexpr std::pair<const char*, const char*> kShippedLanguages[] = {{"EN", "English"},
                                                                     {"DE", "German"},
                                                                     {"ES", "Spanish"},
                                                                     {"FR", "French"},
                                                                     {"IT", "Italian"},
                                                                     {"JA", "Japanese"},
                                                                     {"KO", "Korean"},
                                                                     {"PT", "Portuguese"},
                                                                     {"RU", "Russian"},
                                                                     {"ZH", "Chinese"},
                                                                     {"ZT", "Chinese (traditional)"}};

}  // namespace yoink::test
