#pragma once
// Canvases and widgets for UI tests: a canvas of one unit per pixel, boxes placed by their
// bottom-left corner, and a pointer that presses and releases at screen points.
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "world_fixture.h"

namespace yoink::test {

inline Canvas& makeCanvas(World& world, int order = 0) {
    auto& c = world.createObject("Canvas").addComponent<Canvas>();
    c.scaleMode = CanvasScaleMode::ConstantPixelSize;
    c.sortingOrder = order;
    return c;
}

// A child of `parent` covering [min, min + size] of the parent's rectangle.
inline SceneObject& box(World& world, SceneObject& parent, Vec2 min, Vec2 size, const char* name = "Box") {
    SceneObject& o = world.createObject(name, &parent);
    auto& rt = o.addComponent<RectTransform>();
    rt.setAnchors({0, 0}, {0, 0});
    rt.pivot = {0, 0};
    rt.anchoredPosition = min;
    rt.sizeDelta = size;
    return o;
}

inline Image& image(World& world, SceneObject& parent, Vec2 min, Vec2 size, Color color = {1, 1, 1, 1}) {
    auto& img = box(world, parent, min, size, "Image").addComponent<Image>();
    img.color = color;
    return img;
}

class UiTest : public WorldTest {
protected:
    void SetUp() override { world.createObject("EventSystem").addComponent<EventSystem>(); }
    // A full tap: the press in one frame, the release in the next.
    void tap(Vec2 down, Vec2 up) {
        world.input().moveMouse(down);
        world.input().mouseDown(0);
        frame();
        world.input().moveMouse(up);
        world.input().mouseUp(0);
        frame();
    }
    void tap(Vec2 at) { tap(at, at); }
};

}  // namespace yoink::test
