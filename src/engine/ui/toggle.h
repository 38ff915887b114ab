#pragma once
// An on/off switch: a completed press flips isOn and fires onValueChanged, whose listeners
// read isOn. `graphic` (a check mark, a lit switch) is shown only while on: on another object,
// that object is shown and hidden with everything on it; on the toggle's own, just the graphic.
#include "engine/core/signal.h"
#include "engine/ui/selectable.h"

namespace yoink {

class Toggle final : public Selectable {
    YOINK_COMPONENT(Toggle)
public:
    bool isOn = false;
    Ref<Graphic> graphic;
    Signal onValueChanged;

    void fields(FieldList& f) override;

    // Fires onValueChanged when the value changes.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

protected:
    void onPressed() override { setIsOn(!isOn); }
    void onEnable() override { showGraphic(); }
    void onLateFrame() override;

private:
    void showGraphic();
};

}  // namespace yoink
