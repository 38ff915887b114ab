// Reads a raw report and resolves its addresses with libdw against the files the crashed
// process had mapped (its address map is in the report, so address randomisation does not
// matter).
#include <elfutils/libdwfl.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <map>
#include <sstream>

#include "platform/crash/crash_internal.h"

namespace yoink::platform::crash_detail {

namespace {
// Also turns exception type names such as "St13runtime_error" into "std::runtime_error"; text that
// cannot be demangled comes back unchanged. The demangler's buffer comes from malloc, hence free,
// which accepts the null of a failed call.
std::string demangle(const char* name) {
    int status = 0;
    char* d = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string out = status == 0 && d ? d : name;
    std::free(d);
    return out;
}

// The map's lines whose file is a regular one, or no file at all ([stack], [vdso]): libdw
// opens the files a map names, and a report from the state folder may name a FIFO.
std::string regularFilesOnly(const std::string& maps) {
    std::istringstream in(maps);
    std::string line, out;
    while (std::getline(in, line)) {
        const auto slash = line.find(" /");
        if (slash != std::string::npos) {
            std::string file = line.substr(slash + 1);
            if (file.ends_with(" (deleted)")) file.resize(file.size() - 10);
            struct stat st {};
            if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        }
        out += line + "\n";
    }
    return out;
}

// Inode of each mapped file, to notice a file replaced since the crash (a rebuilt game).
std::map<std::string, unsigned long long> mappedInodes(const std::string& maps) {
    std::map<std::string, unsigned long long> out;
    std::istringstream in(maps);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string range, perms, offset, dev, path;
        unsigned long long inode = 0;
        // An anonymous mapping has no path, so the extraction fails; "[heap]" fails the slash
        // test. A file mapped in several segments writes the same key again.
        if (fields >> range >> perms >> offset >> dev >> inode >> path && path.starts_with("/")) out[path] = inode;
    }
    return out;
}
}  // namespace

std::vector<Frame> symbolize(const RawReport& report) {
    // Start at the faulting instruction: what came before it is the handler and the kernel's
    // signal trampoline.
    size_t first = 0;
    if (report.pc)
        for (size_t i = 0; i < report.frames.size(); ++i)
            if (report.frames[i] == *report.pc) {
                first = i;
                break;
            }

    static char* debuginfoPath = nullptr;
    static const Dwfl_Callbacks callbacks = {
        .find_elf = dwfl_linux_proc_find_elf,
        .find_debuginfo = dwfl_standard_find_debuginfo,
        .section_address = nullptr,
        .debuginfo_path = &debuginfoPath,
    };
    Dwfl* dwfl = dwfl_begin(&callbacks);
    if (dwfl && !report.maps.empty()) {
        dwfl_report_begin(dwfl);
        std::string maps = regularFilesOnly(report.maps);
        if (FILE* f = fmemopen(maps.data(), maps.size(), "r")) {
            dwfl_linux_proc_maps_report(dwfl, f);
            std::fclose(f);
        }
        dwfl_report_end(dwfl, nullptr, nullptr);
    }
    auto inodes = mappedInodes(report.maps);

    std::vector<Frame> out;
    for (size_t i = first; i < report.frames.size(); ++i) {
        Frame f;
        f.address = report.frames[i];
        // A return address points after its call; look up the call itself.
        bool exact = report.pc && i == first && report.frames[i] == *report.pc;
        Dwarf_Addr at = exact ? f.address : f.address - 1;
        if (Dwfl_Module* m = dwfl ? dwfl_addrmodule(dwfl, at) : nullptr) {
            const char* file = nullptr;
            dwfl_module_info(m, nullptr, nullptr, nullptr, nullptr, nullptr, &file, nullptr);
            const char* name = dwfl_module_info(m, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
            f.module = file ? file : name ? name : "";
            if (const char* sym = dwfl_module_addrname(m, at)) f.function = demangle(sym);
            if (Dwfl_Line* line = dwfl_module_getsrc(m, at)) {
                int lineNo = 0;
                if (const char* src = dwfl_lineinfo(line, nullptr, &lineNo, nullptr, nullptr, nullptr))
                    f.source = std::string(src) + ":" + std::to_string(lineNo);
            }
            if (auto it = inodes.find(name ? name : ""); it != inodes.end()) {
                struct stat st {};
                f.stale = ::stat(it->first.c_str(), &st) != 0 || st.st_ino != it->second;
            }
        }
        out.push_back(std::move(f));
    }
    if (dwfl) dwfl_end(dwfl);
    return out;
}

// Libraries match by the start of their file name: "/usr/lib/libc.so.6" is tested as "libc.so.6"
// and matches "libc.so". A frame with neither function nor module is not a runtime frame.
bool isRuntimeFrame(const Frame& f) {
    if (f.function.starts_with("yoink::platform::crash_handlers::")) return true;
    auto slash = f.module.rfind('/');
    std::string_view file =
        slash == std::string::npos ? std::string_view(f.module) : std::string_view(f.module).substr(slash + 1);
    for (std::string_view lib : {"libc.so", "libc-", "libstdc++.so", "libgcc_s.so", "ld-linux", "libpthread"})
        if (file.starts_with(lib)) return true;
    return f.module.starts_with("[");  // [vdso] and the like
}

}  // namespace yoink::platform::crash_detail
