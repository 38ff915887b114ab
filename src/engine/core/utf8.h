#pragma once
// Text from outside (a file, a database) that must become JSON or a log line: bytes that are not
// well-formed UTF-8 (stray continuation bytes, overlong forms, surrogates, cut sequences) are
// replaced, each by U+FFFD, so that nothing downstream throws on them.
#include <string>
#include <string_view>

namespace yoink {

std::string validUtf8(std::string_view text);

}  // namespace yoink
