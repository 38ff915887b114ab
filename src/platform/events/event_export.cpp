/*
 * Parses the cut-off a user gives, has the event store opened for reading select the matching
 * rows, and writes them in the chosen format. Control runs from the command function through the
 * time parser and the store query to the row writer, which formats each row with the time, JSON
 * and CSV helpers. The helpers share no mutable state, so each can be called alone. Malformed row
 * contents are turned into text and do not end the output.
 */
#include "platform/events/event_export.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <ostream>
#include <regex>

namespace yoink::platform {

// Matching is exact and case-sensitive, so "CSV" gives an empty result.
std::optional<ExportFormat> exportFormat(std::string_view name) {
    if (name == "table") return ExportFormat::Table;
    if (name == "jsonl") return ExportFormat::Jsonl;
    if (name == "csv") return ExportFormat::Csv;
    return std::nullopt;
}

// Sets one member of the result and leaves the other at 0. Text made only of digits is always a
// row id, so "2024" means rows after 2024, not the year.
std::optional<Since> parseSince(std::string_view text) {
    if (!text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        // 18 digits always fit in a long long, so stoll cannot throw out_of_range.
        if (text.size() > 18) return std::nullopt;
        return Since{.afterId = std::stoll(std::string(text))};
    }
    static const std::regex iso(
        R"(^(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(\.\d{1,9})?)?)?(Z|([+-])(\d{2}):?(\d{2}))?$)");
    std::cmatch m;
    // The match results point into this copy, so it must live as long as they are read; it also
    // supplies the terminating null a string_view may lack.
    std::string s(text);
    if (!std::regex_match(s.c_str(), m, iso)) return std::nullopt;
    // Groups that did not take part count as 0, so a bare date means midnight UTC.
    auto num = [&](int i) { return m[i].matched ? std::stoi(m[i].str()) : 0; };
    std::tm tm{};
    tm.tm_year = num(1) - 1900;
    tm.tm_mon = num(2) - 1;
    tm.tm_mday = num(3);
    tm.tm_hour = num(4);
    tm.tm_min = num(5);
    tm.tm_sec = num(6);
    if (tm.tm_mon < 0 || tm.tm_mon > 11 || tm.tm_mday < 1 || tm.tm_mday > 31 || tm.tm_hour > 23 || tm.tm_min > 59 ||
        tm.tm_sec > 60 || num(10) > 23 || num(11) > 59)
        return std::nullopt;
    // timegm normalises its argument in place, so the day as typed has to be saved first: 31 April
    // comes back as 1 May, and 1 differs from 31.
    std::tm check = tm;
    double t = static_cast<double>(timegm(&tm));
    if (tm.tm_mday != check.tm_mday) return std::nullopt;  // 31 April and the like roll over
    if (m[7].matched) t += std::stod("0" + m[7].str());
    // Local time minus its offset is UTC: 14:30:15+02:00 loses 7200 seconds and becomes 12:30:15.
    // A negative offset is added instead.
    if (m[9].matched) t -= (m[9].str() == "-" ? -1 : 1) * (num(10) * 3600.0 + num(11) * 60.0);
    return Since{.fromTime = t};
}

std::string isoTime(double seconds) {
    // floor rather than truncation keeps the milliseconds non-negative before 1970: -0.25 splits
    // into -1 and 750 ms.
    double whole = std::floor(seconds);
    int ms = static_cast<int>(std::lround((seconds - whole) * 1000));
    // Rounding can reach a full second: 1.9996 gives 1000 ms, which must carry to 2.000 because
    // the field has three digits.
    if (ms == 1000) {
        whole += 1;
        ms = 0;
    }
    std::time_t t = static_cast<std::time_t>(whole);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[40];
    size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    std::snprintf(buf + n, sizeof buf - n, ".%03dZ", ms);
    return buf;
}

namespace {
// Deeper than any row the game writes (they are flat); the writer recurses once per level, so
// a row nested 100,000 deep (the file is anyone's to edit) is shown as the text it is.
constexpr int kMaxFieldsDepth = 64;

// Scans without recursion and stops at the first bracket beyond the limit. It does not validate
// the JSON; that is left to the parser.
bool nestedWithin(std::string_view json, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inString) {
            // Skip the escaped character, so \" does not end the string. Brackets inside strings
            // do not count: {"a":"[["} has depth 1.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}
}  // namespace

// Fields that are nested too deeply or do not parse end up as a discarded value, and the raw text
// then goes out as a JSON string. Parsing is told not to throw, and the negative indent keeps the
// object on one line, as JSON lines need.
std::string rowJson(const EventRow& row) {
    auto fields = nestedWithin(row.fields, kMaxFieldsDepth)
                      ? nlohmann::ordered_json::parse(row.fields, nullptr, false)
                      : nlohmann::ordered_json(nlohmann::ordered_json::value_t::discarded);
    nlohmann::ordered_json j = {{"id", row.id},
                                {"time", isoTime(row.time)},
                                {"service", row.service},
                                {"name", row.name},
                                {"fields", fields.is_discarded() ? nlohmann::ordered_json(row.fields) : fields}};
    // Replace, not throw, on text that is not UTF-8: one bad row must not stop an export.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string csvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        // A quote inside a quoted field is doubled: a"b becomes "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

namespace {
// A table is for a terminal: control characters are shown, not obeyed.
std::string printable(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c < 0x20 || c == 0x7f) out += '?';
        else out += static_cast<char>(c);
    }
    return out;
}
}  // namespace

void writeRows(std::ostream& out, const std::vector<EventRow>& rows, ExportFormat format) {
    switch (format) {
        case ExportFormat::Jsonl:
            for (auto& r : rows) out << rowJson(r) << '\n';
            return;
        case ExportFormat::Csv:
            // RFC 4180: CRLF line ends, fields quoted when they must be.
            out << "id,time,service,name,fields\r\n";
            for (auto& r : rows)
                out << r.id << ',' << isoTime(r.time) << ',' << csvField(r.service) << ',' << csvField(r.name) << ','
                    << csvField(r.fields) << "\r\n";
            return;
        case ExportFormat::Table: {
            // Column widths depend on all rows, so the whole table is built in memory before
            // anything is written.
            std::vector<std::array<std::string, 5>> cells;
            cells.push_back({"id", "time (UTC)", "service", "name", "fields"});
            for (auto& r : rows)
                cells.push_back({std::to_string(r.id), isoTime(r.time), printable(r.service), printable(r.name),
                                 printable(r.fields)});
            // Only the first four columns are measured; fields comes last and needs no padding.
            std::array<size_t, 4> width{};
            for (auto& c : cells)
                for (size_t i = 0; i < width.size(); ++i) width[i] = std::max(width[i], c[i].size());
            for (auto& c : cells) {
                // Pads to the column width plus a gap of two: with width 2, the id 7 is followed
                // by three spaces.
                for (size_t i = 0; i < width.size(); ++i) out << c[i] << std::string(width[i] - c[i].size() + 2, ' ');
                out << c[4] << '\n';
            }
            return;
        }
    }
}

int runEventsCommand(const std::filesystem::path& file, const EventsCommand& command, std::ostream& out,
                     std::ostream& err) {
    EventQuery q;
    // Checked before the store is opened, so a bad value returns 2 even if the file is missing. An
    // empty value leaves the query at its defaults.
    if (!command.since.empty()) {
        auto since = parseSince(command.since);
        if (!since) {
            err << "yoink events: --since takes a row id or an ISO-8601 time (2024-05-01T12:00:00Z), not '"
                << command.since << "'\n";
            return 2;
        }
        q.afterId = since->afterId;
        q.fromTime = since->fromTime;
    }
    std::string error;
    auto store = EventStore::openExisting(file, EventStore::Access::ReadOnly, &error);
    if (!store) {
        err << "yoink events: " << error << "\n";
        return 1;
    }
    writeRows(out, store->query(q), command.format);
    return 0;
}

}  // namespace yoink::platform
