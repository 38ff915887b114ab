/*
 * Holds plain values with no behaviour beyond fields(), which hands every member to a FieldList
 * under a text key. The defaults are black except for a white main light, so a theme with values
 * left out still has defined colours.
 */
#pragma once
// A colour theme for a level's background and lights (an asset record).
#include "engine/core/field_list.h"
#include "engine/core/scene_object.h"

namespace yoink {

struct LevelTheme {
    static constexpr std::string_view kAssetType = "LevelTheme";
    Color backColorTop{0, 0, 0, 1};
    Color backColorBottom{0, 0, 0, 1};
    Color AlternativebackColorTop{0, 0, 0, 1};
    Color AlternativebackColorBottom{0, 0, 0, 1};
    Color MainLightColor{1, 1, 1, 1};
    Color BounceLightColor{0, 0, 0, 1};
    Ref<SceneObject> EnvironmentTemplate;
    bool water = false;

    // Keys repeat the member spelling exactly, odd capitals included; a new member needs its line
    // here.
    void fields(FieldList& f) {
        f("backColorTop", backColorTop);
        f("backColorBottom", backColorBottom);
        f("AlternativebackColorTop", AlternativebackColorTop);
        f("AlternativebackColorBottom", AlternativebackColorBottom);
        f("MainLightColor", MainLightColor);
        f("BounceLightColor", BounceLightColor);
        f("EnvironmentTemplate", EnvironmentTemplate);
        f("water", water);
    }
};

}  // namespace yoink
