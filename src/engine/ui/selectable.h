#pragma once
// Base of the widgets a press acts on (buttons, toggles). The event system gives a press to
// the first Selectable at or above the topmost element under the pointer; a release over the
// same Selectable completes it (a click). While held the target graphic takes the pressed
// tint and the object squashes slightly; a widget that is not interactable (its own flag or
// a CanvasGroup above) shows the disabled tint and ignores presses, which still do not reach
// anything beneath it.
#include "engine/core/component.h"
#include "engine/ui/graphic.h"

namespace yoink {

class Selectable : public Component {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // tinted by state; unset: the Graphic on this object
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.82f, 0.82f, 0.82f, 1};
    Color disabledColor{0.75f, 0.75f, 0.75f, 0.6f};
    float pressedScale = 0.94f;  // 1: no squash

    void fields(FieldList& f) override;

    // Its own flag and every enabled CanvasGroup above.
    bool isInteractable() const;
    bool isPressed() const { return pressed_; }
    // The squash drawn now (eases towards pressedScale while held, back to 1 after).
    float visualScale() const { return visualScale_; }

    // Event-system side: the pointer went down on this widget; it came up, over this widget
    // or not. Completed presses of an interactable widget run onPressed.
    void pointerDown();
    void pointerUp(bool overThis);

protected:
    // A completed press.
    virtual void onPressed() = 0;
    // Derived classes that override these call them too.
    void onDisable() override;
    void onLateFrame() override;

private:
    Graphic* tinted() const;
    bool pressed_ = false;
    float visualScale_ = 1;
};

}  // namespace yoink
