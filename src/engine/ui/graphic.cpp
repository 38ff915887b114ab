/*
 * Lists the authored colour ahead of the base element's fields; the run-time tint is left out.
 */
#include "engine/ui/graphic.h"

namespace yoink {

void Graphic::fields(FieldList& f) {
    f("color", color);
    UiElement::fields(f);
}

Color Graphic::paintColor(float groupAlpha) const {
    Color c = color * stateTint_;
    c.a *= groupAlpha;
    return c;
}

}  // namespace yoink
