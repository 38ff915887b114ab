/*
 * Passes each report through one shared function pointer, read afresh on every call, falling back
 * to the log while it is null.
 */
#include "engine/core/misuse.h"

#include <set>
#include <string>

#include "engine/core/log.h"

namespace yoink::misuse {

namespace {
Handler installed = nullptr;

void logOnce(std::string_view message) {
    // The transparent comparator lets contains() search by string_view, so a repeated message
    // builds no std::string.
    static std::set<std::string, std::less<>> logged;
    if (logged.contains(message)) return;
    logged.emplace(message);
    log::error(message);
}
}  // namespace

void report(std::string_view message) { (installed ? installed : logOnce)(message); }

Handler setHandler(Handler handler) {
    Handler previous = installed;
    installed = handler;
    return previous;
}

}  // namespace yoink::misuse
