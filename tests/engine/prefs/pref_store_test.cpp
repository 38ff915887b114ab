/*
 * Exercises PrefStore, a key-value store for ints and texts kept in an SQLite file, with real
 * files, processes and locks. The cases cover typed reads and their fallbacks, writes that outlive
 * a killed process, damaged stores being moved aside, and runs that go on in memory while the file
 * cannot be written. Results are often judged from outside the store, by opening it again or by
 * querying the file over a separate SQLite connection, so that the file is checked and not just
 * the store's memory. A log::Capture must exist before the action whose messages are counted, and
 * where it is created decides which ones count.
 */
#include "engine/prefs/pref_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include "engine/core/log.h"
#include "full_disk.h"
#include "held_database.h"
#include "no_threads.h"
#include "returns_within.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace yoink {
namespace {

// A file that cannot be opened reads as an empty string, with no error.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content. The temporary stream is closed at the end of the statement, so the
// bytes are in the file when the function returns.
void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on the file through a connection of its own, as another tool would.
void rawExec(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT leaves only this helper; the calling test runs on unless it checks for fatal
    // failures.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    // err stays null when the statement succeeds, and sqlite3_free accepts null.
    sqlite3_free(err);
    sqlite3_close(db);
}

// Gives one string per row with the columns joined by '|' and SQL NULL spelled out, so a row of
// 'coins' and 300 becomes "coins|300".
std::vector<std::string> rawRows(const fs::path& file, const char* sql) {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // SQLite takes a plain function pointer, so the lambda captures nothing and gets the vector
    // through the void pointer. Returning anything but 0 would abort the query.
    auto collect = [](void* out, int n, char** values, char**) {
        std::string row;
        for (int i = 0; i < n; ++i) row += (i ? "|" : "") + std::string(values[i] ? values[i] : "NULL");
        static_cast<std::vector<std::string>*>(out)->push_back(row);
        return 0;
    };
    EXPECT_EQ(sqlite3_exec(db, sql, collect, &rows, nullptr), SQLITE_OK);
    sqlite3_close(db);
    return rows;
}

class PrefStoreTest : public testing::Test {
protected:
    // Everything the store moved aside, by file name.
    std::vector<std::string> movedAside() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_.path())) {
            const std::string n = e.path().filename().string();
            // rfind with position 0 can match only at the start of the name, which makes it a
            // prefix test.
            if (n.rfind("prefs.db.corrupt-", 0) == 0) names.push_back(n);
        }
        // Directory order is unspecified. Once sorted, a moved database comes directly before its
        // own -shm and -wal, which the corruption tests rely on.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Must be declared before file_, whose initialiser uses it.
    test::TempDir dir_{"prefs"};
    fs::path file_ = dir_ / "prefs.db";
};

TEST_F(PrefStoreTest, IntsAndTextsAreTypedAndPresenceIncludesZeroAndEmpty) {
    // Neither folder exists yet, so opening has to create the whole path.
    auto store = PrefStore::open(dir_ / "nested" / "deeper" / "prefs.db");
    ASSERT_TRUE(store->persistent());
    EXPECT_EQ(store->path(), dir_ / "nested" / "deeper" / "prefs.db");
    EXPECT_TRUE(fs::exists(store->path()));

    store->setInt("zero", 0);
    store->setString("empty", "");
    store->setString("digits", "12");
    store->setInt("min", INT_MIN);
    store->setInt("max", INT_MAX);

    EXPECT_TRUE(store->hasKey("zero"));
    EXPECT_TRUE(store->hasKey("empty"));
    EXPECT_FALSE(store->hasKey("missing"));
    // The fallback of 9 would show up here if a stored 0 were taken for a missing key.
    EXPECT_EQ(store->getInt("zero", 9), 0);
    EXPECT_EQ(store->getString("empty", "fb"), "");
    EXPECT_EQ(store->getInt("min"), INT_MIN);
    EXPECT_EQ(store->getInt("max"), INT_MAX);
    EXPECT_EQ(store->getInt("missing"), 0);
    EXPECT_EQ(store->getString("missing"), "");
    EXPECT_EQ(store->getInt("missing", -3), -3);

    // Wrong-type reads give the fallback; text is never parsed as a number.
    EXPECT_EQ(store->getString("zero", "fb"), "fb");
    EXPECT_EQ(store->getInt("empty", 5), 5);
    EXPECT_EQ(store->getInt("digits", -1), -1);
    EXPECT_EQ(store->getString("digits"), "12");

    // One key space: a set replaces the old value and its type.
    store->setString("zero", "now text");
    EXPECT_EQ(store->getInt("zero", 4), 4);
    EXPECT_EQ(store->getString("zero"), "now text");

    store->deleteKey("digits");
    // Deleting a key that does not exist has no effect on the others.
    store->deleteKey("never-there");
    EXPECT_FALSE(store->hasKey("digits"));
    EXPECT_EQ(store->keys(), (std::vector<std::string>{"empty", "max", "min", "zero"}));
}

TEST_F(PrefStoreTest, ValuesKeepTheirSqliteTypesOnDisk) {
    {
        auto store = PrefStore::open(file_);
        store->setInt("volume", 80);
        store->setString("name", "80");
        store->flush();
    }
    // WAL mode is recorded in the database file itself, so a separate connection reports it too.
    EXPECT_EQ(rawRows(file_, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    EXPECT_EQ(rawRows(file_, "SELECT key, typeof(value) FROM prefs ORDER BY key"),
              (std::vector<std::string>{"name|text", "volume|integer"}));

    // Rows another tool wrote that fit neither accessor read as the fallback.
    rawExec(file_, "INSERT INTO prefs VALUES ('big', 5000000000), ('real', 2.5), ('blob', x'6869'), ('null', NULL)");
    auto store = PrefStore::open(file_);
    for (const char* key : {"big", "real", "blob", "null"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(store->hasKey(key));
        EXPECT_EQ(store->getInt(key, -7), -7);
        EXPECT_EQ(store->getString(key, "fb"), "fb");
    }
    EXPECT_EQ(store->getInt("volume"), 80);
    EXPECT_EQ(store->getString("name"), "80");
}

TEST_F(PrefStoreTest, KeysAndValuesAreStoredVerbatim) {
    // Quotes, LIKE wildcards and parameter markers would do damage if keys were pasted into SQL or
    // matched as patterns. The key with a zero byte needs its explicit length, as the literal
    // would otherwise end after "a".
    const std::vector<std::string> keys = {
        "'); DROP TABLE prefs; --",
        "it's",
        "\"quoted\"",
        "%",
        "_",
        "a",
        std::string("a\0b", 3),
        "",
        "unicode \xc3\xa9\xe2\x9c\x93",
        "key with ? and ?1 and :name",
    };
    {
        auto store = PrefStore::open(file_);
        // Values start at 1 because a missing key reads as 0; the deleted "%" can then be told
        // from the keys that must survive.
        for (size_t i = 0; i < keys.size(); ++i) store->setInt(keys[i], static_cast<int>(i) + 1);
        store->setString("text", "'); DROP TABLE prefs; --");
        // A LIKE-style match would take the other keys with it.
        store->deleteKey("%");
    }
    auto store = PrefStore::open(file_);
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(store->getInt(keys[i]), keys[i] == "%" ? 0 : static_cast<int>(i) + 1);
    }
    EXPECT_EQ(store->getString("text"), "'); DROP TABLE prefs; --");

    // Sorting std::string compares byte by byte, so keys() has to return that same order: the
    // empty key comes first, and "a" precedes the longer key that starts with it.
    std::vector<std::string> expected = keys;
    expected.erase(std::find(expected.begin(), expected.end(), "%"));
    expected.push_back("text");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(store->keys(), expected);
}

TEST_F(PrefStoreTest, DeleteAllEmptiesTheStoreForGood) {
    {
        auto store = PrefStore::open(file_);
        store->setInt("a", 1);
        store->setString("b", "two");
        store->flush();
        store->deleteAll();
        EXPECT_TRUE(store->keys().empty());
        EXPECT_FALSE(store->hasKey("a"));
        // Written after the wipe and never flushed, this shows that the store stays usable and
        // that closing it is enough to keep the value.
        store->setInt("after", 3);
    }
    auto store = PrefStore::open(file_);
    EXPECT_EQ(store->keys(), std::vector<std::string>{"after"});
    EXPECT_EQ(store->getString("b", "gone"), "gone");
}

// The child writes, tells the parent each call has returned, then waits to be killed: no
// destructor, no flush, no close runs after the last write.
TEST_F(PrefStoreTest, FlushedAndUnflushedWritesSurviveKill9) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    // The child has to be a process of its own, because SIGKILL ends it without running any
    // destructor that could tidy up the database.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        log::setStderr(false);
        auto store = PrefStore::open(file_);
        auto report = [&](char c) {
            // _exit leaves the child at once, without unwinding into the test framework it
            // inherited from the parent.
            if (write(pipeFds[1], &c, 1) != 1) _exit(2);
        };
        // An extra 'M' makes the report differ from "FU", so a store that runs in memory cannot
        // pass for a durable one.
        if (!store->persistent()) report('M');
        store->setInt("flushed", 7);
        store->setString("flushedText", "kept");
        store->setInt("doomed", 1);
        store->flush();
        report('F');
        // Overwriting a flushed value checks that the newer one wins after the kill, not merely
        // that some value is there.
        store->setInt("flushed", 8);
        store->setString("unflushedText", "also kept");
        store->setInt("unflushed", 42);
        store->deleteKey("doomed");
        report('U');
        // pause returns whenever a signal handler has run, hence the loop.
        for (;;) pause();
    }
    // The parent's copy of the write end must be closed, or the read below would never see the end
    // of the pipe if the child died early.
    close(pipeFds[1]);
    std::string reports;
    char c;
    while (reports.size() < 2 && read(pipeFds[0], &c, 1) == 1) reports += c;
    close(pipeFds[0]);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Checked only after the child has been killed and reaped, so a failure here leaves no process
    // behind.
    ASSERT_EQ(reports, "FU");
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // The last writes live only in the log file; a clean close would have folded it in.
    EXPECT_TRUE(fs::exists(fs::path(file_.string() + "-wal")));

    log::Capture cap;
    auto store = PrefStore::open(file_);
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(store->getInt("flushed"), 8);
    EXPECT_EQ(store->getString("flushedText"), "kept");
    EXPECT_EQ(store->getInt("unflushed"), 42);
    EXPECT_EQ(store->getString("unflushedText"), "also kept");
    EXPECT_FALSE(store->hasKey("doomed"));
    // A killed writer leaves an unfolded log, which is a normal state: nothing may be moved aside
    // and nothing logged.
    EXPECT_TRUE(movedAside().empty());
    EXPECT_EQ(cap.count("prefs:"), 0);
}

// A flush leaves the writes before it in the main file itself, as a copy of it alone (a backup
// that misses the -wal) would see them. Another connection stays open, so the store's close is
// not the last one and folds nothing itself.
TEST_F(PrefStoreTest, FlushFoldsTheLogIntoTheMainFile) {
    sqlite3* other = nullptr;
    {
        auto store = PrefStore::open(file_);
        ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
        // sqlite3_open alone does not read the file. The query makes this connection take part in
        // the log, so the store's close is not the last one.
        ASSERT_EQ(sqlite3_exec(other, "SELECT 1 FROM prefs", nullptr, nullptr, nullptr), SQLITE_OK);  // in WAL now
        // The keys hold 0 to 19, whose sum is the 190 expected from the copy.
        for (int i = 0; i < 20; ++i) store->setInt("key" + std::to_string(i), i);
        store->flush();
    }
    const fs::path copy = dir_ / "copy.db";
    // Copied while the other connection is still open, because closing the last connection would
    // fold the log in and hide a flush that did nothing. The copy has no -wal beside it, so only
    // the main file's content counts.
    fs::copy_file(file_, copy);
    sqlite3_close(other);
    EXPECT_EQ(rawRows(copy, "SELECT count(*), sum(value) FROM prefs"), std::vector<std::string>{"20|190"});
}

// Each case leaves a damaged store and its -wal and -shm at `file`.
struct CorruptCase {
    const char* name;
    void (*make)(const fs::path& file);
};

void garbage(const fs::path& file) {
    // The fixed seed gives the same bytes on every run.
    std::mt19937 rng(1234);
    std::string bytes(8192, '\0');
    for (char& b : bytes) b = static_cast<char>(rng());
    writeBytes(file, bytes);
    writeBytes(file.string() + "-wal", "stray wal");
    writeBytes(file.string() + "-shm", "stray shm");
}

// A real store cut in half, with a live -wal holding its latest write.
void truncatedStore(const fs::path& file) {
    {
        auto store = PrefStore::open(file);
        // 300 texts of 100 characters come to more than 30,000 bytes, so the file has many pages
        // and halving it loses real content.
        for (int i = 0; i < 300; ++i) store->setString("key" + std::to_string(i), std::string(100, 'x'));
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Closing the last connection normally folds the -wal into the file and deletes it. This
    // setting turns that off, so the row inserted next stays in the -wal.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ASSERT_EQ(sqlite3_exec(db, "INSERT INTO prefs VALUES ('recent', 1)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);
    fs::resize_file(file, fs::file_size(file) / 2);
}

class CorruptStoreTest : public PrefStoreTest, public testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptStoreTest, IsMovedAsideWithItsCompanionsAndAFreshStoreWorks) {
    GetParam().make(file_);
    // The ASSERTs inside the maker return only from the maker, so the test has to stop itself if
    // the damage was not set up.
    ASSERT_FALSE(HasFatalFailure());
    // Both must be read before the store is opened, since opening moves the files away.
    const std::string db = readBytes(file_);
    const std::string wal = readBytes(file_.string() + "-wal");

    log::Capture cap;
    {
        auto store = PrefStore::open(file_);
        ASSERT_TRUE(store->persistent());
        EXPECT_TRUE(store->keys().empty());
        store->setInt("fresh", 1);
    }

    const std::vector<std::string> moved = movedAside();
    // The database and its two companions, sorted, so the name without a suffix comes first.
    ASSERT_EQ(moved.size(), 3u);
    EXPECT_EQ(moved[1], moved[0] + "-shm");
    EXPECT_EQ(moved[2], moved[0] + "-wal");
    const fs::path aside = dir_ / moved[0];
    // The -wal may hold the latest writes: it must come through untouched. The -shm is only
    // an index SQLite rebuilds, so it just has to travel along.
    EXPECT_EQ(readBytes(aside), db);
    EXPECT_EQ(readBytes(aside.string() + "-wal"), wal);

    ASSERT_EQ(cap.count("prefs:"), 1);
    const log::Line& line = cap.lines().at(0);
    EXPECT_EQ(line.level, log::Level::Warning);
    // The moved file's path begins with this same path, so the trailing space is needed to prove
    // that the original name is mentioned too.
    EXPECT_NE(line.text.find(file_.string() + " "), std::string::npos) << line.text;
    EXPECT_NE(line.text.find(aside.string()), std::string::npos) << line.text;

    auto reopened = PrefStore::open(file_);
    EXPECT_EQ(reopened->getInt("fresh"), 1);
    // Still one line: opening the fresh store again reports nothing.
    EXPECT_EQ(cap.count("prefs:"), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CorruptStoreTest,
                         testing::Values(CorruptCase{"garbage", garbage}, CorruptCase{"truncated", truncatedStore}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PrefStoreTest, RepeatedCorruptionNeverOverwritesAnOldCopy) {
    writeBytes(file_, std::string(4096, 'A'));
    // The returned store is destroyed at the end of the statement, so the file is closed before it
    // is overwritten below.
    PrefStore::open(file_);
    writeBytes(file_, std::string(4096, 'B'));
    PrefStore::open(file_);

    const std::vector<std::string> moved = movedAside();
    ASSERT_EQ(moved.size(), 2u);
    std::vector<std::string> contents = {readBytes(dir_ / moved[0]), readBytes(dir_ / moved[1])};
    // The copies are compared by content after sorting, so the order of their names does not
    // matter.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{std::string(4096, 'A'), std::string(4096, 'B')}));
}

TEST_F(PrefStoreTest, FallsBackToMemoryWhenNoFileCanBeCreated) {
    // A plain file where a folder should be: no folder, no database, even for root.
    writeBytes(dir_ / "blocker", "not a folder");
    const fs::path file = dir_ / "blocker" / "sub" / "prefs.db";

    log::Capture cap;
    auto store = PrefStore::open(file);
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->persistent());
    // The requested path is reported even though nothing exists there.
    EXPECT_EQ(store->path(), file);
    EXPECT_EQ(cap.count("prefs:"), 1);
    EXPECT_EQ(cap.lines().at(0).level, log::Level::Error);
    EXPECT_NE(cap.lines().at(0).text.find(file.string()), std::string::npos);

    store->setInt("volume", 3);
    store->setString("name", "x");
    store->flush();
    EXPECT_EQ(store->getInt("volume"), 3);
    EXPECT_EQ(store->getString("name"), "x");
    EXPECT_EQ(store->keys(), (std::vector<std::string>{"name", "volume"}));
    EXPECT_EQ(readBytes(dir_ / "blocker"), "not a folder");
    // Only the failed opening is logged; the writes, reads and flush in memory add nothing.
    EXPECT_EQ(cap.count("prefs:"), 1);
}

TEST_F(PrefStoreTest, RuntimeErrorsAreLoggedAndReadsFallBack) {
    auto store = PrefStore::open(file_);
    store->setInt("a", 1);
    store->setString("s", "text");
    // Pulling the table out from under the store makes every statement fail.
    rawExec(file_, "DROP TABLE prefs");

    log::Capture cap;
    EXPECT_EQ(store->getInt("a", 5), 5);
    EXPECT_EQ(store->getString("s", "fb"), "fb");
    EXPECT_FALSE(store->hasKey("a"));
    // One line for each of the three failed reads, so a fallback caused by an error can be told
    // from a missing key.
    EXPECT_EQ(cap.lines().size(), 3u);
    store->setInt("a", 2);
    store->setString("s", "other");
    store->deleteKey("a");
    // 'a' is named by getInt, hasKey, setInt and deleteKey; 's' by getString and setString.
    EXPECT_EQ(cap.count("'a'"), 4);
    EXPECT_EQ(cap.count("'s'"), 2);
    store->deleteAll();
    EXPECT_TRUE(store->keys().empty());
    store->flush();
    for (const log::Line& line : cap.lines()) {
        EXPECT_EQ(line.level, log::Level::Error) << line.text;
        EXPECT_NE(line.text.find("no such table"), std::string::npos) << line.text;
    }
    // The six lines that name a key, plus one each for deleteAll and keys. The flush adds none,
    // since it does not touch the table.
    EXPECT_EQ(cap.lines().size(), 8u);
}

// What tools or a bad disk can leave where the game wrote an int.
TEST_F(PrefStoreTest, ReadIntSaysWhatWasReallyStored) {
    struct Case {
        const char* sql;  // the stored value
        PrefStatus status;
        // What readInt returns: the stored number when it can be used, otherwise the fallback of
        // -1 passed below.
        int value;
        const char* shown;
    };
    // The cases sit on the edges of what converts: the text '3' does but ' 3' with a leading space
    // does not, 3.0 does but 3.5 does not, and 2147483648 is one above INT_MAX.
    const Case cases[] = {
        {"7", PrefStatus::Ok, 7, "7"},
        {"-2147483648", PrefStatus::Ok, INT_MIN, "-2147483648"},
        {"2147483648", PrefStatus::Invalid, -1, "2147483648"},
        {"'3'", PrefStatus::Converted, 3, "'3'"},
        {"' 3'", PrefStatus::Invalid, -1, "' 3'"},
        {"'abc'", PrefStatus::Invalid, -1, "'abc'"},
        {"''", PrefStatus::Invalid, -1, "''"},
        {"3.0", PrefStatus::Converted, 3, "3"},
        {"3.5", PrefStatus::Invalid, -1, "3.5"},
        {"1e300", PrefStatus::Invalid, -1, "1.0000000000000001e+300"},
        {"NULL", PrefStatus::Invalid, -1, "NULL"},
        {"x'00ff'", PrefStatus::Invalid, -1, "a blob of 2 bytes"},
    };
    { PrefStore::open(file_)->setInt("seed", 0); }
    for (const Case& c : cases) {
        // Every case overwrites the one "seed" row over a raw connection, because the store's own
        // setters could not write most of these types.
        rawExec(file_, ("UPDATE prefs SET value = " + std::string(c.sql)).c_str());
        auto store = PrefStore::open(file_);
        const PrefInt r = store->readInt("seed", -1);
        EXPECT_EQ(r.status, c.status) << c.sql;
        EXPECT_EQ(r.value, c.value) << c.sql;
        EXPECT_EQ(r.shown, c.shown) << c.sql;
    }
    // A key without a row has a status of its own, distinct from a stored value that cannot be
    // used.
    EXPECT_EQ(PrefStore::open(file_)->readInt("absent", 4).status, PrefStatus::Missing);
}

TEST_F(PrefStoreTest, ATransactionLandsWholeOrNotAtAll) {
    auto store = PrefStore::open(file_);
    store->setInt("levelIndex", 1);
    store->setInt("coins", 150);
    EXPECT_TRUE(store->transaction([&] {
        store->setInt("levelIndex", 2);
        store->setInt("coins", 300);
    }));
    // A write that fails halfway takes the ones before it back.
    rawExec(file_,
            "CREATE TRIGGER no_coins BEFORE UPDATE ON prefs WHEN NEW.key = 'coins' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    log::Capture cap;
    // The trigger refuses only updates of 'coins', so levelIndex is already set to 3 inside the
    // transaction when the second write fails. It fires on updates alone, which is why both keys
    // were written beforehand.
    EXPECT_FALSE(store->transaction([&] {
        store->setInt("levelIndex", 3);
        store->setInt("coins", 450);
    }));
    EXPECT_EQ(cap.count("refused"), 1);
    // A second store reads what was committed to the file, whatever the first one may still hold.
    auto reopened = PrefStore::open(file_);
    EXPECT_EQ(reopened->getInt("levelIndex"), 2);
    EXPECT_EQ(reopened->getInt("coins"), 300);
}

// A good store SQLite cannot open (here: a folder where its -wal belongs) is no corrupt store.
TEST_F(PrefStoreTest, AGoodStoreThatCannotBeOpenedStaysInPlace) {
    { PrefStore::open(file_)->setInt("coins", 1500); }
    const std::string bytes = readBytes(file_);
    fs::create_directory(file_.string() + "-wal");
    log::Capture cap;
    auto store = PrefStore::open(file_);
    EXPECT_FALSE(store->persistent());
    EXPECT_TRUE(movedAside().empty());
    // The database is byte for byte what it was, so removing the obstacle is enough to read the
    // old value again.
    EXPECT_EQ(readBytes(file_), bytes);
    EXPECT_EQ(cap.count("prefs:"), 1);
    fs::remove(file_.string() + "-wal");
    EXPECT_EQ(PrefStore::open(file_)->getInt("coins"), 1500);
}

// The disk fills up mid-run: the first refused commit warns once and the store plays on from
// memory, saves land there together, each flush tries the file without a word, and once the
// disk has room the whole run reaches the file. saved() says whether it has.
void playsOnThroughAFullDisk(PrefStore& store, const fs::path& file, const std::function<void()>& fill,
                             const std::function<void()>& free) {
    store.setInt("levelIndex", 3);
    store.setInt("coins", 300);
    // The starting point has to be in the file, as the check made while the disk is full expects
    // to find level 3 there.
    ASSERT_TRUE(store.saved());

    log::Capture cap;
    fill();
    for (int level = 4; level <= 30; ++level) {
        // The transaction succeeds although the disk refuses it, because the changes are then kept
        // in memory. The long skin text makes each level need real room.
        EXPECT_TRUE(store.transaction([&] {
            store.setInt("levelIndex", level);
            store.setInt("coins", level * 100);
            store.setString("skin", std::string(200, 's') + std::to_string(level));
        }));
        // A single write outside a transaction and a flush also meet the full disk on each pass,
        // and still only one warning may appear.
        store.setInt("item", level);
        store.flush();
    }
    EXPECT_FALSE(store.persistent());
    EXPECT_FALSE(store.saved());
    EXPECT_EQ(store.getInt("levelIndex"), 30);
    EXPECT_EQ(store.getInt("coins"), 3000);
    EXPECT_EQ(cap.count("cannot write"), 1);
    for (const log::Line& line : cap.lines()) EXPECT_NE(line.level, log::Level::Error) << line.text;
    // The file must show the last state that was committed whole, with nothing of the later levels
    // in it.
    EXPECT_EQ(rawRows(file, "SELECT value FROM prefs WHERE key = 'levelIndex'"), std::vector<std::string>{"3"});

    free();
    // No flush comes between freeing the disk and this call, so saved() itself has to write the
    // held changes. That is why persistent() is checked after it.
    EXPECT_TRUE(store.saved());
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(rawRows(file, "SELECT key, value FROM prefs WHERE key IN ('coins', 'item', 'levelIndex') ORDER BY key"),
              (std::vector<std::string>{"coins|3000", "item|30", "levelIndex|30"}));
    EXPECT_EQ(cap.count("can be written again"), 1);
}

TEST_F(PrefStoreTest, AFullDiskMidRunKeepsTheRunInMemoryAndSavesItOnceThereIsRoom) {
    // Declared before the store, so it is destroyed after the store has closed.
    test::FullDisk disk;
    auto store = PrefStore::open(file_);
    playsOnThroughAFullDisk(
        *store, file_, [&] { disk.fill(); }, [&] { disk.free(); });
    // Shows that writes really were refused; without that the checks above would prove nothing
    // about a full disk.
    EXPECT_GT(disk.refusedWrites(), 0);

    // Still full when the game closes: said once, as an error.
    store->setInt("coins", 1);
    disk.fill();
    store->setInt("coins", 2);
    EXPECT_FALSE(store->saved());
    // Created after saved() has made its own attempt, so only what closing the store logs is
    // counted.
    log::Capture cap;
    store.reset();
    EXPECT_EQ(cap.count("still cannot be written"), 1);
}

// A full disk and a read-only disk, for real: a small tmpfs (skipped where mounting is not allowed).
class UnwritableDiskTest : public PrefStoreTest, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        PrefStoreTest::SetUp();
        mount_ = dir_ / "disk";
        fs::create_directory(mount_);
        // When the mount fails, mounted_ stays false and TearDown, which runs after a skip too,
        // does not try to unmount.
        if (std::system(("mount -t tmpfs -o size=256k tmpfs " + mount_.string() + " 2>/dev/null").c_str()) != 0)
            GTEST_SKIP() << "cannot mount a tmpfs here";
        mounted_ = true;
        // Points the inherited path at the small disk, so the tests use file_ as usual.
        file_ = mount_ / "prefs.db";
    }
    void TearDown() override {
        // Unmounting comes before the fixture's members are destroyed, dir_ with the mount point
        // among them.
        if (mounted_) std::system(("umount " + mount_.string()).c_str());
        PrefStoreTest::TearDown();
    }
    void makeUnwritable() {
        // The parameter is a const char*, so comparing it with a literal directly would compare
        // addresses; the std::string makes it a comparison of text.
        if (GetParam() == std::string("full")) {
            std::ofstream filler(mount_ / "filler", std::ios::binary);
            const std::string block(4096, 'f');
            // Writes 4096-byte blocks until the stream fails, which happens when the disk has no
            // room left.
            while (filler.write(block.data(), block.size())) {
            }
        } else {
            ASSERT_EQ(std::system(("mount -o remount,ro " + mount_.string()).c_str()), 0);
        }
    }
    void makeWritable() {
        if (GetParam() == std::string("full")) fs::remove(mount_ / "filler");
        else ASSERT_EQ(std::system(("mount -o remount,rw " + mount_.string()).c_str()), 0);
    }
    std::vector<std::string> onDisk() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(mount_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path mount_;
    bool mounted_ = false;
};

TEST_P(UnwritableDiskTest, KeepsTheStorePlaysOnFromItAndSavesOnceItCan) {
    {
        auto store = PrefStore::open(file_);
        store->setInt("levelIndex", 9);
        store->setInt("coins", 1500);
    }
    // The store above is closed by now, as it must be: a disk with a file open for writing cannot
    // be remounted read-only.
    makeUnwritable();
    ASSERT_FALSE(HasFatalFailure());
    log::Capture cap;
    auto store = PrefStore::open(file_);
    EXPECT_EQ(store->getInt("levelIndex"), 9);
    EXPECT_EQ(store->getInt("coins"), 1500);
    // An unwritable disk is no sign of damage, so no file may have been renamed as corrupt.
    for (const std::string& name : onDisk()) EXPECT_EQ(name.find("corrupt"), std::string::npos) << name;
    store->setInt("coins", 1650);
    store->flush();
    // At most one line and not exactly one, because SQLite may still manage to write, in which
    // case there is nothing to report.
    EXPECT_LE(cap.count("prefs:"), 1);
    if (store->persistent()) GTEST_SKIP() << "SQLite could write after all";
    makeWritable();
    ASSERT_FALSE(HasFatalFailure());
    // The flush is what tries the file again and carries the coins changed in memory over to it.
    store->flush();
    EXPECT_TRUE(store->persistent());
    // Closed first, so that the values read below can come only from the file.
    store.reset();
    auto reopened = PrefStore::open(file_);
    EXPECT_EQ(reopened->getInt("levelIndex"), 9);
    EXPECT_EQ(reopened->getInt("coins"), 1650);
}

// The same for real: the disk fills up in the middle of the run. (A disk with a file open for
// writing cannot be remounted read-only, so that one is met only at the start.)
TEST_P(UnwritableDiskTest, MidRunKeepsTheRunInMemoryAndSavesItOnceItCan) {
    if (GetParam() != std::string("full")) GTEST_SKIP() << "a busy disk cannot be remounted read-only";
    auto store = PrefStore::open(file_);
    playsOnThroughAFullDisk(
        *store, file_, [&] { makeUnwritable(); }, [&] { makeWritable(); });
}

INSTANTIATE_TEST_SUITE_P(Disks, UnwritableDiskTest, testing::Values("full", "readonly"),
                         [](const auto& p) { return std::string(p.param); });

TEST_F(PrefStoreTest, AStoreHeldByAnotherProcessIsNeverMovedAside) {
    { PrefStore::open(file_)->setInt("coins", 5); }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    // The update stays uncommitted while the lock is held, so the store meets a database that is
    // busy but sound.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET value = 6;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    {
        log::Capture cap;
        auto store = PrefStore::open(file_, test::kHeldWaitMs);
        EXPECT_FALSE(store->persistent());
        EXPECT_TRUE(movedAside().empty());
        EXPECT_EQ(cap.count("prefs:"), 1);
    }
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The value is 6, the other connection's commit, which shows that the blocked store neither
    // replaced nor moved the file.
    EXPECT_EQ(PrefStore::open(file_)->getInt("coins"), 6);
}

using test::HeldDatabase;

TEST_F(PrefStoreTest, AFileHeldMidRunIsWaitedForOnceAndGetsTheWholeRunBack) {
    // The short wait limits how long the first blocked write can hold up the test.
    auto store = PrefStore::open(file_, test::kHeldWaitMs);
    store->setInt("levelIndex", 3);
    store->setInt("coins", 300);
    store->setInt("doomed", 1);
    ASSERT_TRUE(store->persistent());

    log::Capture cap;
    HeldDatabase other(file_);
    for (int level = 4; level <= 8; ++level) {
        EXPECT_TRUE(store->transaction([&] {
            store->setInt("levelIndex", level);
            store->setInt("coins", level * 100);
        }));
        store->setString("skin", "skin" + std::to_string(level));
        store->flush();
    }
    store->deleteKey("doomed");
    store->flush();
    // Five transactions, their single writes and flushes and one delete all met the lock, but only
    // the first may wait for it; waiting each time would stall the game again and again.
    EXPECT_EQ(store->busyWaits(), 1);
    EXPECT_FALSE(store->persistent());
    EXPECT_EQ(store->getInt("levelIndex"), 8);
    EXPECT_EQ(store->getInt("coins"), 800);
    EXPECT_FALSE(store->hasKey("doomed"));
    // What the other program writes meanwhile is its own, and stays.
    other.exec("INSERT INTO prefs VALUES ('tool', 'kept')");
    other.release();
    // The lock is gone, but nothing has been tried since, so the file still holds the value from
    // before it was taken.
    EXPECT_EQ(rawRows(file_, "SELECT value FROM prefs WHERE key = 'levelIndex'"), std::vector<std::string>{"3"});

    store->flush();
    EXPECT_TRUE(store->persistent());
    // Only the store's own changes are carried over, the deletion of "doomed" included. Replacing
    // the whole table with the copy in memory would lose the other program's 'tool' row.
    EXPECT_EQ(rawRows(file_, "SELECT key, value FROM prefs ORDER BY key"),
              (std::vector<std::string>{"coins|800", "levelIndex|8", "skin|skin8", "tool|kept"}));
    store->setInt("coins", 900);  // straight to the file again
    EXPECT_EQ(rawRows(file_, "SELECT value FROM prefs WHERE key = 'coins'"), std::vector<std::string>{"900"});
    EXPECT_EQ(store->busyWaits(), 1);
    EXPECT_TRUE(movedAside().empty());
    EXPECT_EQ(cap.count("held by another program"), 1);
    for (const log::Line& line : cap.lines()) EXPECT_NE(line.level, log::Level::Error) << line.text;
}

// No thread can be made (ulimit -u, a tight ulimit -v): a flush folds the log in the caller
// instead of throwing std::system_error out of the save.
TEST_F(PrefStoreTest, WithNoThreadTheLogIsFoldedInTheCallersThread) {
    log::Capture cap;
    auto store = PrefStore::open(file_);
    // Takes effect after the store has opened, so it is the flushes that find no thread.
    test::NoThreads noThreads;
    // About 100,000 bytes of text, enough for the main file to grow visibly when the log is folded
    // in.
    for (int i = 0; i < 100; ++i) store->setString("key" + std::to_string(i), std::string(1000, 'v'));
    const auto before = fs::file_size(file_);
    EXPECT_NO_THROW(store->flush());
    EXPECT_GT(fs::file_size(file_), before + 50'000) << "the log was not folded into the file";
    store->setInt("coins", 1);
    EXPECT_NO_THROW(store->flush());
    // Two flushes ran without a thread, but the message comes once.
    EXPECT_EQ(cap.count("folding it in the game's thread"), 1);
    EXPECT_TRUE(store->persistent());
}

// Here the file is held before the store opens, so its first write is what meets the lock.
TEST_F(PrefStoreTest, ChangesHeldInMemoryAreWrittenWhenTheStoreCloses) {
    {
        auto before = PrefStore::open(file_);
        before->setInt("coins", 5);
        before->setInt("gone", 1);
    }
    // Declared outside the block, so the store outlives the other program's hold and can write
    // when it is closed.
    std::unique_ptr<PrefStore> store;
    {
        HeldDatabase other(file_);
        store = PrefStore::open(file_, test::kHeldWaitMs);
        EXPECT_EQ(store->getInt("coins"), 5);
        store->setInt("coins", 6);
        store->deleteKey("gone");
        store->flush();  // still held: nothing written, nothing waited for
        EXPECT_FALSE(store->persistent());
        EXPECT_EQ(store->busyWaits(), 1);
    }
    // The lock has been released but the store has not tried again, so both rows are as they were.
    EXPECT_EQ(rawRows(file_, "SELECT key, value FROM prefs ORDER BY key"),
              (std::vector<std::string>{"coins|5", "gone|1"}));
    // Destroying the store makes the last attempt, which must apply the changed value and the
    // deletion alike.
    store.reset();
    EXPECT_EQ(rawRows(file_, "SELECT key, value FROM prefs ORDER BY key"), std::vector<std::string>{"coins|6"});
}

// A link planted in place of the store or its companions is never written through, and a FIFO
// there (which blocks whoever opens it) is never opened: the run plays from memory.
TEST_F(PrefStoreTest, LinksAndFifosAreNeverOpened) {
    for (const char* suffix : {"", "-wal", "-shm"})
        for (bool fifo : {false, true}) {
            SCOPED_TRACE(std::string(suffix) + (fifo ? " fifo" : " link"));
            const fs::path target = dir_ / "elsewhere";
            writeBytes(target, "precious");
            const fs::path planted = file_.string() + suffix;
            if (fifo) ASSERT_EQ(mkfifo(planted.c_str(), 0600), 0);
            else fs::create_symlink(target, planted);
            // Opening a FIFO can block for good, so a first run goes under a time limit; the calls
            // below are reached only if it came back.
            ASSERT_TRUE(test::returnsWithin(20, [&] { PrefStore::open(file_, 10)->setInt("coins", 1); }));
            log::Capture cap;
            auto store = PrefStore::open(file_);
            store->setInt("coins", 1);
            store->flush();
            EXPECT_FALSE(store->persistent());
            EXPECT_EQ(store->getInt("coins"), 1);
            // If the store had followed the link, this content would have been changed.
            EXPECT_EQ(readBytes(target), "precious");
            // symlink_status looks at the planted entry itself and not at what a link points to,
            // so this shows that it was left where it was.
            const auto st = fs::symlink_status(planted);
            EXPECT_TRUE(fifo ? fs::is_fifo(st) : fs::is_symlink(st));
            EXPECT_EQ(cap.count(fifo ? "is not a regular file" : "is a symbolic link"), 1);
            store.reset();
            fs::remove(planted);
            // When a companion was planted, the main file may or may not exist; removing a missing
            // file is no error, and the next case starts without one.
            fs::remove(file_);
        }
}

}  // namespace
}  // namespace yoink
