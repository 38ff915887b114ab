#pragma once
// Delayed calls and timed sequences. Both belong to a component and die with it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/sequence.h"

namespace yoink {

class Component;
class Time;

class Scheduler {
public:
    ~Scheduler();

    // `interval` < 0: once. Due times are in scaled game time.
    void invoke(Component& owner, std::string operation, std::function<void()> fn, double due, float interval);
    void cancel(const Component& owner);
    void cancel(const Component& owner, std::string_view operation);
    bool isInvoking(const Component& owner, std::string_view operation) const;

    // Runs the sequence to its first wait, then keeps it until it ends or its owner stops it.
    void start(Component& owner, Sequence sequence, const Time& time);
    void stopSequences(const Component& owner);
    std::size_t sequenceCount() const { return sequences_.size(); }

    // Due delayed calls (in due order), then sequences whose wait is over. Calls and
    // sequences added while this runs wait for the next frame.
    void run(const Time& time);

private:
    struct Call {
        Ref<Component> owner;
        const Component* ownerKey;
        std::string operation;
        std::function<void()> fn;
        double due;
        float interval;
        std::uint64_t order;
        bool cancelled = false;
    };
    struct Running {
        Ref<Component> owner;
        const Component* ownerKey;
        Sequence::Handle root;
        std::int64_t startedFrame;
    };
    // Resumes the innermost awaited sequence while its wait is over; false when the root ended.
    bool drive(Sequence::Handle root, const Time& time);
    static void fixDeadline(Sequence::Handle leaf, const Time& time);
    static bool ready(Sequence::Handle leaf, const Time& time);

    std::vector<Call> calls_;
    std::vector<Running> sequences_;
    std::uint64_t nextOrder_ = 0;
    bool running_ = false;
    // The sequence being resumed: stopping it from inside itself waits until it suspends.
    Sequence::Handle current_;
    bool currentStopped_ = false;
    // drive() with the stop guard; destroys the root when it ended or was stopped.
    bool driveGuarded(Sequence::Handle root, const Time& time);
};

}  // namespace yoink
