// The input-recording reader on arbitrary bytes: each line parsed as a record, a good record
// written back and read again to the same line, and the whole input read as a recording file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/input/input_recording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace yoink;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start <= bytes.size()) {
        const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        InputSequence record;
        std::string error;
        if (parseRecordLine(bytes.substr(start, end - start), record, error)) {
            const std::string line = toRecordLine(record);
            InputSequence again;
            if (!parseRecordLine(line, again, error) || toRecordLine(again) != line) __builtin_trap();
        }
        start = end + 1;
    }
    static const std::string file =
        (std::filesystem::temp_directory_path() / ("yoink-fuzz-recording-" + std::to_string(getpid()) + ".json"))
            .string();
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    readRecording(file);
    return 0;
}
