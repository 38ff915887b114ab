#pragma once
// A one-line tip the first time a new player meets each thing that plays differently: bullets
// to catch, shields to tear off, the brute's health bar, spawners, the bomb. Each tip shows once
// per profile, through the ad manager's toast, one at a time so that two never overlap.
#include <vector>

#include "engine/core/component.h"

namespace yoink {

class RectTransform;

class FirstSightTips : public Component {
    YOINK_COMPONENT(FirstSightTips)
public:
    float spacing = 2.5f;  // game seconds between two tips
    // Where the toasts rise from (none: the ad manager's own place, mid-screen, over the lane).
    Ref<RectTransform> place;
    // The HUD's lesson row: a tip waits while it is up, as both sit in one row.
    Ref<SceneObject> hint;

    void fields(FieldList& f) override;

protected:
    void onBegin() override;
    void onFrame() override;

private:
    std::vector<std::size_t> unseen_;  // read once at begin: the store is not asked every frame
    float nextTipTime_ = -1;
};

}  // namespace yoink
