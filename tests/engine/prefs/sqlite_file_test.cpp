/*
 * Checks how a database file gets moved out of the way under a new name together with its -wal and
 * -shm companions. The first two tests give freeAsideName a fixed stamp, "S", so each expected
 * name can be written out; the last two go through moveAside, which makes its own stamp, so only
 * the name's form can be matched. Each test works in a temporary folder with small text files,
 * since no database is opened.
 */
#include "engine/prefs/sqlite_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <regex>

#include "temp_dir.h"

namespace fs = std::filesystem;

namespace yoink::sqlite_file {
namespace {

class SqliteFileTest : public testing::Test {
protected:
    void put(const std::string& name, const std::string& bytes = "x") const {
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the next step looks.
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    std::string read(const fs::path& p) const {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    test::TempDir dir_{"sqlite-file"};
    // Built from dir_, so it must stay declared after it.
    fs::path file_ = dir_ / "store.db";
};

// A name is free only when it and both its companions are; a dangling link takes a name too.
TEST_F(SqliteFileTest, TheAsideNameSkipsEveryNameTakenWithItsCompanions) {
    struct Case {
        const char* what;
        std::vector<std::string> taken;
        const char* expected;
    };
    const Case cases[] = {
        {"nothing taken", {}, "store.db.corrupt-S"},
        {"the first name", {"store.db.corrupt-S"}, "store.db.corrupt-S-2"},
        {"only a -wal", {"store.db.corrupt-S-wal"}, "store.db.corrupt-S-2"},
        {"a -shm, then a file", {"store.db.corrupt-S-shm", "store.db.corrupt-S-2"}, "store.db.corrupt-S-3"},
        {"a dangling link", {"link:store.db.corrupt-S"}, "store.db.corrupt-S-2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own folder, so names taken by one cannot push another to a higher
        // number; `what` must therefore stay unique and valid as a folder name.
        const fs::path folder = dir_ / c.what;
        fs::create_directory(folder);
        for (const std::string& name : c.taken) {
            // Nothing creates "nowhere", so a check that follows the link would wrongly find the
            // name free.
            if (name.starts_with("link:")) fs::create_symlink(folder / "nowhere", folder / name.substr(5));
            else std::ofstream(folder / name) << "x";
        }
        EXPECT_EQ(freeAsideName(folder / "store.db", "S"), folder / c.expected);
    }
}

// A folder full of earlier copies ends the search with no name instead of trying forever.
TEST_F(SqliteFileTest, TheAsideSearchGivesUpAfterItsLastName) {
    put("store.db.corrupt-S");
    // Stops one short, leaving only the suffix kAsideNames free; a lone -shm then takes that one
    // too.
    for (int n = 2; n < kAsideNames; ++n) put("store.db.corrupt-S-" + std::to_string(n));
    EXPECT_EQ(freeAsideName(file_, "S"), dir_ / ("store.db.corrupt-S-" + std::to_string(kAsideNames)));
    put("store.db.corrupt-S-" + std::to_string(kAsideNames) + "-shm");
    EXPECT_EQ(freeAsideName(file_, "S"), std::nullopt);
}

TEST_F(SqliteFileTest, MovesTheFileAndItsCompanionsToAStampedName) {
    put("store.db", "main");
    put("store.db-wal", "log");
    std::string error;
    const auto moved = moveAside(file_, "test", &error);
    ASSERT_TRUE(moved.has_value()) << error;
    // Players and tools find earlier copies by this name.
    EXPECT_TRUE(std::regex_match(moved->filename().string(), std::regex(R"(store\.db\.corrupt-\d{8}T\d{6}\.\d{3}Z)")))
        << *moved;
    EXPECT_EQ(read(*moved), "main");
    EXPECT_EQ(read(withSuffix(*moved, "-wal")), "log");
    // No -shm was put beside the file, so a missing companion must not fail the move.
    EXPECT_FALSE(occupied(withSuffix(*moved, "-shm")));
    EXPECT_FALSE(occupied(file_));
    EXPECT_FALSE(occupied(withSuffix(file_, "-wal")));
}

TEST_F(SqliteFileTest, AFileThatCannotBeRenamedStaysAndSaysWhy) {
    std::string error;
    EXPECT_EQ(moveAside(dir_ / "missing.db", "test", &error), std::nullopt);
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace yoink::sqlite_file
