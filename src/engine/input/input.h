#pragma once
// Polled input. Events (from the window, a test, the bot or a replay) are queued as they come
// and folded into one state per frame by beginFrame(); every query during the frame, including
// those of every physics step in it, sees that frame's held / pressed / released flags.
// Pointer positions are pixels with the origin at the bottom-left, y up.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/input/key_codes.h"

namespace yoink {

// The same aliases as engine/core/math.h: input sits below core and needs only these two.
using Vec2 = glm::vec2;
using Vec3 = glm::vec3;

class Input;

// Sees every frame's input at the fold (Input::beginFrame): beforeFold may queue events (a
// replay does), afterFold reads the folded state (a recorder does). One tap at a time; it may
// remove itself from inside either call.
class InputTap {
public:
    virtual ~InputTap() = default;
    virtual void beforeFold(Input&) {}
    virtual void afterFold(const Input&) {}
    // True while the tap alone drives the input: events queued from outside (the window, a
    // test, the bot) are dropped at the fold.
    virtual bool replacesInput() const { return false; }
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0, 0};
    Vec2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    Input();

    // ---- queries ----------------------------------------------------------------------
    bool getKey(int code) const { return held_.contains(code); }
    bool getKeyDown(int code) const { return down_.contains(code); }
    bool getKeyUp(int code) const { return up_.contains(code); }
    bool getMouseButton(int b) const { return getKey(key::mouse(b)); }
    bool getMouseButtonDown(int b) const { return getKeyDown(key::mouse(b)); }
    bool getMouseButtonUp(int b) const { return getKeyUp(key::mouse(b)); }
    bool anyKey() const { return !held_.empty(); }
    const std::set<int>& heldKeys() const { return held_; }
    bool anyKeyDown() const { return !down_.empty(); }
    // z is always 0.
    Vec3 mousePosition() const { return {mouse_.x, mouse_.y, 0}; }
    Vec2 mouseDelta() const { return mouseDelta_; }
    Vec2 mouseScrollDelta() const { return scroll_; }

    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& getTouch(int i) const { return touches_.at(static_cast<std::size_t>(i)); }
    const std::vector<Touch>& touches() const { return touches_; }

    // Named virtual buttons and axes ("Fire1", "Jump", "Cancel", "Horizontal", "Mouse X", ...).
    bool getButton(std::string_view name) const;
    bool getButtonDown(std::string_view name) const;
    bool getButtonUp(std::string_view name) const;
    float getAxis(std::string_view name) const;
    void defineButton(std::string name, std::vector<int> keys);
    // An axis is -1 / +1 from two keys, or the pointer's x / y delta times `scale` when
    // `pointerAxis` is 'x' or 'y', or the scroll when it is 's'.
    void defineAxis(std::string name, int negativeKey, int positiveKey, char pointerAxis = 0, float scale = 1);

    // When on (default), the first touch also acts as mouse button 0 and the pointer.
    bool simulateMouseWithTouches = true;
    // When on, mouse button 0 also acts as touch 0 (a desktop playing a touch game).
    bool simulateTouchesWithMouse = false;
    // The finger id of that touch; real fingers count from 0, so it stays apart.
    static constexpr int kMouseFinger = 1000;

    // ---- feeding ----------------------------------------------------------------------
    void keyDown(int code);
    void keyUp(int code);
    void mouseDown(int button) { keyDown(key::mouse(button)); }
    void mouseUp(int button) { keyUp(key::mouse(button)); }
    void moveMouse(Vec2 pixels);
    void scroll(Vec2 delta);
    void touchDown(int finger, Vec2 pixels);
    void touchMove(int finger, Vec2 pixels);
    void touchUp(int finger, Vec2 pixels);
    // Lifts everything held (focus loss).
    void releaseAll();

    void setTap(InputTap* tap) { tap_ = tap; }
    InputTap* tap() const { return tap_; }
    // Reads every fold after the tap (its afterFold only), whatever the tap is: the crash
    // reporter's recorder beside --record or --replay.
    void setWatcher(InputTap* watcher) { watcher_ = watcher; }

    // ---- engine side ------------------------------------------------------------------
    // Folds the queued events into this frame's state. Called once per frame by the world.
    void beginFrame();

private:
    enum class EventKind { KeyDown, KeyUp, Move, Scroll, TouchDown, TouchMove, TouchUp };
    struct Event {
        EventKind kind;
        int code;
        Vec2 value;
    };
    struct Button {
        std::vector<int> keys;
    };
    struct Axis {
        int negative, positive;
        char pointer;
        float scale;
    };
    void applyKey(int code, bool down);

    std::vector<Event> queue_;
    InputTap* tap_ = nullptr;
    InputTap* watcher_ = nullptr;
    std::set<int> held_, down_, up_;
    Vec2 mouse_{0, 0}, prevMouse_{0, 0}, mouseDelta_{0, 0}, scroll_{0, 0};
    std::vector<Touch> touches_;
    std::vector<int> liftedAtBegin_;  // fingers lifted in the frame they came down: they end next frame
    std::map<std::string, Button, std::less<>> buttons_;
    std::map<std::string, Axis, std::less<>> axes_;
};

}  // namespace yoink
