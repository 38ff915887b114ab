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
    Graphic* g = graphic.get();
    if (!g) return;
    if (&g->object() == &object()) {
        if (g->enabled() != isOn) g->setEnabled(isOn);
        return;
    }
    // Its object goes with it, so what is drawn on top of it (a lit switch's knob) hides too.
    if (g->object().activeSelf() != isOn) g->object().setActive(isOn);
}

void Toggle::onLateFrame() {
    showGraphic();  // isOn may have been written directly
    Selectable::onLateFrame();
}

}  // namespace yoink
