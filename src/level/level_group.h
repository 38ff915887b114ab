#pragma once
// An ordered list of level templates (an asset record).
#include <vector>

#include "engine/core/field_list.h"
#include "level/level.h"

namespace yoink {

struct LevelGroup {
    static constexpr std::string_view kAssetType = "LevelGroup";
    std::vector<Ref<Level>> levels;
    void fields(FieldList& f) { f("levels", levels); }
};

}  // namespace yoink
