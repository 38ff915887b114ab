#include "engine/core/log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "temp_dir.h"

namespace yoink {
namespace {

// A noisy run keeps at most three files of about the given size.
TEST(LogTest, TheLogFileIsRotatedAsItFills) {
    namespace fs = std::filesystem;
    const test::TempDir dir("log");
    log::setStderr(false);
    ASSERT_TRUE(log::openFile((dir / "yoink.log").string(), 4096));
    for (int i = 0; i < 2000; ++i) log::warn("line " + std::to_string(i) + " of a run that does not stop talking");
    log::closeFile();
    log::setStderr(true);
    std::uintmax_t total = 0;
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir.path())) {
        EXPECT_LE(e.file_size(), 4096u) << e.path();
        total += e.file_size();
        ++files;
    }
    EXPECT_EQ(files, 3);
    EXPECT_TRUE(fs::exists(dir / "yoink.1.log"));
    EXPECT_LE(total, 3 * 4096u);
}

}  // namespace
}  // namespace yoink
