// Opening a policy URL in the desktop's viewer: one program, its arguments as given, no shell.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <algorithm>
#include <vector>

#include "engine/core/log.h"
#include "platform/publisher/house_ads.h"

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

namespace yoink::platform {

#ifndef __EMSCRIPTEN__
namespace {
std::vector<pid_t>& children() {
    static std::vector<pid_t> pids;
    return pids;
}
}  // namespace
#endif

bool isViewableUrl(const std::string& url) {
    auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
    if (!starts("https://") && !starts("http://")) return false;
    // Whitespace and control bytes have no place in a URL a viewer should see as one.
    return std::none_of(url.begin(), url.end(), [](char ch) {
        auto c = static_cast<unsigned char>(ch);
        return c <= 0x20 || c == 0x7f;
    });
}

bool spawnProcess(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
#ifdef __EMSCRIPTEN__
    // A page starts no programs: the URL (the last argument) opens in a new tab.
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, argv.back().c_str());
    return true;
#else
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
        log::warnf("[ADS] could not start {}: error {}", argv[0], rc);
        return false;
    }
    children().push_back(pid);
    return true;
#endif
}

void reapChildren() {
#ifndef __EMSCRIPTEN__
    auto& pids = children();
    std::erase_if(pids, [](pid_t pid) {
        int status = 0;
        return waitpid(pid, &status, WNOHANG) != 0;
    });
#endif
}

}  // namespace yoink::platform
