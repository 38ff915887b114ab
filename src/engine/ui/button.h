#pragma once
// A push button: onClick fires once per completed press (down and up both on the button),
// after the press is over. Scenes bind listeners to onClick in data; code adds its own.
#include "engine/core/signal.h"
#include "engine/ui/selectable.h"

namespace yoink {

class Button final : public Selectable {
    YOINK_COMPONENT(Button)
public:
    Signal onClick;

    void fields(FieldList& f) override {
        Selectable::fields(f);
        f("onClick", onClick);
    }

protected:
    void onPressed() override { onClick.invoke(); }
};

}  // namespace yoink
