/*
 * Keeps the graphic's enabled state in step with isOn, both when a setter runs and on each late
 * frame.
 */
#include "engine/ui/toggle.h"

namespace yoink {

void Toggle::fields(FieldList& f) {
    Selectable::fields(f);
    f("isOn", isOn);
    f("graphic", graphic);
    f("onValueChanged", onValueChanged);
}

void Toggle::setIsOn(bool on) {
    if (on == isOn) return;
    // Value and graphic change before the signal fires, so listeners see the new state.
    setIsOnWithoutNotify(on);
    onValueChanged.invoke();
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn = on;
    showGraphic();
}

void Toggle::showGraphic() {
    if (graphic && graphic->enabled() != isOn) graphic->setEnabled(isOn);
}

void Toggle::onLateFrame() {
    showGraphic();  // isOn may have been written directly
    Selectable::onLateFrame();
}

}  // namespace yoink
