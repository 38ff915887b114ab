#pragma once
// Input recordings: one JSON object a line, one line per tick whose input differs from the last
// line written. The recorder samples an Input; the playback answers from the recorded lines
// and, when it drives, turns them back into the events that make an Input hold the same state,
// so a recording plays the game again. Key codes are the engine's (key_codes.h).
//
// Line: {"t":0.5,"gK":[323],"gKD":[323],"gKU":[],"mP":{"x":..,"y":..,"z":0},"mWP":{..},
//        "mSD":{"x":0,"y":0},"vB":[],"vBD":[],"vBU":[],"vA":[]}
#include <cstddef>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.h"

namespace yoink {

// One line of a recording.
struct InputSequence {
    float t = 0;                            // seconds since the recording started
    std::vector<int> gK, gKD, gKU;          // held, went down, went up (ascending codes)
    Vec3 mP{0, 0, 0}, mWP{0, 0, 0};         // pointer in pixels, and as a world point
    Vec2 mSD{0, 0};                         // scroll of the tick
    std::vector<std::string> vB, vBD, vBU;  // named buttons held / down / up, in list order
    std::vector<float> vA;                  // named axes, in list order

    // Empty lists and zero vectors; t is kept.
    void init();
};

// Held keys, held buttons, axes, pointer, world point or scroll differ (t and the down / up
// lists are not compared: an event is written with the change of state it comes with).
bool AnyChange(const InputSequence& a, const InputSequence& b);

// The line for a record, without its terminator.
std::string toRecordLine(const InputSequence& s);
// Parses one line. False with `error` saying what is wrong (without a line number).
bool parseRecordLine(std::string_view line, InputSequence& out, std::string& error);

// Reads a whole recording, checking every line first: nothing of a broken file is played.
struct RecordingFile {
    std::vector<InputSequence> records;
    std::string error;     // "line 3: 'gK' must be a list of key codes", or why it cannot be read
    bool missing = false;  // the file cannot be opened
    bool ok() const { return error.empty(); }
};
inline constexpr std::size_t kMaxRecordLineBytes = 64 * 1024;
inline constexpr std::size_t kMaxRecordingBytes = 64u * 1024 * 1024;
RecordingFile readRecording(const std::string& path);

// Samples an Input into records and writes the changed ones.
class InputRecorder : public InputTap {
public:
    std::vector<std::string> axes, buttons;  // named axes and buttons to record
    std::function<Vec3(Vec3)> toWorld;       // screen pixel to world point; zero when unset
    // When set, every fold records one tick at this time (the frame cycle).
    std::function<float()> frameClock;

    using Sink = std::function<bool(std::string_view line)>;

    ~InputRecorder() override;
    // Replaces any file at `path`; false when it cannot be made.
    bool open(const std::string& path);
    // Hands each line (with its '\n') to `sink` instead of a file; the sink says whether it
    // took it.
    void open(Sink sink);
    bool isOpen() const { return file_ != nullptr || sink_ != nullptr; }
    // One tick: samples `in` at time `t` and writes a line when it changed.
    void record(const Input& in, float t);
    // Closes the file. With `markEnd` the last tick is written too when it was not, so the
    // file's last time is where the session stopped.
    void close(bool markEnd = false);
    int linesWritten() const { return lines_; }
    // Every line went out whole and the file closed cleanly; otherwise error() says what
    // failed first (a full disk), and nothing more was written after it.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // The line close(true) would add now: the last tick when it was not written, else empty.
    std::string endLine() const;

    void afterFold(const Input& in) override;

private:
    void write(const InputSequence& s);
    void failed(const std::string& what);

    std::FILE* file_ = nullptr;
    Sink sink_;
    InputSequence old_, current_;
    bool lastWritten_ = true, sampled_ = false;
    int lines_ = 0;
    std::string error_;
};

// Answers from a recording, advancing by its times; when `drive` is on it also feeds the Input
// the record in force, in place of the device.
class InputPlayback : public InputTap {
public:
    // A record is due this much before its time: times taken from a float clock started at
    // another moment round differently, and a tick must not slip a frame for it.
    static constexpr float kTimeSlack = 1e-4f;

    bool drive = true;
    // When set, every fold plays one tick at this time (the frame cycle).
    std::function<float()> frameClock;
    // Called once when the last record has become current (end of file).
    std::function<void()> onEnd;

    // Reads and checks the whole file; false with error() set when it cannot be played.
    bool open(const std::string& path);
    // Records taken from memory (tests, tools).
    bool open(std::vector<InputSequence> records);
    const std::string& error() const { return error_; }
    bool missing() const { return missing_; }

    // One tick at `t` (seconds since playback start): the next record becomes current when
    // its time has come, at most one a tick. True when one did.
    bool tick(float t);
    bool playing() const { return playing_; }
    bool ended() const { return ended_; }
    void stop();

    const InputSequence& current() const { return current_; }
    const InputSequence& previous() const { return old_; }
    const InputSequence& next() const { return next_; }

    void beforeFold(Input& in) override;
    bool replacesInput() const override { return drive && playing_; }

    // Queues the events that bring `in` to the state of `s` (pointer first, then presses,
    // then releases, as a player's hand does them).
    static void apply(Input& in, const InputSequence& s);

private:
    bool readLine();

    std::deque<InputSequence> pending_;
    InputSequence old_, current_, next_;
    std::string error_;
    bool missing_ = false, playing_ = false, ended_ = false, fresh_ = false;
};

}  // namespace yoink
