// Compiled into every test program: a misuse the game only logs (an animator parameter nothing
// declared, ...) fails the test that made it.
#include <gtest/gtest.h>

#include "engine/core/misuse.h"

namespace {
[[maybe_unused]] const bool installed =
    (yoink::misuse::setHandler([](std::string_view message) { ADD_FAILURE() << message; }), true);
}  // namespace
