#pragma once
// Every enabled drawable of a world, by kind. Components add themselves in onEnable and leave
// in onDisable, so the renderer never scans the world and a disabled or inactive component is
// never drawn. Each list keeps the order items were added in; the renderer sorts what needs
// sorting (stably, so equal keys keep that order).
#include <algorithm>
#include <vector>

#include "engine/core/world.h"

namespace yoink {

class Camera;
class Renderer;
class Light;
class Outline;
class Drawable;
class ScreenText;
class ScreenOverlay;

template <class T>
class RenderList {
public:
    void add(T* item) {
        if (std::find(items_.begin(), items_.end(), item) == items_.end()) items_.push_back(item);
    }
    void remove(T* item) {
        auto it = std::find(items_.begin(), items_.end(), item);
        if (it != items_.end()) items_.erase(it);
    }
    const std::vector<T*>& items() const { return items_; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    std::size_t size() const { return items_.size(); }

private:
    std::vector<T*> items_;
};

class RenderScene final : public Subsystem {
public:
    static RenderScene& of(World& world) {
        if (RenderScene* s = world.subsystem<RenderScene>()) return *s;
        return world.addSubsystem<RenderScene>();
    }
    void run(Phase, World&) override {}

    RenderList<Camera> cameras;
    RenderList<Renderer> renderers;
    RenderList<Light> lights;
    RenderList<Outline> outlines;
    RenderList<Drawable> drawables;
    RenderList<ScreenText> screenTexts;
    RenderList<ScreenOverlay> screenOverlays;  // see screen_overlay.h
};

}  // namespace yoink
