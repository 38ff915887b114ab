#pragma once
// Keeps a level supplied with things to grab: once a second it counts the active objects
// tagged "CanGrab" and, when at most `minGrabbable` are left, drops one of its templates
// (chosen at random) near its position.
#include <vector>

#include "engine/core/component.h"

namespace yoink {

class ExtraSpawner : public Component {
    YOINK_COMPONENT(ExtraSpawner)
public:
    std::vector<Ref<SceneObject>> toSpawnTemplates;
    int minGrabbable = 2;

    void fields(FieldList& f) override {
        f("toSpawnTemplates", toSpawnTemplates);
        f("minGrabbable", minGrabbable);
    }

protected:
    void onBegin() override;
    void onFrame() override;

private:
    float checkRate = 1;
    float nextCheck = 1;
};

}  // namespace yoink
