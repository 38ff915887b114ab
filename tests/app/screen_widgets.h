#pragma once
// What a player sees of the UI on the current frame, as rectangles in screen pixels: the
// widgets (pressable things and texts, on the canvases and in the UI camera's world) and the
// faults of their layout. Decorations (images, shapes, text shadows) are no widgets: they may
// sit under or behind anything.
//
// A widget counts unless a layer hides it whole: a press-catching canvas image over the whole
// screen drawn above it (a dim, an ad overlay), or an opaque depth-tested quad nearer the UI
// camera (the shop's panels in front of the page not shown). A smaller press-catching panel
// drawn over a widget (an ad card over a label) is a fault, as is a widget (partly) off screen.
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

namespace yoink::test {

struct ScreenWidget {
    std::string path;
    UiRect rect;
    const SceneObject* object = nullptr;
    std::string coveredBy;  // a canvas panel drawn over part of it, if any
};

// "Root/Child/Grandchild".
std::string widgetPath(const SceneObject& o);
// One is the other or holds it.
bool related(const SceneObject* a, const SceneObject* b);

// The widgets not covered now, canvases and the UI camera's world together.
std::vector<ScreenWidget> visibleWidgets(World& world);

// "A overlaps B", "A is under P" and "A is (partly) off screen", one line per fault. A widget does not overlap
// its own parts (a label on its button).
std::vector<std::string> layoutFaults(const std::vector<ScreenWidget>& widgets, Vec2 screen);

}  // namespace yoink::test
