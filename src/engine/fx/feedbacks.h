#pragma once
// An authored set of feedback effects played by one call: a decaying shake of a transform, a
// flash object shown for a moment, a sound. Used for hits and deaths.
#include "engine/core/component.h"

namespace yoink {

class AudioSource;
class ComponentRegistry;

class Feedbacks final : public Component {
    YOINK_COMPONENT(Feedbacks)
public:
    Ref<Transform> shakeTarget;   // usually the camera; none: no shake
    float shakeStrength = 0.15f;  // world units at the start of the shake
    float shakeDuration = 0.35f;  // seconds of game time
    Ref<SceneObject> flash;       // shown for flashDuration, then hidden again
    float flashDuration = 0.15f;
    Ref<AudioSource> sound;  // played from its start

    void fields(FieldList& f) override;
    void Play();
    bool isPlaying() const { return shakeLeft_ > 0 || flashLeft_ > 0; }

protected:
    void onLateFrame() override;

private:
    float shakeLeft_ = 0, flashLeft_ = 0;
    Vec3 shakeRest_{0, 0, 0};
    Vec3 lastOffset_{0, 0, 0};
};

// Registers Feedbacks with the data loader's registry.
void registerFxComponents(ComponentRegistry& registry);

}  // namespace yoink
