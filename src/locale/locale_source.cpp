/*
 * Keeps one process-wide callback and calls it anew on every request, so no manager pointer is
 * cached here.
 */
#include "locale/locale_source.h"

#include <utility>

namespace yoink {

namespace {
LocaleManagerSource& source() {
    static LocaleManagerSource s;
    return s;
}
}  // namespace

void setLocaleManagerSource(LocaleManagerSource s) { source() = std::move(s); }

LocaleManager* currentLocaleManager() { return source() ? source()() : nullptr; }

}  // namespace yoink
