// `yoink events`: the formats, --since, and reading a store without changing it.
#include "platform/events/event_export.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "temp_dir.h"

namespace yoink::platform {
namespace {

using ::testing::HasSubstr;

// The root is static, so the whole test process shares it, and a directory is kept apart by its
// name alone. Two tests using the same name would wipe each other's files. Removing the directory
// first lets a repeated run in one process start empty.
std::filesystem::path freshDir(const std::string& name) {
    static const test::TempDir root("export");
    auto dir = root / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// A store as the game wrote it before the uploader existed (no `sent` column), rows at known
// times, with text that every format has to carry intact.
struct Row {
    // Seconds since the Unix epoch, with the fraction carrying milliseconds: 1714564815.25 is
    // 12:00:15.250 UTC.
    double time;
    std::string service, name, fields;
};
// The tests lean on the position and order of these rows. Inserted in turn into an empty table,
// the row at index i gets id i + 1, and the times rise with the ids. Adding or reordering a row
// changes the ids expected by the --since cases and the line count expected of the table.
const std::vector<Row> kRows = {
    {1714564800.0, "analytics", "initialize", "{}"},                                           // 2024-05-01T12:00:00Z
    {1714564815.25, "publisher", "a, with \"quotes\"", R"({"level":"L_1","score":""})"},       // 12:00:15.250
    {1714568400.0, "attribution", "two\nlines\r\nand a tab\t", R"({"note":"comma, \"q\""})"},  // 13:00:00
    {1714572000.0, "crash", "crash", R"({"signal":"SIGSEGV"})"},                               // 14:00:00
};

// Builds the store with plain SQLite calls instead of EventStore, whose open would bring the
// schema up to date and leave nothing old to test. The connection is closed before the path is
// returned, so the code under test finds no other holder of the file.
std::filesystem::path oldStore(const std::string& name) {
    auto file = freshDir(name) / "events.db";
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_exec(
        db,
        "PRAGMA journal_mode=WAL; CREATE TABLE events (id INTEGER PRIMARY KEY AUTOINCREMENT, time REAL NOT NULL,"
        " service TEXT NOT NULL, name TEXT NOT NULL, fields TEXT NOT NULL DEFAULT '{}');",
        nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO events(time, service, name, fields) VALUES (?1, ?2, ?3, ?4)", -1, &st, nullptr);
    for (auto& r : kRows) {
        // A statement that has been stepped must be reset before it takes new bindings, otherwise
        // SQLite refuses them with SQLITE_MISUSE. On the first pass this does nothing.
        sqlite3_reset(st);
        sqlite3_bind_double(st, 1, r.time);
        sqlite3_bind_text(st, 2, r.service.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, r.name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, r.fields.c_str(), -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    }
    // Finalizing comes first because sqlite3_close refuses with SQLITE_BUSY while a statement is
    // still alive, which would leave the file open.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return file;
}

// A strict RFC 4180 reader: what a spreadsheet or a csv module would see.
std::vector<std::vector<std::string>> parseCsv(const std::string& text) {
    // There is always one open record at the back. A CRLF ends its last field and opens another,
    // so text ending in CRLF leaves one empty record over, and empty text yields no records.
    std::vector<std::vector<std::string>> records(1);
    std::string field;
    // quoted says the reader is inside quotes now; wasQuoted remembers that the current field had
    // them. Without the second flag, a final "" with no CRLF after it would look the same as no
    // field at all.
    bool quoted = false, wasQuoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one, and the extra increment skips its
            // partner. In a field ending with three quotes, the first two add a quote to the text
            // and the third closes the field.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') field += '"', ++i;
            else if (c == '"') quoted = false;
            else field += c;
        } else if (c == '"') {
            // An opening quote is legal only at the start of a field, so text collected before it
            // means the writer failed to quote the whole field.
            EXPECT_TRUE(field.empty()) << "a quote inside an unquoted field";
            quoted = wasQuoted = true;
        } else if (c == ',') {
            records.back().push_back(field), field.clear(), wasQuoted = false;
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            records.back().push_back(field), field.clear(), wasQuoted = false, ++i;
            records.emplace_back();
        } else {
            EXPECT_FALSE(c == '\n' || c == '\r') << "a bare line break outside quotes";
            field += c;
        }
    }
    EXPECT_FALSE(quoted);
    // Text still pending here, or a quoted empty field, means the last record was not ended by
    // CRLF.
    EXPECT_TRUE(field.empty() && !wasQuoted);
    records.pop_back();  // after the last CRLF
    return records;
}

// Returns standard output when the command succeeds and the error text when it fails. The string
// does not say which it is, so a test that cares passes rc.
std::string run(const std::filesystem::path& file, ExportFormat format, const std::string& since = "",
                int* rc = nullptr) {
    std::ostringstream out, err;
    int code = runEventsCommand(file, {.format = format, .since = since}, out, err);
    if (rc) *rc = code;
    return code == 0 ? out.str() : err.str();
}

TEST(EventExportTest, CsvAndJsonLinesCarryCommasQuotesAndLineBreaksIntact) {
    auto file = oldStore("formats");

    auto csv = parseCsv(run(file, ExportFormat::Csv));
    ASSERT_EQ(csv.size(), kRows.size() + 1);
    EXPECT_EQ(csv[0], (std::vector<std::string>{"id", "time", "service", "name", "fields"}));
    for (size_t i = 0; i < kRows.size(); ++i) {
        // The expected time goes through isoTime, so this loop cannot notice a mistake in isoTime
        // itself. The literal timestamp checked after the loop covers that; it sits at csv[2]
        // because csv[0] is the header.
        EXPECT_EQ(csv[i + 1], (std::vector<std::string>{std::to_string(i + 1), isoTime(kRows[i].time), kRows[i].service,
                                                        kRows[i].name, kRows[i].fields}));
    }
    EXPECT_EQ(csv[2][1], "2024-05-01T12:00:15.250Z");

    std::istringstream lines(run(file, ExportFormat::Jsonl));
    std::string line, first;
    size_t n = 0;
    while (std::getline(lines, line)) {
        // The raw text is kept because parsing loses the order of the keys, and the check after
        // the loop wants id, time and service in that order.
        if (n == 0) first = line;
        // Stops the test before a surplus line could index past the end of kRows.
        ASSERT_LT(n, kRows.size());
        auto j = nlohmann::json::parse(line);
        EXPECT_EQ(j["id"], n + 1);
        EXPECT_EQ(j["service"], kRows[n].service);
        EXPECT_EQ(j["name"], kRows[n].name);
        EXPECT_EQ(j["fields"], nlohmann::json::parse(kRows[n].fields));  // an object, not a string
        EXPECT_EQ(j["time"], isoTime(kRows[n].time));
        ++n;
    }
    EXPECT_EQ(n, kRows.size());
    EXPECT_THAT(first, ::testing::StartsWith(R"({"id":1,"time":"2024-05-01T12:00:00.000Z","service":)"));

    // The table shows a line break instead of breaking its own line.
    std::string table = run(file, ExportFormat::Table);
    // Four rows and one further line. The third row's name holds two line feeds, so printing it
    // unescaped would give 7.
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 5);
    EXPECT_THAT(table, HasSubstr("two\\nlines\\r\\nand a tab\\t"));
}

// events.db is anyone's to edit: a row nested past any real one, or text that is not UTF-8,
// is shown as it stands (the fields as their text, bad bytes replaced), never a crash.
TEST(EventExportTest, AHostileRowIsShownAsTextAndEveryLineStaysJson) {
    auto file = oldStore("hostile");
    // The brackets balance, so the value is well-formed JSON and only its depth of 100,000 arrays
    // is unusual.
    const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO events(time, service, name, fields) VALUES (1714572001, ?1, ?2, ?3)", -1, &st,
                       nullptr);
    // The two rows get ids 5 and 6. The byte ff never occurs in UTF-8, c0 80 is an overlong
    // encoding, and ed a0 80 encodes a surrogate, so a strict decoder rejects all three.
    for (auto [name, fields] : {std::pair<std::string, std::string>{"deep", "{\"a\":" + deep + "}"},
                                {"bad \xff bytes", "{\"k\":\"\xc0\x80\xed\xa0\x80\"}"}}) {
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, "analytics", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, fields.c_str(), -1, SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);

    std::istringstream lines(run(file, ExportFormat::Jsonl));
    std::vector<nlohmann::json> rows;
    // parse throws on malformed input, so reaching the size check already shows that each line was
    // valid JSON.
    for (std::string line; std::getline(lines, line);) rows.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(rows.size(), kRows.size() + 2);
    EXPECT_EQ(rows[kRows.size()]["fields"], "{\"a\":" + deep + "}");  // the text, not a tree
    // ef bf bd is U+FFFD, the replacement character: one bad byte became one of them and the text
    // around it is unchanged.
    EXPECT_EQ(rows[kRows.size() + 1]["name"], "bad \xef\xbf\xbd bytes");
    for (auto format : {ExportFormat::Csv, ExportFormat::Table}) EXPECT_FALSE(run(file, format).empty());
}

TEST(EventExportTest, SinceTakesARowIdOrAnIsoTime) {
    auto file = oldStore("since");
    struct Case {
        const char* since;
        std::vector<long long> ids;  // empty with rc 2: refused
        int rc = 0;
    };
    // A bare number is an exclusive row id, so 2 gives rows 3 and 4. A time is inclusive: 15.25
    // seconds keeps row 2, which has exactly that time, and 15.3 drops it. A valid value past the
    // last row succeeds with no rows, whereas malformed text or a date that does not exist, such
    // as April 31st, gives rc 2.
    const Case cases[] = {
        {"", {1, 2, 3, 4}},
        {"0", {1, 2, 3, 4}},
        {"2", {3, 4}},  // the rows after row 2
        {"4", {}},
        {"2024-05-01", {1, 2, 3, 4}},
        {"2024-05-01T12:00:00Z", {1, 2, 3, 4}},  // at or after
        {"2024-05-01T12:00:15.3Z", {3, 4}},
        {"2024-05-01T12:00:15.25", {2, 3, 4}},  // no zone: UTC
        {"2024-05-01 13:00", {3, 4}},
        {"2024-05-01T15:00:00+02:00", {3, 4}},  // 13:00 UTC
        {"2024-05-01T09:30-04:30", {4}},        // 14:00 UTC
        {"2024-06-01T00:00:00Z", {}},
        {"yesterday", {}, 2},
        {"2024-13-01", {}, 2},
        {"2024-04-31", {}, 2},
        {"2024-05-01T24:00", {}, 2},
        {"12abc", {}, 2},
        {"-1", {}, 2},
    };
    for (const Case& c : cases) {
        int rc = -1;
        std::string out = run(file, ExportFormat::Jsonl, c.since, &rc);
        EXPECT_EQ(rc, c.rc) << c.since;
        if (c.rc != 0) {
            EXPECT_THAT(out, HasSubstr("--since takes a row id or an ISO-8601 time")) << c.since;
            // For a refused value, out holds the error message, which would make the JSON parse
            // below throw.
            continue;
        }
        std::vector<long long> ids;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) ids.push_back(nlohmann::json::parse(line)["id"]);
        EXPECT_EQ(ids, c.ids) << c.since;
    }
}

TEST(EventExportTest, ReadingNeverCreatesMigratesOrMovesTheStore) {
    auto dir = freshDir("readonly");
    int rc = 0;
    EXPECT_THAT(run(dir / "events.db", ExportFormat::Table, "", &rc), HasSubstr("no event store at"));
    EXPECT_EQ(rc, 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "events.db"));

    // The temporary stream is destroyed at the end of this statement, so the text is flushed and
    // the file closed before the command reads it.
    std::ofstream(dir / "junk.db") << "not a database, only some text long enough to fill a header page";
    EXPECT_THAT(run(dir / "junk.db", ExportFormat::Csv, "", &rc), HasSubstr("is not an event store"));
    EXPECT_EQ(rc, 1);
    // Listing the whole directory also catches a -wal, a -shm or a renamed copy. oldStore uses a
    // sibling directory, so it cannot disturb this list.
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"junk.db"});  // nothing moved aside or made beside it

    // An old store is read as it is; the game's next start adds the upload column.
    auto old = oldStore("old");
    EXPECT_THAT(run(old, ExportFormat::Csv), HasSubstr("crash"));
    auto store = EventStore::openExisting(old, EventStore::Access::ReadOnly);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->rows().size(), kRows.size());
    // The fixture stores no id, so an empty one shows that opening read-only did not make one up.
    EXPECT_TRUE(store->storeId().empty());
}

TEST(EventStoreMigrationTest, AnOldStoreGainsTheUploadColumnInPlaceAndKeepsItsRows) {
    auto file = oldStore("migrate");
    std::string id;
    {
        auto store = EventStore::open(file);
        ASSERT_TRUE(store->persistent());
        // Rows written before the column existed must count as unsent, or their events would never
        // be picked up for upload.
        auto unsent = store->query({.unsentOnly = true});
        ASSERT_EQ(unsent.size(), kRows.size());
        EXPECT_EQ(unsent[1].name, kRows[1].name);
        id = store->storeId();
        EXPECT_THAT(id, ::testing::MatchesRegex("[0-9a-f]{16}"));
        // Ids 1 and 2 become sent and the append adds row 5, leaving 3, 4 and 5 unsent. The later
        // query with a limit of 2 must therefore return 3 and 4, which checks the filter, the
        // oldest-first order and the limit together.
        EXPECT_TRUE(store->markSent({1, 2}, 1714600000.0));
        EXPECT_TRUE(store->append("analytics", "design"));
    }
    auto store = EventStore::open(file);  // a second open changes nothing
    // An equal id shows that it was saved in the file and not generated again on the second open.
    EXPECT_EQ(store->storeId(), id);
    auto rows = store->rows();
    ASSERT_EQ(rows.size(), kRows.size() + 1);
    EXPECT_DOUBLE_EQ(rows[0].sent, 1714600000.0);
    EXPECT_EQ(rows[2].sent, 0);
    std::vector<long long> unsent;
    for (auto& r : store->query({.unsentOnly = true, .limit = 2})) unsent.push_back(r.id);
    EXPECT_EQ(unsent, (std::vector<long long>{3, 4}));
    // Counts files whose name marks them as a damaged store moved aside. Without this, an old
    // schema mistaken for damage could leave such a copy unnoticed.
    int aside = 0;
    for (auto& e : std::filesystem::directory_iterator(file.parent_path()))
        aside += e.path().filename().string().find("corrupt") != std::string::npos;
    EXPECT_EQ(aside, 0);
}

}  // namespace
}  // namespace yoink::platform
