#pragma once
// Text on a canvas: UTF-8, Chinese and Latin in the game's one font, laid out by the
// renderer's text layout and placed in the object's rectangle by its alignments. Line breaks
// are "\n"; there is no word wrap. With shrinkToFit a line wider than the rectangle is drawn
// smaller instead of spilling out. Texts let presses through unless raycastTarget is set.
#include <span>
#include <string>

#include "engine/render/text.h"
#include "engine/ui/graphic.h"

namespace yoink {

enum class TextVerticalAlignment { Top, Middle, Bottom };
std::span<const EnumName> fieldEnumNames(TextVerticalAlignment);

class UiText final : public Graphic {
    YOINK_COMPONENT(UiText)
public:
    UiText() { raycastTarget = false; }

    std::string text;
    float fontSize = 48;  // em height, canvas units
    TextAlignment alignment = TextAlignment::Center;
    TextVerticalAlignment verticalAlignment = TextVerticalAlignment::Middle;
    bool shrinkToFit = false;
    Color shadowColor{0, 0, 0, 0};  // a drop shadow under the glyphs; alpha 0: none
    Vec2 shadowOffset{0, -4};       // canvas units
    TextOutline outline;            // its width in canvas units

    void fields(FieldList& f) override;
    void paint(ShapeMesh& out, const UiPaint& p) const override;
    // The width the widest line takes at `fontSize`, ink included, in layout units: what must
    // fit the rectangle for the text to show at its size (shrinkToFit draws it smaller otherwise).
    float naturalWidth() const;
};

}  // namespace yoink
