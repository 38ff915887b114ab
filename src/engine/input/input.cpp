/*
 * Collects key, mouse and touch events in a queue and folds them into one steady state per frame.
 * The event methods merely append, so nothing they report is visible until beginFrame() runs
 * through the queue in arrival order. Button and axis queries look up a binding by name and read
 * the folded state, so they give the same answers throughout a frame. Mouse and touch can each
 * stand in for the other during the fold. A tap can supply or replace the events before the fold,
 * and both tap and watcher see its result.
 */
#include "engine/input/input.h"

#include <algorithm>

namespace yoink {

// The pointer axes have no keys; their letter selects the source in getAxis(). Defining a name
// again replaces its binding, so these are just defaults.
Input::Input() {
    defineButton("Fire1", {key::LeftControl, key::Mouse0});
    defineButton("Fire2", {key::LeftAlt, key::mouse(1)});
    defineButton("Jump", {key::Space});
    defineButton("Submit", {key::Return, key::KeypadEnter});
    defineButton("Cancel", {key::Escape});
    defineAxis("Horizontal", key::LeftArrow, key::RightArrow);
    defineAxis("Vertical", key::DownArrow, key::UpArrow);
    defineAxis("Mouse X", 0, 0, 'x', 0.1f);
    defineAxis("Mouse Y", 0, 0, 'y', 0.1f);
    defineAxis("Mouse ScrollWheel", 0, 0, 's', 0.1f);
}

bool Input::getButton(std::string_view name) const {
    auto it = buttons_.find(name);
    if (it == buttons_.end()) return false;
    return std::any_of(it->second.keys.begin(), it->second.keys.end(), [&](int k) { return getKey(k); });
}
// Goes key by key: with LeftControl held, pressing Mouse0 makes "Fire1" go down again.
bool Input::getButtonDown(std::string_view name) const {
    auto it = buttons_.find(name);
    if (it == buttons_.end()) return false;
    return std::any_of(it->second.keys.begin(), it->second.keys.end(), [&](int k) { return getKeyDown(k); });
}
// One key's release is enough, even while another key still holds the button.
bool Input::getButtonUp(std::string_view name) const {
    auto it = buttons_.find(name);
    if (it == buttons_.end()) return false;
    return std::any_of(it->second.keys.begin(), it->second.keys.end(), [&](int k) { return getKeyUp(k); });
}

// An unknown name reads as 0. Pointer axes are scaled but not clamped: a mouse move of 25 at scale
// 0.1 gives 2.5. Key axes give -1, 0 or 1, and both keys together cancel to 0.
float Input::getAxis(std::string_view name) const {
    auto it = axes_.find(name);
    if (it == axes_.end()) return 0;
    const Axis& a = it->second;
    switch (a.pointer) {
        case 'x': return mouseDelta_.x * a.scale;
        case 'y': return mouseDelta_.y * a.scale;
        case 's': return scroll_.y * a.scale;
        default: return (getKey(a.positive) ? 1.0f : 0.0f) - (getKey(a.negative) ? 1.0f : 0.0f);
    }
}

void Input::defineButton(std::string name, std::vector<int> keys) { buttons_[std::move(name)] = {std::move(keys)}; }
void Input::defineAxis(std::string name, int negativeKey, int positiveKey, char pointerAxis, float scale) {
    axes_[std::move(name)] = {negativeKey, positiveKey, pointerAxis, scale};
}

void Input::keyDown(int code) { queue_.push_back({EventKind::KeyDown, code, {}}); }
void Input::keyUp(int code) { queue_.push_back({EventKind::KeyUp, code, {}}); }
void Input::moveMouse(Vec2 p) { queue_.push_back({EventKind::Move, 0, p}); }
void Input::scroll(Vec2 d) { queue_.push_back({EventKind::Scroll, 0, d}); }
// For touch events the finger id travels in the event's code field.
void Input::touchDown(int f, Vec2 p) { queue_.push_back({EventKind::TouchDown, f, p}); }
void Input::touchMove(int f, Vec2 p) { queue_.push_back({EventKind::TouchMove, f, p}); }
void Input::touchUp(int f, Vec2 p) { queue_.push_back({EventKind::TouchUp, f, p}); }

// Queues releases rather than clearing the state, so the next beginFrame() reports them as
// ordinary key-ups and ended touches. Touches that are already over are skipped.
void Input::releaseAll() {
    for (int k : held_) queue_.push_back({EventKind::KeyUp, k, {}});
    for (const Touch& t : touches_)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
            queue_.push_back({EventKind::TouchUp, t.fingerId, t.position});
}

// Only a real change of held_ counts, so a repeated key-down gives no second press and a stray
// key-up no release. A press and release within one frame leave the key in both down_ and up_,
// though no longer held.
void Input::applyKey(int code, bool down) {
    if (down) {
        if (held_.insert(code).second) down_.insert(code);
    } else if (held_.erase(code)) {
        up_.insert(code);
    }
}

void Input::beginFrame() {
    if (InputTap* tap = tap_) {
        // The queue is emptied before beforeFold(), so events the tap adds there survive and are
        // folded below.
        if (tap->replacesInput()) queue_.clear();
        tap->beforeFold(*this);
    }
    down_.clear();
    up_.clear();
    scroll_ = {0, 0};
    prevMouse_ = mouse_;
    // Touches that ended last frame are gone; the rest start out stationary, but for those lifted
    // within the frame they began: that frame showed their beginning, this one shows their end.
    std::erase_if(touches_,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    auto lifted = [&](int id) {
        return std::find(liftedAtBegin_.begin(), liftedAtBegin_.end(), id) != liftedAtBegin_.end();
    };
    for (Touch& t : touches_) {
        t.phase = lifted(t.fingerId) ? TouchPhase::Ended : TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    // Cleared after the loop above has used last frame's lifts and before the queue adds this
    // frame's.
    liftedAtBegin_.clear();
    auto findTouch = [&](int id) {
        return std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == id; });
    };
    // A touch begins, or begins again when its finger came down once more since it was lifted.
    auto beginTouch = [&](int id, Vec2 at) {
        // Down, up, down within one frame leaves the finger touching, so the pending end is
        // dropped.
        std::erase(liftedAtBegin_, id);
        auto it = findTouch(id);
        if (it == touches_.end()) touches_.push_back({id, at, {0, 0}, TouchPhase::Began});
        else if (it->phase == TouchPhase::Ended) *it = {id, at, {0, 0}, TouchPhase::Began};
    };
    // A touch lifted in the frame it began keeps its beginning for this frame and ends in the next,
    // so a quick tap still reads as one.
    auto endTouch = [&](std::vector<Touch>::iterator it) {
        if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Ended;
        else if (!lifted(it->fingerId)) liftedAtBegin_.push_back(it->fingerId);
    };
    for (const Event& e : queue_) {
        switch (e.kind) {
            case EventKind::KeyDown:
                applyKey(e.code, true);
                // Starts at the pointer position folded so far, so a move queued before the press
                // counts and a later one does not.
                if (simulateTouchesWithMouse && e.code == key::Mouse0) beginTouch(kMouseFinger, mouse_);
                break;
            case EventKind::KeyUp:
                applyKey(e.code, false);
                if (simulateTouchesWithMouse && e.code == key::Mouse0)
                    if (auto it = findTouch(kMouseFinger); it != touches_.end()) endTouch(it);
                break;
            case EventKind::Move:
                if (simulateTouchesWithMouse)
                    if (auto it = findTouch(kMouseFinger); it != touches_.end() && it->phase != TouchPhase::Ended) {
                        // The delta is added before the position is overwritten, so several moves
                        // sum up: 10 to 14 to 20 gives 4 + 6 = 10.
                        it->deltaPosition += e.value - it->position;
                        it->position = e.value;
                        // A touch that has just begun stays Began even if it moves, so its start
                        // is not lost; the delta still shows the movement.
                        if (it->phase == TouchPhase::Stationary) it->phase = TouchPhase::Moved;
                    }
                mouse_ = e.value;
                break;
            case EventKind::Scroll: scroll_ += e.value; break;
            case EventKind::TouchDown: {
                beginTouch(e.code, e.value);
                // The front touch drives the mouse. An ended touch stays listed until the next
                // frame, so a finger landing in the frame the first one lifts is not primary.
                bool primary = touches_.size() == 1 || touches_.front().fingerId == e.code;
                if (simulateMouseWithTouches && primary) {
                    mouse_ = e.value;
                    // Applied directly instead of queued, so the KeyDown case does not turn this
                    // press back into a touch.
                    applyKey(key::Mouse0, true);
                }
                break;
            }
            case EventKind::TouchMove: {
                auto it = findTouch(e.code);
                if (it == touches_.end()) break;
                it->deltaPosition += e.value - it->position;
                it->position = e.value;
                if (it->phase == TouchPhase::Stationary) it->phase = TouchPhase::Moved;
                if (simulateMouseWithTouches && it == touches_.begin()) mouse_ = e.value;
                break;
            }
            case EventKind::TouchUp: {
                auto it = findTouch(e.code);
                if (it == touches_.end()) break;
                // The lift may come at a new position, so the last stretch is counted before the
                // touch ends.
                it->deltaPosition += e.value - it->position;
                it->position = e.value;
                endTouch(it);
                if (simulateMouseWithTouches && it == touches_.begin()) {
                    mouse_ = e.value;
                    // Has no effect when Mouse0 is not held, since applyKey() ignores such a
                    // release.
                    applyKey(key::Mouse0, false);
                }
                break;
            }
        }
    }
    queue_.clear();
    // The net movement since the last fold, whatever the number of moves: right 5 then left 5
    // gives 0. It is set before the tap and watcher run, so they see a finished frame.
    mouseDelta_ = mouse_ - prevMouse_;
    if (tap_) tap_->afterFold(*this);
    if (watcher_) watcher_->afterFold(*this);
}

}  // namespace yoink
