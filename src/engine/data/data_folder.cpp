#include "engine/data/data_folder.h"

#include <algorithm>
#include <fstream>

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
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    std::string text(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(text.data(), size)) return false;
    out = std::move(text);
    return true;
}

}  // namespace yoink
