#pragma once
// Small motion components designers put on scenery and effects.
#include "engine/core/component.h"

namespace yoink {

// Swings between startPos - values and startPos + values, one full period per `duration`, on
// absolute game time (so equal settings move in step).
class SineMove : public Component {
    YOINK_COMPONENT(SineMove)
public:
    float duration = 1;
    float offset = 0;
    Vec3 values{0, 0, 0};
    void fields(FieldList& f) override {
        f("duration", duration);
        f("offset", offset);
        f("values", values);
    }

protected:
    void onBegin() override;
    void onFrame() override;

private:
    static float simpleSine(float time, float duration);
    Vec3 startPos{0, 0, 0};
};

// Spins about its own down axis, degrees per second of game time.
class Rotator : public Component {
    YOINK_COMPONENT(Rotator)
public:
    float rotationSpeed = 0;
    void fields(FieldList& f) override { f("rotationSpeed", rotationSpeed); }

protected:
    void onFrame() override;
};

// Destroys its object after a lifetime in game seconds.
class AutoDestroy : public Component {
    YOINK_COMPONENT(AutoDestroy)
public:
    float maxLifeSeconds = 10;
    void fields(FieldList& f) override { f("maxLifeSeconds", maxLifeSeconds); }

protected:
    void onBegin() override;
    void onFrame() override;
    float startTime = 0;
};

// A sound-carrying object that leaves its animated parent when enabled, then ends like
// AutoDestroy.
class AudioInAnimation final : public AutoDestroy {
    YOINK_COMPONENT(AudioInAnimation)
protected:
    void onEnable() override;
};

// Holds its body still until the first collision, then lets it go for good.
class FreezeAllUntilCollision final : public Component {
    YOINK_COMPONENT(FreezeAllUntilCollision)
protected:
    void onBegin() override;
    void onContact(const Contact& contact) override;
};

}  // namespace yoink
