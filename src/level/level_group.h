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
    // A list with no level could only start a game with nothing to play.
    void check(const BadField& bad) const {
        if (levels.empty()) bad("levels", "a level list needs at least one level");
    }
};

}  // namespace yoink
