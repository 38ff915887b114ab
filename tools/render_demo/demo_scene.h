#pragma once
// A small scene showing what the renderer draws: lit low-poly props, a character made of
// parts, an outlined grabbed crate, contact shadows, a gradient background, vector shapes,
// a trail and texts in Chinese and Latin.
#include "engine/core/world.h"

namespace yoink::demo {

void buildScene(World& world);

}  // namespace yoink::demo
