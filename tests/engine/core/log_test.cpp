/*
 * Overfills a small log and checks the number, size and naming of the files left on disk.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace yoink {
namespace {

// A noisy run keeps at most three files of about the given size.
TEST(LogTest, TheLogFileIsRotatedAsItFills) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's directory.
    const fs::path dir = fs::path(testing::TempDir()) / ("yoink-log-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    log::setStderr(false);
    ASSERT_TRUE(log::openFile((dir / "yoink.log").string(), 4096));
    // Over 80,000 bytes in all, against 12,288 for three full files, so old lines have to be
    // dropped.
    for (int i = 0; i < 2000; ++i) log::warn("line " + std::to_string(i) + " of a run that does not stop talking");
    log::closeFile();
    log::setStderr(true);
    std::uintmax_t total = 0;
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        EXPECT_LE(e.file_size(), 4096u) << e.path();
        total += e.file_size();
        ++files;
    }
    EXPECT_EQ(files, 3);
    EXPECT_TRUE(fs::exists(dir / "yoink.1.log"));
    EXPECT_LE(total, 3 * 4096u);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace yoink
