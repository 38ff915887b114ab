#include "platform/events/event_store.h"

#include <gmock/gmock.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <random>

#include "held_database.h"
#include "killed_child.h"
#include "platform/analytics/game_analytics.h"
#include "platform/attribution/attribution.h"
#include "platform/publisher/publisher_sdk.h"
#include "returns_within.h"
#include "temp_dir.h"
#include "world_fixture.h"

namespace yoink::platform {
namespace {

// A store file no earlier test (or earlier repeat) has left anything of: the file, its -wal and
// -shm, and the copies moved aside from it.
std::filesystem::path tempFile(const std::string& name) {
    static const test::TempDir dir("events");
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().filename().string().starts_with(name)) std::filesystem::remove_all(e.path());
    return dir / name;
}

TEST(EventStoreTest, EveryServiceCallIsOneRowInCallOrderAndSurvivesReopen) {
    auto file = tempFile("order.db");
    std::filesystem::remove(file);
    {
        auto store = EventStore::open(file);
        ASSERT_TRUE(store->persistent());
        DesktopGameAnalytics analytics(*store);
        DesktopAttribution attribution(*store);
        DesktopPublisher publisher(*store, "test");
        analytics.initialize();
        analytics.progression(Progression::Start, "level_1");
        publisher.StartLevel("L_1");
        attribution.instanceFor("key")->sendEvent("Level1_complete");
        analytics.design("UI:Shop");
        publisher.TJCustomEvent("video", "gold_mfzs");
    }
    auto store = EventStore::open(file);
    auto rows = store->rows();
    ASSERT_EQ(rows.size(), 6u);
    std::vector<std::string> seen;
    for (auto& r : rows) seen.push_back(r.service + ":" + r.name + ":" + r.fields);
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "analytics:initialize:{}",
                        R"(analytics:progression:{"id":"level_1","status":"Start"})",
                        R"(publisher:StartLevel:{"level":"L_1"})",
                        "attribution:Level1_complete:{}",
                        R"(analytics:design:{"id":"UI:Shop"})",
                        R"(publisher:TJCustomEvent:{"event":"video","label":"gold_mfzs"})",
                    }));
    EXPECT_EQ(store->rows("publisher").size(), 2u);
    EXPECT_GT(rows[0].time, 1.6e9);
}

// A link or a FIFO in place of the store or its companions is never opened (a FIFO blocks
// whoever opens it): the run's events are kept in memory, and the readers refuse it.
TEST(EventStoreTest, LinksAndFifosAreNeverOpened) {
    for (const char* suffix : {"", "-wal"})
        for (bool fifo : {false, true}) {
            SCOPED_TRACE(std::string(suffix) + (fifo ? " fifo" : " link"));
            auto file = tempFile(std::string("planted") + (fifo ? "-fifo" : "-link") + suffix + ".db");
            const auto target = file.parent_path() / (file.filename().string() + ".target");
            std::ofstream(target) << "precious";
            const std::filesystem::path planted = file.string() + suffix;
            if (fifo) ASSERT_EQ(::mkfifo(planted.c_str(), 0600), 0);
            else std::filesystem::create_symlink(target, planted);
            ASSERT_TRUE(test::returnsWithin(20, [&] {
                EventStore::open(file, 10)->append("analytics", "design");
                (void)EventStore::openExisting(file, EventStore::Access::ReadOnly);
            }));
            log::Capture logs;
            auto store = EventStore::open(file, 10);
            EXPECT_TRUE(store->append("analytics", "design"));
            EXPECT_FALSE(store->persistent());
            EXPECT_EQ(store->rows().size(), 1u);
            std::string error;
            EXPECT_EQ(EventStore::openExisting(file, EventStore::Access::ReadOnly, &error), nullptr);
            if (*suffix == 0) {
                EXPECT_THAT(error, ::testing::HasSubstr(fifo ? "is not a regular file" : "is a symbolic link"));
            }
            EXPECT_EQ(logs.count(fifo ? "is not a regular file" : "is a symbolic link"), 1);
            store.reset();
            std::ifstream in(target);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
        }
}

TEST(EventStoreTest, QuotesInNamesAreDataNotSql) {
    auto store = EventStore::inMemory();
    EXPECT_TRUE(store->append("analytics", "x'); DROP TABLE events; --", {{"id", "'\""}}));
    auto rows = store->rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "x'); DROP TABLE events; --");
    EXPECT_EQ(rows[0].fields, R"({"id":"'\""})");
}

TEST(EventStoreTest, AnUnreadableStoreIsMovedAsideAndAFreshOneUsed) {
    log::Capture logs;
    auto file = tempFile("broken.db");
    std::ofstream(file) << "this is not a database at all, just some bytes that fill a page";
    auto store = EventStore::open(file);
    EXPECT_TRUE(store->persistent());
    EXPECT_TRUE(store->append("analytics", "design"));
    EXPECT_EQ(store->rows().size(), 1u);
    EXPECT_EQ(logs.count("could not be opened; moved aside"), 1);
    int aside = 0;
    for (auto& e : std::filesystem::directory_iterator(file.parent_path()))
        aside += e.path().filename().string().starts_with("broken.db.corrupt-");
    EXPECT_EQ(aside, 1);
}

// Only a damaged file is moved aside; one held by another process stays where it is.
TEST(EventStoreTest, ABusyStoreIsKeptAndTwoDamagedOnesNeverShareAName) {
    auto file = tempFile("busy.db");
    { ASSERT_TRUE(EventStore::open(file)->append("analytics", "kept")); }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; DELETE FROM events WHERE 0;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    {
        log::Capture logs;
        auto store = EventStore::open(file, test::kHeldWaitMs);
        EXPECT_FALSE(store->persistent());
        EXPECT_EQ(logs.count("moved aside"), 0);
    }
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(EventStore::open(file)->rows().size(), 1u);

    auto broken = tempFile("twice.db");
    for (const char* bytes :
         {"first bytes that are no database at all, not even close", "second bytes, no database either"}) {
        std::ofstream(broken, std::ios::trunc) << bytes;
        EventStore::open(broken);
        std::filesystem::remove(broken);
    }
    int aside = 0;
    for (auto& e : std::filesystem::directory_iterator(broken.parent_path()))
        aside += e.path().filename().string().starts_with("twice.db.corrupt-") &&
                 !e.path().string().ends_with("-wal") && !e.path().string().ends_with("-shm");
    EXPECT_EQ(aside, 2);
}

using test::HeldDatabase;

std::vector<std::string> names(const EventStore& store) {
    std::vector<std::string> out;
    for (const EventRow& r : store.rows()) out.push_back(r.name);
    return out;
}

TEST(EventStoreTest, EventsWhileAnotherProgramHoldsTheStoreWaitOnceAndLandInOrder) {
    auto file = tempFile("held.db");
    std::filesystem::remove(file);
    auto store = EventStore::open(file, test::kHeldWaitMs);
    ASSERT_TRUE(store->append("analytics", "before"));

    log::Capture logs;
    HeldDatabase other(file);
    for (const char* name : {"held1", "held2", "held3", "held4"}) EXPECT_TRUE(store->append("analytics", name));
    EXPECT_EQ(store->busyWaits(), 1);
    EXPECT_EQ(names(*store), std::vector<std::string>{"before"});
    other.release();

    EXPECT_TRUE(store->append("analytics", "after"));
    EXPECT_EQ(names(*store), (std::vector<std::string>{"before", "held1", "held2", "held3", "held4", "after"}));
    const auto rows = store->rows();
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_LE(rows[i - 1].time, rows[i].time);
    EXPECT_EQ(store->busyWaits(), 1);
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(logs.count("held by another program"), 1);
    EXPECT_EQ(logs.count("event lost"), 0);
}

TEST(EventStoreTest, EventsHeldInMemoryAreWrittenWhenTheStoreCloses) {
    auto file = tempFile("held-close.db");
    std::filesystem::remove(file);
    auto store = EventStore::open(file, test::kHeldWaitMs);
    HeldDatabase other(file);
    store->append("analytics", "first");
    store->append("publisher", "second");
    other.release();
    store.reset();
    EXPECT_EQ(names(*EventStore::open(file)), (std::vector<std::string>{"first", "second"}));
}

// A long run's rows reach the main file itself, not only the -wal, as a copy of the main file
// alone shows. Another connection stays open, so the store's close is not the last one and
// folds nothing itself.
TEST(EventStoreTest, ALongLogIsFoldedIntoTheMainFile) {
    auto file = tempFile("folded.db");
    sqlite3* other = nullptr;
    {
        auto store = EventStore::open(file);
        ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "SELECT 1 FROM events", nullptr, nullptr, nullptr), SQLITE_OK);  // in WAL now
        for (int i = 0; i < 300; ++i) ASSERT_TRUE(store->append("analytics", "design", {{"id", "UI:Shop"}}));
    }
    auto copy = file;
    copy += ".copy";
    std::filesystem::copy_file(file, copy);
    sqlite3_close(other);
    const auto reader = EventStore::openExisting(copy, EventStore::Access::ReadOnly);
    ASSERT_NE(reader, nullptr);
    EXPECT_GE(reader->rows().size(), 150u);
}

// The child appends rows "1", "2", ... and reports each one that has returned; the parent kills
// it at random moments, from before the store exists to many rows in. Every row reported must
// be there after the kill, in order, in a file that passes SQLite's integrity check.
TEST(EventStoreTest, KillNineNeverLosesAReturnedRowNorDamagesTheFile) {
    auto file = tempFile("killed.db");
    std::filesystem::remove(file);
    std::mt19937 rng(19);
    int next = 1;  // the first row the next child appends
    for (int kill = 0; kill < 60; ++kill) {
        const auto appendForever = [&](const test::Report& report) {
            log::setStderr(false);
            auto store = EventStore::open(file);
            for (int i = next;; ++i) {
                if (!store->append("analytics", std::to_string(i))) _exit(3);
                report(i);
            }
        };
        const auto after = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20'000)(rng));
        const test::ChildRun run = test::runChild(appendForever, after, next - 1);
        ASSERT_TRUE(WIFSIGNALED(run.status)) << "the child stopped by itself: " << run.status;
        const int reported = run.reported;
        if (!std::filesystem::exists(file)) continue;

        sqlite3* db = nullptr;
        // Read-write, as the next start opens it: a read-only connection cannot replay the log.
        ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        std::vector<std::string> verdict;
        auto collect = [](void* out, int, char** values, char**) {
            static_cast<std::vector<std::string>*>(out)->push_back(values[0] ? values[0] : "NULL");
            return 0;
        };
        EXPECT_EQ(sqlite3_exec(db, "PRAGMA integrity_check", collect, &verdict, nullptr), SQLITE_OK);
        sqlite3_close(db);
        ASSERT_EQ(verdict, std::vector<std::string>{"ok"}) << "kill " << kill;

        // The rows are 1..n in id order: at least every reported one, at most the one in flight.
        const auto reader = EventStore::openExisting(file, EventStore::Access::ReadOnly);
        const std::vector<std::string> seen = reader ? names(*reader) : std::vector<std::string>{};  // no table yet
        ASSERT_GE(static_cast<int>(seen.size()), reported) << "kill " << kill;
        ASSERT_LE(static_cast<int>(seen.size()), reported + 1) << "kill " << kill;
        for (std::size_t i = 0; i < seen.size(); ++i) ASSERT_EQ(seen[i], std::to_string(i + 1)) << "kill " << kill;
        next = static_cast<int>(seen.size()) + 1;
    }
    EXPECT_GT(next, 200);  // the runs got far between the kills
}

}  // namespace
}  // namespace yoink::platform
