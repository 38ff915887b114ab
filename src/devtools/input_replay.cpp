/*
 * Records a world's input to a file or plays such a file back, by placing a tap on that world's
 * Input. configure opens the file, StartRecord or StartPlayBack installs the tap and the clock,
 * and Stop closes the file and returns to live input. Meanwhile the query functions are swapped as
 * a set, between ones that ask the world and ones that read the playback's current record. Ticks
 * come from the tap's frame clock, from onStep, or from both, depending on UpdateCycle.
 */
#include "devtools/input_replay.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace yoink {

namespace {
constexpr EnumName kModeNames[] = {{"Record", 0}, {"PlayBack", 1}};
constexpr EnumName kCycleNames[] = {{"PhysicsStep", 0}, {"Frame", 1}, {"Both", 2}};
}  // namespace

std::span<const EnumName> fieldEnumNames(InputReplay::Mode) { return kModeNames; }
std::span<const EnumName> fieldEnumNames(InputReplay::UpdateFunction) { return kCycleNames; }

// Fills the query functions at once, since calling an empty std::function throws.
InputReplay::InputReplay() { SetInputStd(); }

// The taps are members of this object, so the world must not keep a pointer to either of them,
// whether or not playback has ended.
InputReplay::~InputReplay() { untap(true); }

void InputReplay::tap(InputTap& t) {
    // Remembered so that untap clears the same world's input later.
    tapWorld_ = &world();
    tapWorld_->input().setTap(&t);
}

// Removes a tap only if it is one of this object's own, so a tap set by someone else stays. Before
// the first tap there is no world and nothing to do.
void InputReplay::untap(bool evenPlayback) {
    if (!tapWorld_) return;
    Input& in = tapWorld_->input();
    if (in.tap() == &recorder_) in.setTap(nullptr);
    // Playback keeps its tap until the fold it ends in has fed the last record.
    if (in.tap() == &playback_ && (evenPlayback || !playback_.ended())) in.setTap(nullptr);
}

void InputReplay::fields(FieldList& f) {
    f("active", active);
    f("mode", mode);
    f("UpdateCycle", UpdateCycle);
    f("FilePath", FilePath);
    f("manualStart", manualStart);
    f("AxisList", AxisList);
    f("ButtonList", ButtonList);
}

void InputReplay::operations(OperationList& ops) {
    ops("StartRecord", [this] { StartRecord(); });
    ops("StartPlayBack", [this] { StartPlayBack(); });
    ops("Stop", [this] { Stop(); });
}

float InputReplay::clock() const { return world().time().time() - startTime; }

// The start must come from the clock it is later subtracted from: onStep uses the fixed time,
// clock() the frame time.
void InputReplay::setStartTime() {
    startTime = UpdateCycle == UpdateFunction::PhysicsStep ? world().time().fixedTime() : world().time().time();
}

void InputReplay::SetInputStd() {
    // Bound lazily: the component may be made before it has a world.
    auto in = [this]() -> const Input& { return world().input(); };
    GetKey = [in](int c) { return in().getKey(c); };
    GetKeyDown = [in](int c) { return in().getKeyDown(c); };
    GetKeyUp = [in](int c) { return in().getKeyUp(c); };
    GetMouseButton = [in](int b) { return in().getMouseButton(b); };
    GetMouseButtonDown = [in](int b) { return in().getMouseButtonDown(b); };
    GetMouseButtonUp = [in](int b) { return in().getMouseButtonUp(b); };
    GetButton = [in](const std::string& n) { return in().getButton(n); };
    GetButtonDown = [in](const std::string& n) { return in().getButtonDown(n); };
    GetButtonUp = [in](const std::string& n) { return in().getButtonUp(n); };
    GetAxis = [in](const std::string& n) { return in().getAxis(n); };
    _mousePosition = [in] { return in().mousePosition(); };
    _mouseWorldPosition = [this, in] {
        Camera* cam = Camera::main(world());
        // Without a main camera the world position is the origin.
        return cam ? cam->screenToWorldPoint(in().mousePosition()) : Vec3(0);
    };
    _mouseScrollDelta = [in] { return in().mouseScrollDelta(); };
    _anyKey = [in] { return in().anyKey(); };
    _anyKeyDown = [in] { return in().anyKeyDown(); };
}

bool InputReplay::fakeKey(const std::vector<int>& list, int code) const {
    return std::find(list.begin(), list.end(), code) != list.end();
}
bool InputReplay::fakeName(const std::vector<std::string>& list, const std::string& name) const {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Each function looks up the current record when it is called, so the answers change as playback
// advances without binding again. Mouse buttons have no lists of their own: they are found among
// the key codes through key::mouse.
void InputReplay::SetInputFake() {
    auto cur = [this]() -> const InputSequence& { return playback_.current(); };
    GetKey = [this, cur](int c) { return fakeKey(cur().gK, c); };
    GetKeyDown = [this, cur](int c) { return fakeKey(cur().gKD, c); };
    GetKeyUp = [this, cur](int c) { return fakeKey(cur().gKU, c); };
    GetMouseButton = [this, cur](int b) { return fakeKey(cur().gK, key::mouse(b)); };
    GetMouseButtonDown = [this, cur](int b) { return fakeKey(cur().gKD, key::mouse(b)); };
    GetMouseButtonUp = [this, cur](int b) { return fakeKey(cur().gKU, key::mouse(b)); };
    GetButton = [this, cur](const std::string& n) { return fakeName(cur().vB, n); };
    GetButtonDown = [this, cur](const std::string& n) { return fakeName(cur().vBD, n); };
    GetButtonUp = [this, cur](const std::string& n) { return fakeName(cur().vBU, n); };
    // A name not in the list, or a record with fewer values, answers 0.
    GetAxis = [this, cur](const std::string& n) {
        // The values carry no names and are picked by place: with two names in AxisList, the
        // second reads vA[1]. Playback therefore needs the same order as the recording had.
        auto it = std::find(AxisList.begin(), AxisList.end(), n);
        auto i = static_cast<std::size_t>(it - AxisList.begin());
        return it != AxisList.end() && i < cur().vA.size() ? cur().vA[i] : 0.0f;
    };
    _mousePosition = [cur] { return cur().mP; };
    _mouseWorldPosition = [cur] { return cur().mWP; };
    _mouseScrollDelta = [cur] { return cur().mSD; };
    _anyKey = [cur] { return !cur().gK.empty(); };
    _anyKeyDown = [cur] { return !cur().gKD.empty(); };
}

// Prepares a run but does not start it; StartRecord or StartPlayBack must follow. On failure the
// tool is stopped, and the reason is kept in error_ and logged.
bool InputReplay::configure(Mode m, UpdateFunction c, const std::string& path) {
    mode = m;
    UpdateCycle = c;
    FilePath = path;
    error_.clear();
    if (mode == Mode::PlayBack) {
        if (!playback_.open(FilePath)) {
            Stop();
            if (playback_.missing()) error_ = "InputReplay: StreamReader(" + FilePath + "), file not found ?";
            else if (playback_.error() == "empty file") error_ = "InputReplay: empty file";
            else error_ = "InputReplay: " + FilePath + ": " + playback_.error();
            log::error(error_);
            return false;
        }
        return true;
    }
    // Copied here, so later changes to AxisList or ButtonList reach the recorder only with the
    // next configure.
    recorder_.axes = AxisList;
    recorder_.buttons = ButtonList;
    if (!recorder_.open(FilePath)) {
        Stop();
        error_ = "InputReplay: StreamWriter(" + FilePath + "), file not found ?";
        log::error(error_);
        return false;
    }
    SetInputStd();
    return true;
}

void InputReplay::StartRecord() {
    // Does nothing unless configure has opened the file for recording.
    if (!recorder_.isOpen()) return;
    active = true;
    setStartTime();
    SetInputStd();
    work_ = Work::Record;
    recorder_.toWorld = [this](Vec3 p) {
        Camera* cam = Camera::main(world());
        return cam ? cam->screenToWorldPoint(p) : Vec3(0);
    };
    // Cleared first, so a clock from an earlier run does not stay when this one is driven by
    // physics steps alone.
    recorder_.frameClock = nullptr;
    if (UpdateCycle != UpdateFunction::PhysicsStep) recorder_.frameClock = [this] { return clock(); };
    tap(recorder_);
}

void InputReplay::StartPlayBack() {
    if (!playback_.playing()) return;
    active = true;
    setStartTime();
    SetInputFake();
    work_ = Work::Play;
    playback_.frameClock = nullptr;
    if (UpdateCycle != UpdateFunction::PhysicsStep) playback_.frameClock = [this] { return clock(); };
    // Runs when the file is used up. Stop leaves the tap of an ended playback in place, and
    // onFrame takes it off later.
    playback_.onEnd = [this] {
        Stop();
        log::info("InputPlayback: EndOfFile");
    };
    tap(playback_);
}

// Can be called in any state: a failed configure, the end of playback and onDestroy all come
// through here. The live query functions are put back before the files are closed.
void InputReplay::Stop() {
    SetInputStd();
    active = false;
    // Also closes a recorder that was configured but never started.
    if (work_ == Work::Record || recorder_.isOpen()) recorder_.close();
    playback_.stop();
    work_ = Work::Pause;
    untap(false);
}

void InputReplay::tick(float time) {
    if (work_ == Work::Record) recorder_.record(world().input(), time);
    else if (work_ == Work::Play) playback_.tick(time);
}

void InputReplay::onBegin() {
    // A tool started before its begin (by whoever made it) keeps running.
    if (work_ != Work::Pause) return;
    SetInputStd();
    work_ = Work::Pause;
    if (!active) return;
    // In the data the flag is a request to run, so it is cleared until a start method sets it
    // again. With manualStart the file is opened here, but the run waits for a call to StartRecord
    // or StartPlayBack.
    active = false;
    if (configure(mode, UpdateCycle, FilePath) && !manualStart) {
        if (mode == Mode::PlayBack) StartPlayBack();
        else StartRecord();
    }
}

void InputReplay::onFrame() {
    // Frame ticks run at the input fold (the taps' clocks); here only the playback's end is
    // tidied up, once its last record has been fed.
    if (playback_.ended()) untap(true);
}

void InputReplay::onStep() {
    // In Frame mode the tap's clock does all the ticking, so physics steps must add none.
    if (UpdateCycle == UpdateFunction::Frame) return;
    tick(world().time().fixedTime() - startTime);
}

void InputReplay::onDestroy() { Stop(); }

}  // namespace yoink
