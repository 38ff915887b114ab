#pragma once
// How a stored value reads as an int. SQLite keeps whatever a tool wrote into a column, so a
// save may hold text, a real or NULL where the game wrote an int; the caller decides what to
// tell the player, this only says what is there.
#include <cstdint>
#include <string>
#include <string_view>

namespace yoink {

enum class PrefStatus {
    Ok,         // an int in 32-bit range
    Missing,    // no such key
    Converted,  // another type holding an exact int ("3" as text, 3.0 as a real): value is it
    Invalid,    // no int in it (NULL, "abc", 3.5, a blob, beyond 32 bits): value is the fallback
    Error,      // the store could not be read: value is the fallback
};

struct PrefInt {
    PrefStatus status = PrefStatus::Missing;
    int value = 0;
    std::string shown;  // the stored value as a short text, for messages ("'abc'", "3.5", "NULL")
};

// The column as SQLite hands it over; `bytes` is the text or blob.
struct PrefValue {
    enum Type { Integer = 1, Real = 2, Text = 3, Blob = 4, Null = 5 } type = Null;  // SQLite's numbering
    std::int64_t integer = 0;
    double real = 0;
    std::string_view bytes;
};

PrefInt decodePrefInt(const PrefValue& v, int fallback);

}  // namespace yoink
