// The raw report's text: what the handler writes and what the next start reads back. The file
// comes from the state folder, so anything may be in it: nothing here trusts its bytes.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cxxabi.h>

#include <nlohmann/json.hpp>

#include "engine/core/utf8.h"
#include "platform/crash/crash_internal.h"
#include "platform/crash/crash_reporter.h"

namespace yoink::platform::crash_detail {

namespace {
// Far beyond any real type name; the demangler is not handed more.
constexpr std::size_t kMaxExceptionName = 1024;
// A report that announces more stack lines than this keeps only the first 256 of them.
constexpr long long kMaxStackLines = 256;

// The whole text must be the number: "12" passes, while "", "12x", " 12" and a value too large for
// long long fail. A failed call may still have changed `out` ("12x" leaves 12 there), so callers
// use it only on true.
bool parseNumber(std::string_view text, long long& out) {
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// Accepts the form the handler's Out::hex writes, a lower-case "0x" and at least one digit, with
// nothing after the digits.
bool parseHex(std::string_view text, std::uintptr_t& out) {
    if (!text.starts_with("0x")) return false;
    text.remove_prefix(2);
    auto r = std::from_chars(text.data(), text.data() + text.size(), out, 16);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

bool mangledName(std::string_view name) {
    for (unsigned char c : name)
        if (!(std::isalnum(c) || c == '_' || c == '$' || c == '.')) return false;
    return !name.empty();
}

// A type name as people read it; only what looks like a mangled name reaches the demangler.
std::string exceptionName(std::string_view raw) {
    // The cut comes before the check, so a multi-byte character split by it is not taken for a
    // mangled name and goes through validUtf8 instead.
    raw = raw.substr(0, kMaxExceptionName);
    if (!mangledName(raw)) return validUtf8(raw);
    const std::string name(raw);
    int status = 0;
    // The demangler needs a terminated string, hence the copy, and returns a malloc'd buffer or
    // null, which free accepts. "St13runtime_error" becomes "std::runtime_error"; a name it
    // rejects is kept as it was.
    char* d = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status);
    std::string out = status == 0 && d ? d : name;
    std::free(d);
    return out;
}

// One line of text: control characters would break the line-based report apart.
std::string oneLine(std::string_view text) {
    std::string out = validUtf8(text);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return out;
}

bool plainShellWord(std::string_view s) {
    // An empty word must be quoted as '' or the shell would drop the argument.
    if (s.empty()) return false;
    for (unsigned char c : s)
        if (!(std::isalnum(c) || std::string_view("_./=:,@%+-").find(static_cast<char>(c)) != std::string_view::npos))
            return false;
    return true;
}

std::string shellQuoted(std::string_view s) {
    if (plainShellWord(s)) return std::string(s);
    std::string out = "'";
    // Nothing can be escaped inside single quotes, so each quote closes the string, adds an
    // escaped one and reopens it: it's becomes 'it'\''s'.
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}
}  // namespace

// The cases are the Linux numbers of the signals that the handlers catch.
const char* signalName(int signal) {
    switch (signal) {
        case 11: return "SIGSEGV";
        case 7: return "SIGBUS";
        case 8: return "SIGFPE";
        case 4: return "SIGILL";
        case 6: return "SIGABRT";
        default: return "signal";
    }
}

// Reads line by line. A "frames" or "stack" line sets a count, and that many following lines are
// taken as data before keys are looked at again. Unknown keys and values that do not parse are
// skipped, leaving the field's default.
std::optional<RawReport> parseRawReport(std::string_view text) {
    RawReport r;
    size_t pos = 0;
    bool header = false;
    int frames = -1;
    long long stackLines = 0;
    auto nextLine = [&](std::string_view& line) {
        if (pos >= text.size()) return false;
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        line = text.substr(pos, end - pos);
        pos = end + 1;
        return true;
    };
    std::string_view line;
    while (nextLine(line)) {
        if (frames > 0) {
            std::uintptr_t a = 0;
            if (parseHex(line, a)) r.frames.push_back(a);
            // Counted down even when the line is no address, so one bad line loses one frame and
            // the reader stays in step.
            --frames;
            continue;
        }
        if (stackLines > 0) {
            r.stack.push_back(oneLine(line));
            --stackLines;
            continue;
        }
        auto space = line.find(' ');
        std::string_view key = line.substr(0, space),
                         value = space == std::string_view::npos ? "" : line.substr(space + 1);
        long long n = 0;
        std::uintptr_t a = 0;
        if (key == "yoink-crash") header = true;
        else if (key == "pid" && parseNumber(value, n)) r.pid = n;
        else if (key == "time" && parseNumber(value, n)) r.time = n;
        else if (key == "signal" && parseNumber(value, n)) r.signal = static_cast<int>(n);
        else if (key == "exception") r.exception = oneLine(exceptionName(value));
        else if (key == "address" && parseHex(value, a)) r.address = a;
        else if (key == "pc" && parseHex(value, a)) r.pc = a;
        else if (key == "frame" && parseNumber(value, n)) r.frame = n;
        else if (key == "level" && parseNumber(value, n)) r.level = n;
        else if (key == "level-frame" && parseNumber(value, n)) r.levelFrame = n;
        else if (key == "seed") r.seed = oneLine(value);
        else if (key == "revision") r.revision = oneLine(value);
        else if (key == "arg" && r.args.size() < 256) r.args.push_back(oneLine(value));
        else if (key == "frames" && parseNumber(value, n)) frames = static_cast<int>(std::min<long long>(n, 1 << 16));
        else if (key == "stack" && parseNumber(value, n) && r.stack.empty()) stackLines = std::min(n, kMaxStackLines);
        else if (key == "maps") {
            // "maps" may be the file's last bytes, with no line end after it.
            const size_t from = std::min(pos, text.size());
            // The report is complete only if "end" is its very last line. With an empty map, the
            // line end found is the one after "maps", just before `from`: in "yoink-crash
            // 1\nmaps\nend\n", `from` is 19 and `end` 18, so the map's length is 18 + 1 - 19 = 0.
            size_t end = text.rfind("\nend\n");
            r.complete = end != std::string_view::npos && end + 5 == text.size() && end + 1 >= from;
            r.maps = validUtf8(text.substr(from, r.complete ? end + 1 - from : std::string_view::npos));
            break;
        }
    }
    if (!header) return std::nullopt;
    return r;
}

// The keys must match those parseRawReport reads. Each value passes through oneLine, so an
// argument holding a line break cannot start a line of its own and be read as another key.
std::string contextLines(std::string_view seed, std::string_view revision, const std::vector<std::string>& args) {
    std::string out = "seed " + oneLine(seed) + "\nrevision " + oneLine(revision) + "\n";
    for (const std::string& a : args) out += "arg " + oneLine(a) + "\n";
    return out;
}

std::string eventFields(const CrashSummary& summary, bool signal, const std::string& appId) {
    nlohmann::json fields = {{"signal", summary.signal},
                             {"frame", summary.frames.empty() ? "" : summary.frames[0]},
                             {"report", summary.file.filename().string()}};
    if (signal) fields["address"] = summary.address;
    if (!summary.exception.empty()) fields["exception"] = summary.exception;
    if (!appId.empty()) fields["app_id"] = appId;
    // By default dump throws on invalid UTF-8; the replace handler substitutes the bad bytes, so
    // the event row still gets written.
    return fields.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Each argument is quoted separately, so a recording path with spaces stays one word. A report
// without a seed replays with seed 1.
std::string replayCommand(const RawReport& report, std::string_view recording) {
    std::string out = "yoink --headless --replay " + shellQuoted(recording) + " --seed " +
                      shellQuoted(report.seed.empty() ? "1" : report.seed);
    for (const std::string& a : report.args) out += " " + shellQuoted(a);
    return out;
}

}  // namespace yoink::platform::crash_detail
