#pragma once
// Reading the event store out: `yoink events` (a table, JSON lines or CSV) and the row objects the
// uploader sends. See docs/event_store.md.
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/events/event_store.h"

namespace yoink::platform {

enum class ExportFormat { Table, Jsonl, Csv };
std::optional<ExportFormat> exportFormat(std::string_view name);  // "table", "jsonl", "csv"

// `--since`: a row id (the rows after it) or an ISO-8601 time, UTC unless it has an offset
// (the rows at or after it): "2024-05-01", "2024-05-01T12:30", "2024-05-01T12:30:15.5Z",
// "2024-05-01T14:30:15+02:00".
struct Since {
    long long afterId = 0;
    double fromTime = 0;
};
std::optional<Since> parseSince(std::string_view text);

// "2024-05-01T12:30:15.250Z".
std::string isoTime(double secondsSinceEpoch);
// One row as a JSON object: {"id", "time" (ISO), "service", "name", "fields" (an object)}.
std::string rowJson(const EventRow& row);
// One CSV field, quoted when it holds a comma, a quote, a CR or an LF.
std::string csvField(std::string_view text);

void writeRows(std::ostream& out, const std::vector<EventRow>& rows, ExportFormat format);

struct EventsCommand {
    ExportFormat format = ExportFormat::Table;
    std::string since;  // empty: every row
};
// `yoink events`: reads `file` read-only. 0; 1 when there is no readable store; 2 for a bad
// --since. Messages go to `err`.
int runEventsCommand(const std::filesystem::path& file, const EventsCommand& command, std::ostream& out,
                     std::ostream& err);

}  // namespace yoink::platform
