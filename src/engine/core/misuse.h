#pragma once
// Programmer errors a run survives, such as a name looked up at run time that nothing declared.
// A run logs each distinct message once as an error (a mistake in a per-frame path must not
// flood the log); the test programs install a handler that fails the running test instead.
// Main thread only.
#include <string_view>

namespace yoink::misuse {

void report(std::string_view message);

using Handler = void (*)(std::string_view message);
// Replaces the handler (null: back to the log) and returns the previous one (null: the log).
Handler setHandler(Handler handler);

}  // namespace yoink::misuse
