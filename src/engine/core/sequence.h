#pragma once
// Timed sequences on C++20 coroutines.
//
//   Sequence Door::open() {
//       co_await waitSeconds(0.5f);       // game seconds (scaled by the time scale)
//       co_await waitRealSeconds(1.0f);   // unscaled seconds
//       co_await nextFrame();
//       co_await waitUntil([this] { return ready; });
//       co_await load;                    // a std::shared_ptr<SceneLoad>
//       co_await other();                 // a nested sequence, resumed here when it ends
//   }
//   startSequence(open());
//
// A sequence belongs to the component that started it: it stops when that component is
// destroyed or its object deactivated, or by stopAllSequences(). Members of the owner are safe
// to use inside; a sequence never outlives its owner.
#if __has_include(<coroutine>)
#include <coroutine>
#else
// Emscripten's libc++ still keeps the coroutine types under std::experimental.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
#include <functional>
#include <memory>
#include <utility>

namespace yoink {

class SceneLoad;

struct WaitSeconds {
    float seconds;
};
struct WaitRealSeconds {
    float seconds;
};
struct WaitNextFrame {};
struct WaitUntil {
    std::function<bool()> ready;
};

inline WaitSeconds waitSeconds(float s) { return {s}; }
inline WaitRealSeconds waitRealSeconds(float s) { return {s}; }
inline WaitNextFrame nextFrame() { return {}; }
inline WaitUntil waitUntil(std::function<bool()> ready) { return {std::move(ready)}; }

class Sequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, Game, Real, Frame, Until, Load };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        bool fresh = false;   // wait set by the coroutine, deadline not yet fixed
        double amount = 0;    // relative seconds while fresh, absolute deadline after
        long long frame = 0;  // for Frame: resume on a later frame than this
        std::function<bool()> until;
        std::shared_ptr<SceneLoad> load;
        Handle child;  // nested sequence being awaited
        Handle parent;

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        ~promise_type();

        std::suspend_always await_transform(WaitSeconds w) { return setWait(WaitKind::Game, w.seconds); }
        std::suspend_always await_transform(WaitRealSeconds w) { return setWait(WaitKind::Real, w.seconds); }
        std::suspend_always await_transform(WaitNextFrame) { return setWait(WaitKind::Frame, 0); }
        std::suspend_always await_transform(WaitUntil w) {
            until = std::move(w.ready);
            return setWait(WaitKind::Until, 0);
        }
        std::suspend_always await_transform(std::shared_ptr<SceneLoad> l) {
            load = std::move(l);
            return setWait(WaitKind::Load, 0);
        }
        struct ChildAwaiter {
            Handle child;
            bool await_ready() const noexcept { return !child; }
            bool await_suspend(Handle self) noexcept;
            void await_resume() const noexcept {}
        };
        ChildAwaiter await_transform(Sequence s);

    private:
        std::suspend_always setWait(WaitKind k, double a) {
            wait = k;
            amount = a;
            fresh = true;
            return {};
        }
    };

    Sequence() = default;
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Sequence() { reset(); }

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.done(); }
    Handle handle() const { return h_; }
    Handle release() { return std::exchange(h_, {}); }

private:
    explicit Sequence(Handle h) : h_(h) {}
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

}  // namespace yoink
