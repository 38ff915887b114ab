#pragma once
// Lists a folder of data files without surprises: an entry named as data that is no regular file
// (a FIFO that would block the read, a folder), a broken or looping link of any name, and a
// folder that cannot be listed are errors, never skipped in silence and never thrown.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace yoink {

struct DataFolder {
    std::vector<std::filesystem::path> files;  // sorted
    std::vector<std::string> errors;           // "<path>: <what>"
};

// The files in `dir` (and its subfolders when `recursive`; links to folders are not followed)
// whose names end in `extension`, or all of them when it is empty. A missing `dir` holds none.
DataFolder listDataFolder(const std::filesystem::path& dir, std::string_view extension, bool recursive);

// The whole of a regular file in `out`, in one read (a stream copied into a string goes a
// character at a time, which a start of many data files felt). False when it is no regular file
// (a FIFO would block the read) or cannot be read.
bool readDataFile(const std::filesystem::path& file, std::string& out);

}  // namespace yoink
