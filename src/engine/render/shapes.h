#pragma once
// Vector shapes, drawn in their object's local xy plane (facing -z, towards a default
// camera) with the object's transform. Angles are radians, counter-clockwise from +x as the
// default camera sees them; sizes are world units before the object's scale. A ShapeGroup on
// the object or a parent multiplies the colour of every shape below it.
#include <span>

#include "engine/render/drawable.h"

namespace yoink {

class Shape : public Drawable {
public:
    // The colour of the nearest enabled ShapeGroup on this object or above; white if none.
    Color groupTint() const;
};

class ShapeGroup : public Component {
    YOINK_COMPONENT(ShapeGroup)
public:
    Color color{1, 1, 1, 1};
    void fields(FieldList& f) override { f("color", color); }
};

enum class LineGeometry { Flat, Billboard };  // in the xy plane, or turned to face the camera
enum class LineCap { None, Round };
enum class ColorMode { Single, Gradient };  // one colour, or start to end
std::span<const EnumName> fieldEnumNames(LineGeometry);
std::span<const EnumName> fieldEnumNames(LineCap);
std::span<const EnumName> fieldEnumNames(ColorMode);

class Line : public Shape {
    YOINK_COMPONENT(Line)
public:
    Vec3 start{0, 0, 0};
    Vec3 end{1, 0, 0};
    float thickness = 0.1f;
    Color color{1, 1, 1, 1};     // the whole line, or its start in Gradient mode
    Color endColor{1, 1, 1, 1};  // Gradient mode only
    ColorMode colorMode = ColorMode::Single;
    LineGeometry geometry = LineGeometry::Flat;
    LineCap endCaps = LineCap::None;

    void fields(FieldList& f) override;
    void tessellate(ShapeMesh& out, const CameraView& camera) const override;
};

enum class DiscType { Disc, Pie, Ring, Arc };  // Pie and Arc run from the start to the end angle
std::span<const EnumName> fieldEnumNames(DiscType);

class Disc : public Shape {
    YOINK_COMPONENT(Disc)
public:
    DiscType type = DiscType::Disc;
    float radius = 1;
    float thickness = 0.1f;  // ring width, centred on the radius (Ring, Arc)
    float angRadiansStart = 0;
    float angRadiansEnd = 6.2831853f;
    Color color{1, 1, 1, 1};

    void fields(FieldList& f) override;
    void tessellate(ShapeMesh& out, const CameraView& camera) const override;
};

enum class FillType { Solid, LinearGradient };
std::span<const EnumName> fieldEnumNames(FillType);

class RegularPolygon : public Shape {
    YOINK_COMPONENT(RegularPolygon)
public:
    int sides = 6;
    float radius = 1;  // centre to corner
    float angle = 0;   // turn of the first corner from +y
    Color color{1, 1, 1, 1};
    FillType fill = FillType::Solid;
    Color fillColorStart{1, 1, 1, 1};  // at fillLinearStart
    Color fillColorEnd{0, 0, 0, 1};    // at fillLinearEnd
    Vec3 fillLinearStart{0, -1, 0};    // local points; the gradient is flat beyond them
    Vec3 fillLinearEnd{0, 1, 0};

    void fields(FieldList& f) override;
    void tessellate(ShapeMesh& out, const CameraView& camera) const override;
};

class Quad : public Shape {
    YOINK_COMPONENT(Quad)
public:
    Vec2 size{1, 1};  // centred on the object
    Color colorBottomLeft{1, 1, 1, 1};
    Color colorTopLeft{1, 1, 1, 1};
    Color colorTopRight{1, 1, 1, 1};
    Color colorBottomRight{1, 1, 1, 1};

    void setColor(Color c) { colorBottomLeft = colorTopLeft = colorTopRight = colorBottomRight = c; }
    void setTopColor(Color c) { colorTopLeft = colorTopRight = c; }
    void setBottomColor(Color c) { colorBottomLeft = colorBottomRight = c; }

    void fields(FieldList& f) override;
    void tessellate(ShapeMesh& out, const CameraView& camera) const override;
};

}  // namespace yoink
