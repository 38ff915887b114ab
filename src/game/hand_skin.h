#pragma once
// One hand skin (an asset record). `id` is also the preference key that marks it owned.
#include <string>

#include "engine/core/asset.h"
#include "engine/core/field_list.h"
#include "engine/render/material.h"

namespace yoink {

struct HandSkin {
    static constexpr std::string_view kAssetType = "HandSkin";
    std::string id = "skin001";
    std::string Title = "NEW HAND";
    int unlockLevel = -1;
    int secondaryUnlockLevel = -1;
    bool locked = true;  // run-time state, set at start-up from the store
    AssetRef<Material> handMaterial;
    AssetRef<Material> sleeveMaterial;
    Color rayColor{1, 1, 1, 1};

    void fields(FieldList& f) {
        f("id", id);
        f("Title", Title);
        f("unlockLevel", unlockLevel);
        f("secondaryUnlockLevel", secondaryUnlockLevel);
        f("handMaterial", handMaterial);
        f("sleeveMaterial", sleeveMaterial);
        f("rayColor", rayColor);
    }
};

}  // namespace yoink
