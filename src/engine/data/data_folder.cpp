#include "engine/data/data_folder.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace yoink {

namespace {
namespace fs = std::filesystem;

// Adds `entry` to `out` when it is data. An entry that cannot even be looked at (a broken or
// looping link) is an error whatever its name; one named as data (with no extension asked for:
// anything but a folder) must be a regular file.
void take(const fs::directory_entry& entry, std::string_view extension, DataFolder& out) {
    std::error_code ec;
    const fs::file_status status = entry.status(ec);  // follows links, so a looping one fails here
    if (ec) {
        out.errors.push_back(entry.path().string() + ": cannot be read (" + ec.message() + ")");
        return;
    }
    if (extension.empty() ? fs::is_directory(status) : entry.path().extension() != extension) return;
    if (!fs::is_regular_file(status)) out.errors.push_back(entry.path().string() + ": not a regular file");
    else out.files.push_back(entry.path());
}

template <class Iterator>
void walk(const fs::path& dir, std::string_view extension, DataFolder& out) {
    std::error_code ec;
    Iterator it(dir, ec);
    for (; !ec && it != Iterator(); it.increment(ec)) take(*it, extension, out);
    if (ec) out.errors.push_back(dir.string() + ": cannot be listed (" + ec.message() + ")");
}
}  // namespace

DataFolder listDataFolder(const fs::path& dir, std::string_view extension, bool recursive) {
    DataFolder out;
    std::error_code ec;
    if (!fs::exists(dir, ec)) return out;
    if (recursive) walk<fs::recursive_directory_iterator>(dir, extension, out);
    else walk<fs::directory_iterator>(dir, extension, out);
    std::sort(out.files.begin(), out.files.end());
    return out;
}

bool readDataFile(const std::filesystem::path& file, std::string& out) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return false;
    // Read to its end rather than to a size asked first: seeking a stream back was most of the
    // cost in the browser's file system.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!in) return false;
    std::string text;
    char block[16384];
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, in.get())) > 0;) text.append(block, n);
    if (std::ferror(in.get())) return false;
    out = std::move(text);
    return true;
}

}  // namespace yoink
