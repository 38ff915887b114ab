#pragma once
// A folder of its own under the system's temporary folder, made empty with a name no other run
// has (tests run in parallel, and a crashed run leaves its folder behind), and removed with
// everything in it when the object goes. A helper that serves many tests may keep one as a
// function-local static: it goes at exit, and only from the process that made it, so a forked
// child that exits leaves it to its parent.
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

namespace yoink::test {

class TempDir {
public:
    // <temp>/yoink-<tag>-XXXXXX; `tag` says whose it is when one is left behind.
    explicit TempDir(const std::string& tag) {
        std::string name = (std::filesystem::temp_directory_path() / ("yoink-" + tag + "-XXXXXX")).string();
        if (!::mkdtemp(name.data())) throw std::system_error(errno, std::generic_category(), "mkdtemp " + name);
        path_ = name;
    }
    ~TempDir() {
        std::error_code ec;
        if (::getpid() == owner_) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // A path inside the folder; nothing is made there.
    std::filesystem::path operator/(const std::filesystem::path& inside) const { return path_ / inside; }

private:
    std::filesystem::path path_;
    pid_t owner_ = ::getpid();
};

}  // namespace yoink::test
