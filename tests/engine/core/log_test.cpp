#include "engine/core/log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "returns_within.h"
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

// The log appends by name: a link planted there is not followed, a FIFO (which blocks whoever
// opens it) is not opened, and the run logs to stderr only.
TEST(LogTest, ALinkOrAFifoAtTheLogFileIsRefused) {
    namespace fs = std::filesystem;
    const test::TempDir dir("log-planted");
    const fs::path file = dir / "yoink.log", target = dir / "elsewhere";
    std::ofstream(target) << "precious";
    for (bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "fifo" : "link");
        fs::remove(file);
        if (fifo) ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
        else fs::create_symlink(target, file);
        ASSERT_TRUE(test::returnsWithin(20, [&] {
            log::openFile(file.string());
            log::warn("a line for the file");
            log::closeFile();
        }));
        log::Capture logs;
        log::setStderr(false);
        EXPECT_FALSE(log::openFile(file.string()));
        log::warn("a line for the file");
        log::closeFile();
        log::setStderr(true);
        EXPECT_EQ(logs.count(fifo ? "it is not a regular file" : "it is a symbolic link"), 1);
        std::ifstream in(target);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
    }
}

}  // namespace
}  // namespace yoink
