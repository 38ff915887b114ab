#include "engine/data/data_folder.h"

#include <sys/stat.h>

#include <fstream>

#include "temp_dir.h"
#include <gtest/gtest.h>

namespace yoink {
namespace {

namespace fs = std::filesystem;

bool hasError(const DataFolder& f, const std::string& text) {
    for (const std::string& e : f.errors)
        if (e.find(text) != std::string::npos) return true;
    return false;
}

// What a data folder may hold besides its files: each oddity named, none thrown or skipped.
TEST(DataFolderTest, ListsItsFilesAndNamesEveryEntryThatIsNone) {
    const test::TempDir dir("data-folder");
    fs::create_directories(dir / "sub");
    std::ofstream(dir / "b.json") << "{}";
    std::ofstream(dir / "sub" / "a.json") << "{}";
    std::ofstream(dir / "notes.txt") << "x";
    fs::create_symlink("b.json", dir / "link.json");
    fs::create_symlink("loop.json", dir / "loop.json");
    fs::create_symlink("self", dir / "sub" / "self");
    fs::create_symlink("nowhere.json", dir / "broken.json");
    fs::create_directories(dir / "folder.json");
    ASSERT_EQ(mkfifo((dir / "pipe.json").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((dir / "pipe.txt").c_str(), 0600), 0);  // not named as data: left alone

    const DataFolder all = listDataFolder(dir.path(), ".json", true);
    EXPECT_EQ(all.files, (std::vector<fs::path>{dir / "b.json", dir / "link.json", dir / "sub" / "a.json"}));
    EXPECT_TRUE(hasError(all, "loop.json: cannot be read")) << testing::PrintToString(all.errors);
    EXPECT_TRUE(hasError(all, "self: cannot be read"));
    EXPECT_TRUE(hasError(all, "broken.json: cannot be read"));
    EXPECT_TRUE(hasError(all, "folder.json: not a regular file"));
    EXPECT_TRUE(hasError(all, "pipe.json: not a regular file"));
    EXPECT_EQ(all.errors.size(), 5u) << testing::PrintToString(all.errors);

    const DataFolder top = listDataFolder(dir.path(), "", false);
    EXPECT_EQ(top.files, (std::vector<fs::path>{dir / "b.json", dir / "link.json", dir / "notes.txt"}));
    EXPECT_TRUE(hasError(top, "pipe.txt: not a regular file"));
    EXPECT_FALSE(hasError(top, "self"));         // in a subfolder, not listed
    EXPECT_FALSE(hasError(top, "folder.json"));  // a folder, and no extension asked for

    EXPECT_TRUE(listDataFolder(dir / "absent", ".json", true).files.empty());
    EXPECT_TRUE(listDataFolder(dir / "absent", ".json", true).errors.empty());
}

// A file's bytes as they are (line ends, NULs, an empty file); what is no regular file is refused
// without blocking and leaves the caller's text alone.
TEST(DataFolderTest, ReadsAWholeFileAndRefusesWhatIsNone) {
    const test::TempDir dir("data-file");
    const std::string bytes("a\r\nb\0c\n", 7);
    std::ofstream(dir / "data.json", std::ios::binary) << bytes;
    std::ofstream(dir / "empty.json");
    fs::create_directories(dir / "folder.json");
    ASSERT_EQ(mkfifo((dir / "pipe.json").c_str(), 0600), 0);

    std::string text = "old";
    EXPECT_TRUE(readDataFile(dir / "data.json", text));
    EXPECT_EQ(text, bytes);
    EXPECT_TRUE(readDataFile(dir / "empty.json", text));
    EXPECT_EQ(text, "");
    for (const char* name : {"folder.json", "pipe.json", "missing.json"}) {
        text = "kept";
        EXPECT_FALSE(readDataFile(dir / name, text)) << name;
        EXPECT_EQ(text, "kept") << name;
    }
}

}  // namespace
}  // namespace yoink
