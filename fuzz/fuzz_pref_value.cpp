// The store's value decoding on arbitrary bytes: the first byte picks the SQLite type the value
// was found as, the rest is its payload. Also stored and read back through a real store file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/prefs/pref_store.h"
#include "engine/prefs/pref_value.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace yoink;
    static std::unique_ptr<PrefStore> store = [] {
        const auto dir = std::filesystem::temp_directory_path() / ("yoink-fuzz-prefs-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        return PrefStore::open(dir / "prefs.db");
    }();
    if (size == 0) return 0;
    const std::string_view payload(reinterpret_cast<const char*>(data) + 1, size - 1);
    PrefValue v;
    v.type = static_cast<PrefValue::Type>(1 + data[0] % 5);
    if (payload.size() >= 8) {
        std::memcpy(&v.integer, payload.data(), 8);
        std::memcpy(&v.real, payload.data(), 8);
    }
    v.bytes = payload;
    const PrefInt r = decodePrefInt(v, -7);
    if (r.status == PrefStatus::Invalid && r.value != -7) __builtin_trap();
    if (r.shown.size() > 200) __builtin_trap();  // messages stay short whatever was stored

    // Keys and texts go through verbatim, whatever their bytes.
    store->setString(payload, payload);
    if (store->getString(payload) != payload) __builtin_trap();
    store->readInt(payload);
    store->transaction([&] {
        store->setInt(payload, static_cast<int>(v.integer));
        store->deleteKey(payload);
    });
    if (store->hasKey(payload)) __builtin_trap();
    return 0;
}
