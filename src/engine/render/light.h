#pragma once
// Directional lights. A scene has one main light (the sun, shining along its object's +z)
// and optionally one bounce light (a soft fill, usually from below or behind). When a scene
// has no enabled main light the renderer uses a plain white sun from above.
#include <span>

#include "engine/core/component.h"

namespace yoink {

enum class LightRole { Main, Bounce };
std::span<const EnumName> fieldEnumNames(LightRole);

class Light : public Component {
    YOINK_COMPONENT(Light)
public:
    LightRole role = LightRole::Main;
    Color color{1, 1, 1, 1};
    float intensity = 1;

    void fields(FieldList& f) override {
        f("role", role);
        f("color", color);
        f("intensity", intensity);
    }
    // The first enabled light with `role`, or null.
    static Light* find(World& world, LightRole role);
    Vec3 direction() const;  // where the light travels, unit length

protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace yoink
