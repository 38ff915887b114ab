// The handlers run in a crashed process: only async-signal-safe calls (write, open, read,
// sigaction, raise), no allocation, no stdio, on a stack of their own.
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdlib>
#include <cxxabi.h>
#include <exception>

#include "platform/crash/crash_internal.h"

namespace yoink::platform::crash_handlers {

namespace {
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);
constexpr int kMaxFrames = 64;

int g_fd = -1;
struct sigaction g_previous[kSignalCount];
std::terminate_handler g_previousTerminate = nullptr;
stack_t g_previousStack;
bool g_stackSet = false;
alignas(64) char g_stack[64 * 1024];
volatile sig_atomic_t g_busy = 0;

void writeAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w <= 0) return;
        p += w;
        n -= static_cast<size_t>(w);
    }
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
}

}  // namespace yoink::platform::crash_handlers
