#pragma once
// A locale manager initialised on a chosen device language. Tests open their log capture after
// it, so the table's own parse warnings do not count against a lookup.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "locale/locale_manager.h"

namespace yoink::test {

inline LocaleManager makeLocale(const std::string& deviceLanguage, std::optional<std::string_view> table) {
    app::setSystemLanguage(deviceLanguage);
    LocaleManager manager;
    manager.init(table);
    return manager;
}

// Lines logged at warning level or above, in order.
inline std::vector<std::string> problems(const log::Capture& cap) {
    std::vector<std::string> out;
    for (const log::Line& l : cap.lines())
        if (l.level >= log::Level::Warning) out.push_back(l.text);
    return out;
}

}  // namespace yoink::test
