// The handlers run in a crashed process: only async-signal-safe calls (write, open, read,
// sigaction, raise), no allocation, no stdio, on a stack of their own.
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cxxabi.h>
#include <exception>
#include <string>
#include <vector>

#include "platform/crash/crash_internal.h"

namespace yoink::platform::crash_handlers {

namespace {
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);
constexpr int kMaxFrames = 64;
constexpr std::size_t kMaxEndLine = 64 * 1024;  // a recording's longest line

int g_fd = -1;
struct sigaction g_previous[kSignalCount];
// What reproduces the crash, prepared on the main thread; the handler only writes it out.
std::string g_context;
volatile long g_frame = 0, g_levelFrame = 0;
volatile int g_level = 0;
// The input recorded since the current level started, and the line that marks the last tick.
int g_inputFd = -1;
std::vector<char> g_input;  // its capacity is fixed while installed: the handler reads it
volatile std::size_t g_inputLength = 0;
volatile sig_atomic_t g_flushing = 0;
std::string g_end[2];
volatile sig_atomic_t g_endSlot = 0;
bool g_inputFailed = false;
std::terminate_handler g_previousTerminate = nullptr;
stack_t g_previousStack;
bool g_stackSet = false;
alignas(64) char g_stack[64 * 1024];
volatile sig_atomic_t g_busy = 0;

bool writeAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// Formats into a small buffer on the (alternate) stack.
class Out {
public:
    explicit Out(int fd) : fd_(fd) {}
    ~Out() { flush(); }
    void put(const char* s) {
        while (*s) putc(*s++);
    }
    void dec(long long v) {
        char tmp[24];
        int n = 0;
        bool neg = v < 0;
        unsigned long long u = neg ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
        do {
            tmp[n++] = static_cast<char>('0' + u % 10);
            u /= 10;
        } while (u);
        if (neg) putc('-');
        while (n) putc(tmp[--n]);
    }
    void hex(uintptr_t v) {
        put("0x");
        char tmp[16];
        int n = 0;
        do {
            tmp[n++] = "0123456789abcdef"[v & 15];
            v >>= 4;
        } while (v);
        while (n) putc(tmp[--n]);
    }
    void flush() {
        writeAll(fd_, buf_, n_);
        n_ = 0;
    }

private:
    void putc(char c) {
        if (n_ == sizeof(buf_)) flush();
        buf_[n_++] = c;
    }
    int fd_;
    char buf_[512];
    size_t n_ = 0;
};

void writeHeader(Out& o) {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    o.put("yoink-crash 1\npid ");
    o.dec(getpid());
    o.put("\ntime ");
    o.dec(ts.tv_sec);
    o.put("\n");
    if (g_level > 0) {
        o.put("frame ");
        o.dec(g_frame);
        o.put("\nlevel ");
        o.dec(g_level);
        o.put("\nlevel-frame ");
        o.dec(g_levelFrame);
        o.put("\n");
    }
    o.put(g_context.c_str());
}

// The current level's input, which the main thread has not written yet, then the last tick.
void writeInput() {
    if (g_inputFd < 0 || g_flushing) return;
    writeAll(g_inputFd, g_input.data(), g_inputLength);
    const std::string& end = g_end[g_endSlot];
    writeAll(g_inputFd, end.data(), end.size());
    ::fsync(g_inputFd);
}

// The return addresses, then the address map they need to be read at the next start.
void writeFramesAndMaps(Out& o) {
    void* frames[kMaxFrames];
    int n = backtrace(frames, kMaxFrames);
    o.put("frames ");
    o.dec(n);
    o.put("\n");
    for (int i = 0; i < n; ++i) {
        o.hex(reinterpret_cast<uintptr_t>(frames[i]));
        o.put("\n");
    }
    o.put("maps\n");
    o.flush();
    int maps = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (maps >= 0) {
        char buf[4096];
        ssize_t r;
        while ((r = ::read(maps, buf, sizeof buf)) > 0) writeAll(g_fd, buf, static_cast<size_t>(r));
        ::close(maps);
    }
    o.put("end\n");
    o.flush();
    ::fsync(g_fd);
}

void restoreDefault(int sig) {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
}

void onSignal(int sig, siginfo_t* info, void* context) {
    if (!g_busy && g_fd >= 0) {
        g_busy = 1;
        Out o(g_fd);
        writeHeader(o);
        o.put("signal ");
        o.dec(sig);
        o.put("\naddress ");
        o.hex(reinterpret_cast<uintptr_t>(info->si_addr));
        o.put("\n");
#if defined(__x86_64__)
        o.put("pc ");
        o.hex(static_cast<uintptr_t>(static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]));
        o.put("\n");
#elif defined(__aarch64__)
        o.put("pc ");
        o.hex(static_cast<uintptr_t>(static_cast<ucontext_t*>(context)->uc_mcontext.pc));
        o.put("\n");
#else
        (void)context;
#endif
        writeFramesAndMaps(o);
        writeInput();
    }
    // Die of the same signal, so the parent (shell, test, core dump) sees the real cause: it is
    // blocked while we run and is delivered, with the default action, once we return.
    restoreDefault(sig);
    raise(sig);
}

[[noreturn]] void onTerminate() {
    if (!g_busy && g_fd >= 0) {
        g_busy = 1;
        Out o(g_fd);
        writeHeader(o);
        o.put("terminate\n");
        if (const std::type_info* t = abi::__cxa_current_exception_type()) {
            o.put("exception ");
            o.put(t->name());
            o.put("\n");
        }
        writeFramesAndMaps(o);
        writeInput();
    }
    restoreDefault(SIGABRT);  // the report is written: abort must not write a second one
    std::abort();
}
}  // namespace

bool install(const char* pendingFile) {
    if (g_fd >= 0) return false;
    int fd = ::open(pendingFile, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // The first backtrace loads the unwinder (and allocates); do it now, not in a crash.
    void* warm[4];
    backtrace(warm, 4);
    g_fd = fd;
    g_busy = 0;
    stack_t ss{};
    ss.ss_sp = g_stack;
    ss.ss_size = sizeof g_stack;
    g_stackSet = sigaltstack(&ss, &g_previousStack) == 0;
    struct sigaction sa {};
    sa.sa_sigaction = onSignal;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &sa, &g_previous[i]);
    g_previousTerminate = std::set_terminate(onTerminate);
    return true;
}

void uninstall() {
    if (g_fd < 0) return;
    for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &g_previous[i], nullptr);
    std::set_terminate(g_previousTerminate);
    if (g_stackSet) sigaltstack(&g_previousStack, nullptr);
    g_stackSet = false;
    ::close(g_fd);
    g_fd = -1;
    if (g_inputFd >= 0) ::close(g_inputFd);
    g_inputFd = -1;
    g_inputLength = 0;
    g_level = 0;
}

void setContext(std::string text) {
    if (g_fd < 0) return;
    // Never reallocated while the handler may read it: set before play, once.
    g_context = std::move(text);
}

bool openInput(const char* file, std::size_t capacity) {
    if (g_fd < 0 || g_inputFd >= 0) return false;
    ::unlink(file);  // an earlier process of the same pid; the reporter read what was worth it
    const int fd = ::open(file, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    g_input.clear();
    g_input.reserve(capacity);
    g_inputLength = 0;
    g_end[0].reserve(kMaxEndLine);
    g_end[1].reserve(kMaxEndLine);
    g_inputFailed = false;
    g_inputFd = fd;
    return true;
}

bool inputOpen() { return g_inputFd >= 0; }

void flushInput() {
    if (g_inputFd < 0 || g_inputLength == 0) return;
    g_flushing = 1;
    if (!writeAll(g_inputFd, g_input.data(), g_inputLength)) g_inputFailed = true;
    g_inputLength = 0;
    g_input.clear();
    g_flushing = 0;
}

void appendInput(std::string_view line) {
    if (g_inputFd < 0) return;
    if (g_inputLength + line.size() > g_input.capacity()) flushInput();
    if (line.size() > g_input.capacity()) {
        g_flushing = 1;
        if (!writeAll(g_inputFd, line.data(), line.size())) g_inputFailed = true;
        g_flushing = 0;
        return;
    }
    g_input.insert(g_input.end(), line.begin(), line.end());  // within capacity: no reallocation
    std::atomic_signal_fence(std::memory_order_release);
    g_inputLength = g_input.size();
}

void setInputEnd(std::string_view line) {
    if (g_inputFd < 0) return;
    const int slot = 1 - g_endSlot;
    // Within the reserve, so the handler never meets a string being reallocated; a cut line
    // would spoil the recording, so a longer one is left out.
    g_end[slot].assign(line.size() <= kMaxEndLine ? line : std::string_view());
    std::atomic_signal_fence(std::memory_order_release);
    g_endSlot = slot;
}

bool inputFailed() { return g_inputFailed; }

void setPosition(long frame, int level, long levelFrame) {
    g_frame = frame;
    g_levelFrame = levelFrame;
    g_level = level;
}

}  // namespace yoink::platform::crash_handlers
