#pragma once
// The shapes an Image can be: plain panels and a few procedural icons, drawn from code so the
// game needs no image files. Icons keep a square aspect, centred in the rectangle; coin and
// star have their own gold palette (the image colour still multiplies it), the others are
// single-colour glyphs the image colour paints.
#include <span>

#include "engine/ui/ui_geometry.h"

namespace yoink {

enum class ImageShape {
    Rect,
    Rounded,
    Circle,
    Coin,
    Star,
    Lock,
    ArrowLeft,
    ArrowRight,
    ArrowUp,
    ArrowDown,
    Check,
    Cross
};
std::span<const EnumName> fieldEnumNames(ImageShape);

// Adds `shape` filling `rect` (output pixels) to `b`, in `color`. `cornerRadius` (pixels)
// rounds a Rounded panel.
void buildImageShape(UiShapeBuilder& b, ImageShape shape, UiRect rect, float cornerRadius, const UiPaintColor& color);

}  // namespace yoink
