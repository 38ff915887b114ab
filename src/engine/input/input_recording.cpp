/*
 * Turns per-tick input samples into JSON lines and back, and feeds them to an Input again. On the
 * way out, record() samples the Input, compares the sample with the last one written and passes a
 * changed one through toRecordLine to a file or a sink. On the way in, readRecording checks the
 * whole file before any of it is used, InputPlayback queues the records, and tick() makes one
 * current when its time has come. beforeFold then has apply() queue the events that lead to that
 * state. Both classes do nothing until an open() succeeds, and opening again first ends the
 * session in progress.
 */
#include "engine/input/input_recording.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

namespace yoink {

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// About 1e-5 in plain distance: a pointer that moves 0.01 pixel gives 1e-4 squared and counts as
// moved, while rounding noise near zero does not.
constexpr float kSameVector = 9.99999944e-11f;  // squared distance below which two points are one

// Compares squared lengths, which saves a square root. A NaN in either vector makes the test
// false, so such vectors count as different.
template <class V>
bool near(const V& a, const V& b) {
    const V d = a - b;
    return glm::dot(d, d) < kSameVector;
}

OrderedJson vec3(Vec3 v) { return {{"x", v.x}, {"y", v.y}, {"z", v.z}}; }
OrderedJson vec2(Vec2 v) { return {{"x", v.x}, {"y", v.y}}; }

// Each reader fills `out` or says what is wrong with field `key`.
bool readNumber(const Json& j, const char* key, float& out, std::string& error) {
    if (!j.is_number() || !std::isfinite(j.get<double>())) {
        error = std::string("'") + key + "' must be a number";
        return false;
    }
    out = j.get<float>();
    return true;
}

bool readCodes(const Json& j, const char* key, std::vector<int>& out, std::string& error) {
    if (!j.is_array()) {
        error = std::string("'") + key + "' must be a list of key codes";
        return false;
    }
    for (const Json& e : j) {
        // The type test must come first, since get<int>() throws on a text or a list. A number
        // written as 323.0 is a float to the parser and is refused too.
        if (!e.is_number_integer() || !key::isKnown(e.get<int>())) {
            error = std::string("'") + key + "' holds " + e.dump() + ", which is not a key code";
            return false;
        }
        out.push_back(e.get<int>());
    }
    return true;
}

bool readNames(const Json& j, const char* key, std::vector<std::string>& out, std::string& error) {
    if (!j.is_array() || !std::all_of(j.begin(), j.end(), [](const Json& e) { return e.is_string(); })) {
        error = std::string("'") + key + "' must be a list of texts";
        return false;
    }
    for (const Json& e : j) out.push_back(e.get<std::string>());
    return true;
}

bool readFloats(const Json& j, const char* key, std::vector<float>& out, std::string& error) {
    if (!j.is_array()) {
        error = std::string("'") + key + "' must be a list of numbers";
        return false;
    }
    for (const Json& e : j) {
        float v = 0;
        // The message from readNumber would read as if the whole field should be one number, so it
        // is replaced with one about the list.
        if (!readNumber(e, key, v, error)) {
            error = std::string("'") + key + "' must be a list of numbers";
            return false;
        }
        out.push_back(v);
    }
    return true;
}

template <int N>
bool readVector(const Json& j, const char* key, glm::vec<N, float>& out, std::string& error) {
    static constexpr const char* names[] = {"x", "y", "z"};
    if (!j.is_object()) {
        error = std::string("'") + key + "' must be an object with " + (N == 3 ? "x, y and z" : "x and y");
        return false;
    }
    for (int i = 0; i < N; ++i) {
        auto it = j.find(names[i]);
        // Gives errors the full path of the member, such as 'mP.y', since several fields have an x
        // and a y.
        const std::string member = std::string(key) + "." + names[i];
        if (it == j.end()) {
            error = "'" + member + "' is missing";
            return false;
        }
        if (!readNumber(*it, member.c_str(), out[i], error)) return false;
    }
    return true;
}

}  // namespace

void InputSequence::init() {
    gK.clear(), gKD.clear(), gKU.clear();
    vB.clear(), vBD.clear(), vBU.clear();
    vA.clear();
    mP = mWP = Vec3(0);
    mSD = Vec2(0);
}

// Lists must match exactly, axis values included; only the three vectors get the tolerance of
// near().
bool AnyChange(const InputSequence& a, const InputSequence& b) {
    return a.gK != b.gK || a.vB != b.vB || a.vA != b.vA || !near(a.mP, b.mP) || !near(a.mWP, b.mWP) ||
           !near(a.mSD, b.mSD);
}

// The ordered JSON type keeps the keys in the order they are set here. dump() without an indent
// puts no line break in its output and escapes those inside names, so a record stays on one line.
std::string toRecordLine(const InputSequence& s) {
    OrderedJson j;
    j["t"] = s.t;
    j["gK"] = s.gK;
    j["gKD"] = s.gKD;
    j["gKU"] = s.gKU;
    j["mP"] = vec3(s.mP);
    j["mWP"] = vec3(s.mWP);
    j["mSD"] = vec2(s.mSD);
    j["vB"] = s.vB;
    j["vBD"] = s.vBD;
    j["vBU"] = s.vBU;
    j["vA"] = s.vA;
    return j.dump();
}

bool parseRecordLine(std::string_view line, InputSequence& out, std::string& error) {
    // With exceptions turned off, bad text comes back as a discarded value instead of a throw.
    Json j = Json::parse(line, nullptr, false);
    if (j.is_discarded()) {
        error = "not JSON";
        return false;
    }
    if (!j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    // Checked up front because operator[] on a non-const object would insert a null for an absent
    // key. Unknown extra keys are let through.
    for (const char* key : {"t", "gK", "gKD", "gKU", "mP", "mWP", "mSD", "vB", "vBD", "vBU", "vA"})
        if (!j.contains(key)) {
            error = std::string("'") + key + "' is missing";
            return false;
        }
    // Filled apart from `out`, so a line that fails halfway leaves the caller's record untouched.
    // The && chain stops at the first bad field, which is the one `error` names.
    InputSequence s;
    bool ok = readNumber(j["t"], "t", s.t, error) && readCodes(j["gK"], "gK", s.gK, error) &&
              readCodes(j["gKD"], "gKD", s.gKD, error) && readCodes(j["gKU"], "gKU", s.gKU, error) &&
              readVector<3>(j["mP"], "mP", s.mP, error) && readVector<3>(j["mWP"], "mWP", s.mWP, error) &&
              readVector<2>(j["mSD"], "mSD", s.mSD, error) && readNames(j["vB"], "vB", s.vB, error) &&
              readNames(j["vBD"], "vBD", s.vBD, error) && readNames(j["vBU"], "vBU", s.vBU, error) &&
              readFloats(j["vA"], "vA", s.vA, error);
    if (ok) out = std::move(s);
    return ok;
}

RecordingFile readRecording(const std::string& path) {
    RecordingFile file;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        file.missing = true;
        file.error = "cannot be opened";
        return file;
    }
    std::string line;
    std::size_t total = 0;
    // Lets the first line carry any time.
    float last = -INFINITY;
    // Drops the records already read, so a caller never gets the good first half of a broken file.
    auto fail = [&](int number, const std::string& what) {
        file.error = "line " + std::to_string(number) + ": " + what;
        file.records.clear();
        return file;
    };
    for (int number = 1;; ++number) {
        // A bounded read: a file with no line breaks must not be taken in whole.
        line.clear();
        // Tells the end of the file from a blank line. A last line without '\n' is still read; a
        // blank one reaches the parser and is refused as not JSON.
        bool any = false;
        for (int c; (c = in.get()) != EOF;) {
            any = true;
            if (c == '\n') break;
            line.push_back(static_cast<char>(c));
            if (line.size() > kMaxRecordLineBytes)
                return fail(number, "longer than " + std::to_string(kMaxRecordLineBytes) + " bytes");
        }
        if (!any) break;
        total += line.size() + 1;
        if (total > kMaxRecordingBytes)
            return fail(number, "the recording passes " + std::to_string(kMaxRecordingBytes >> 20) + " MiB");
        if (!line.empty() && line.back() == '\r') line.pop_back();
        InputSequence s;
        std::string what;
        if (!parseRecordLine(line, s, what)) return fail(number, what);
        // Equal times pass; only a step backwards is an error.
        if (s.t < last)
            return fail(number,
                        "time " + std::to_string(s.t) + " is before the previous line's " + std::to_string(last));
        last = s.t;
        file.records.push_back(std::move(s));
    }
    return file;
}

// ---- recorder ---------------------------------------------------------------------------

InputRecorder::~InputRecorder() { close(); }

bool InputRecorder::open(const std::string& path) {
    close();
    file_ = std::fopen(path.c_str(), "wb");
    // The first tick is compared with an empty record, so an idle start writes nothing until
    // something changes, unless named axes are recorded: their list then differs in length and the
    // first tick is written.
    old_ = {}, current_ = {};
    lastWritten_ = true, sampled_ = false;
    lines_ = 0;
    error_.clear();
    return file_ != nullptr;
}

void InputRecorder::open(Sink sink) {
    close();
    sink_ = std::move(sink);
    old_ = {}, current_ = {};
    lastWritten_ = true, sampled_ = false;
    lines_ = 0;
    error_.clear();
}

// Keeps the first failure; a later one, say from closing the file, is often only its consequence.
void InputRecorder::failed(const std::string& what) {
    if (error_.empty()) error_ = what;
}

void InputRecorder::write(const InputSequence& s) {
    if (!error_.empty()) return;  // a file cut mid-line must not go on after the gap
    const std::string line = toRecordLine(s) + "\n";
    if (sink_) {
        if (!sink_(line)) failed("a line could not be written");
    } else if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0) {
        // Flushed each tick: a crash keeps everything up to the last one.
        failed(std::strerror(errno));
    }
    ++lines_;
}

std::string InputRecorder::endLine() const {
    return sampled_ && !lastWritten_ ? toRecordLine(current_) + "\n" : std::string();
}

void InputRecorder::record(const Input& in, float t) {
    if (!isOpen()) return;
    current_ = {};
    current_.t = t;
    for (int code : key::all()) {
        if (in.getKey(code)) current_.gK.push_back(code);
        if (in.getKeyDown(code)) current_.gKD.push_back(code);
        if (in.getKeyUp(code)) current_.gKU.push_back(code);
    }
    current_.mP = in.mousePosition();
    current_.mWP = toWorld ? toWorld(current_.mP) : Vec3(0);
    current_.mSD = in.mouseScrollDelta();
    for (const auto& a : axes) current_.vA.push_back(in.getAxis(a));
    for (const auto& b : buttons) {
        if (in.getButton(b)) current_.vB.push_back(b);
        if (in.getButtonDown(b)) current_.vBD.push_back(b);
        if (in.getButtonUp(b)) current_.vBU.push_back(b);
    }
    sampled_ = true;
    // Compared with the last line written, not the last tick. A pointer creeping 6e-6 a tick is
    // skipped once, then written at 1.2e-5, so slow drift is not lost.
    lastWritten_ = AnyChange(old_, current_);
    if (lastWritten_) {
        write(current_);
        old_ = current_;
    }
}

void InputRecorder::close(bool markEnd) {
    if (!isOpen()) return;
    // Must run before the file or sink is let go. If input last changed at 0.5 and the last tick
    // was at 2.0, this adds the line for 2.0.
    if (markEnd && sampled_ && !lastWritten_) write(current_);
    if (file_ && std::fclose(file_) != 0) failed(std::strerror(errno));
    file_ = nullptr;
    sink_ = nullptr;
}

// Without a clock nothing is sampled here, and the owner calls record() itself.
void InputRecorder::afterFold(const Input& in) {
    if (frameClock) record(in, frameClock());
}

// ---- playback ---------------------------------------------------------------------------

bool InputPlayback::open(const std::string& path) {
    RecordingFile file = readRecording(path);
    missing_ = file.missing;
    if (!file.ok()) {
        // A failed open also ends whatever was playing before.
        stop();
        error_ = file.error;
        return false;
    }
    return open(std::move(file.records));
}

bool InputPlayback::open(std::vector<InputSequence> records) {
    stop();
    error_.clear();
    ended_ = false;
    pending_.assign(records.begin(), records.end());
    old_ = {}, current_ = {}, next_ = {};
    // Loads the first record into next_, which tick() compares against. A file with no lines
    // passes readRecording and is turned down here.
    if (!readLine()) {
        error_ = "empty file";
        return false;
    }
    playing_ = true;
    return true;
}

bool InputPlayback::readLine() {
    if (pending_.empty()) return false;
    next_ = std::move(pending_.front());
    pending_.pop_front();
    return true;
}

bool InputPlayback::tick(float t) {
    // With next_.t at 0.5, a tick at 0.49995 is already due, one at 0.4998 is not. Records that
    // fall behind catch up one per tick, so no state is skipped.
    if (!playing_ || t + kTimeSlack < next_.t) return false;
    old_ = current_;
    current_ = next_;
    // If no record follows, next_ stays empty but keeps the last time.
    next_.init();
    fresh_ = true;
    if (!readLine()) {
        // Both flags are set before onEnd runs, so the callback already sees playback as over.
        playing_ = false;
        ended_ = true;
        if (onEnd) onEnd();
    }
    return true;
}

void InputPlayback::stop() {
    playing_ = false;
    pending_.clear();
}

void InputPlayback::beforeFold(Input& in) {
    if (frameClock && playing_) tick(frameClock());
    // Applied once per record: it stays in force until the next becomes current.
    if (drive && fresh_) apply(in, current_);
    // Cleared even when `drive` is off, so turning it on later waits for the next record. The last
    // record is still applied, as this flag and not playing_ decides it.
    fresh_ = false;
}

// Uses only the pointer, scroll and held keys of the record. With 323 and 324 held and gK at [324,
// 325], it queues a press of 325 and a release of 323, and leaves 324 alone.
void InputPlayback::apply(Input& in, const InputSequence& s) {
    const Vec2 pointer{s.mP.x, s.mP.y};
    const Vec3 now = in.mousePosition();
    if (pointer != Vec2{now.x, now.y}) in.moveMouse(pointer);
    if (s.mSD != Vec2(0)) in.scroll(s.mSD);
    for (int code : s.gK)
        if (!in.getKey(code)) in.keyDown(code);
    // A copy, because heldKeys() returns a reference to the Input's own set and the loop calls
    // keyUp() on that Input.
    const std::set<int> held = in.heldKeys();
    for (int code : held)
        if (std::find(s.gK.begin(), s.gK.end(), code) == s.gK.end()) in.keyUp(code);
}

}  // namespace yoink
