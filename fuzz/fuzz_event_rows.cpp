// The events exporter's row decoding on arbitrary bytes (events.db is anyone's to edit): the
// input is split at its first two NUL bytes into service, name and fields; every format is
// written, and each JSON line must be JSON whatever the row held.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/events/event_export.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace yoink::platform;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto cut = [&] {
        const std::size_t at = std::min(bytes.find('\0'), bytes.size());
        std::string part(bytes.substr(0, at));
        bytes.remove_prefix(std::min(at + 1, bytes.size()));
        return part;
    };
    EventRow row;
    row.id = static_cast<long long>(size);
    row.time = 1714564800.0 + static_cast<double>(size % 1000) / 7;
    row.service = cut();
    row.name = cut();
    row.fields = std::string(bytes);

    if (!nlohmann::json::accept(rowJson(row))) __builtin_trap();
    for (auto format : {ExportFormat::Table, ExportFormat::Jsonl, ExportFormat::Csv}) {
        std::ostringstream out;
        writeRows(out, {row}, format);
    }
    return 0;
}
