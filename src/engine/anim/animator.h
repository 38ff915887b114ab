#pragma once
// The animation controller: named bools, floats, ints and triggers, and an enable flag. It
// holds state only; pose drivers (components beside it) read the parameters each frame and move
// the bones. A trigger stays set until a driver consumes it or ResetTrigger clears it.
//
// A parameter exists once declared (a driver declares the set it reads when it begins) or
// written. A read of one that does not exist, of that type, is a typo: it answers false or 0 and
// is reported as a misuse (engine/core/misuse.h), which fails a test and logs once in a run.
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace yoink {

class ComponentRegistry;

struct AnimatorParameter {
    enum class Type { Bool, Float, Integer, Trigger };
    std::string_view name;
    Type type;
};

class Animator final : public Component {
    YOINK_COMPONENT(Animator)
public:
    float speed = 1;  // playback speed the drivers scale their clocks with

    void fields(FieldList& f) override { f("speed", speed); }

    // Adds the parameters not there yet, at false, 0 or unset; a declared one keeps its value.
    void declare(std::span<const AnimatorParameter> parameters);

    void SetBool(std::string_view name, bool value) { bools_[std::string(name)] = value; }
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value) { ints_[std::string(name)] = value; }
    int GetInteger(std::string_view name) const;
    void SetTrigger(std::string_view name) { triggers_[std::string(name)] = true; }
    void ResetTrigger(std::string_view name) { triggers_[std::string(name)] = false; }
    bool IsTriggerSet(std::string_view name) const;
    // True once per SetTrigger: reads and clears it.
    bool ConsumeTrigger(std::string_view name);

    // Seconds of animation time since the controller began (scaled by speed; stops while
    // disabled).
    float clock() const { return clock_; }

protected:
    void onFrame() override;

private:
    std::map<std::string, bool, std::less<>> bools_, triggers_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, int, std::less<>> ints_;
    float clock_ = 0;
};

// Registers Animator with the data loader's registry.
void registerAnimComponents(ComponentRegistry& registry);

}  // namespace yoink
