#pragma once
// The UI event system: answers "which UI elements are under this screen point" and turns the
// primary pointer (mouse button 0, which touches drive by default) into presses and clicks
// of buttons and toggles.
//
// What can be hit: raycast-target elements, enabled, on active objects, under an enabled
// canvas on an active object, with no CanvasGroup above that stops blocking raycasts.
// Topmost first: higher canvas sorting order first (equal orders: the later-enabled canvas),
// then later in the canvas's depth-first drawing order (children over parents, later
// siblings over earlier ones). Elements outside every canvas are tested last.
//
// Presses: each frame (its onFrame) the current event system gives a pointer press to the
// Selectable at or above the topmost element under it — nothing else, so a widget covering a
// button keeps the press from it. The release completes the press only over the same
// widget. Only one event system works at a time; with none, nothing is pressed and
// isPointerOver has no one to ask (callers decide what that means).
//
// Cost: the canvases are walked into a list of hit rectangles, kept while nothing it was made
// from has changed: the structure (objects or components appearing, going, changing activity),
// and, checked once per frame, each walked object's rect transform values and scale, the
// canvas groups' raycast blocking, the canvases' orders and root frames. Each query scans the
// list. A widget moved by code during the frame answers from where it was at the walk.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_element.h"

namespace yoink {

class World;
class Selectable;
class Canvas;
class CanvasGroup;

class EventSystem final : public Component {
    YOINK_COMPONENT(EventSystem)
public:
    // The first enabled event system on an active object, or null.
    static EventSystem* current(World& world);
    // Every element hit at the point, topmost first.
    std::vector<UiElement*> raycastAll(Vec2 screen) const;
    // The topmost element hit, or null.
    UiElement* raycast(Vec2 screen) const;
    bool isPointerOver(Vec2 screen) const { return raycast(screen) != nullptr; }
    // Whether this frame's press of the primary pointer went down over an element (false in a
    // frame without one, even a press lifted within the frame counts). The UI is taken as it
    // stood before the press acted: the first query of the frame fixes the answer, and the event
    // system asks before it presses a widget, so a button that closes its panel still had it.
    bool isPressOver() const;
    // The widget a press at the point would go to, or null.
    Selectable* pressTarget(Vec2 screen) const;
    // The widget being held, or null.
    Selectable* pressed() const { return pressed_.get(); }

protected:
    void onFrame() override;
    void onDisable() override;

private:
    struct HitTarget {
        UiElement* element;
        UiRect rect;
    };
    // Every element that could be hit, topmost first; rebuilt when what it was made from
    // has changed.
    const std::vector<HitTarget>& hitTargets() const;
    void rebuildTargets() const;
    // Whether the layout inputs recorded at the last walk are still as they were.
    bool layoutUnchanged() const;

    // What a walked object's frame was made from.
    struct NodeInputs {
        const RectTransform* rect;  // null: the object fills its parent
        const Transform* transform;
        std::uint64_t stamp;
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    };
    struct GroupInput {
        const CanvasGroup* group;
        bool blocksRaycasts;
    };
    struct CanvasInput {
        const Canvas* canvas;
        int sortingOrder;
        UiFrame root;
    };

    Ref<Selectable> pressed_;
    mutable std::int64_t pressFrame_ = -1;  // the frame whose press pressOver_ answers
    mutable bool pressOver_ = false;
    mutable std::vector<HitTarget> targets_;
    mutable std::size_t walkedTargets_ = 0;  // the rest lie outside every canvas
    mutable std::vector<NodeInputs> nodes_;
    mutable std::vector<GroupInput> groups_;
    mutable std::vector<CanvasInput> canvases_;
    mutable std::int64_t targetsFrame_ = -1;
    mutable std::uint64_t targetsVersion_ = 0;
    mutable bool targetsMade_ = false;
};

}  // namespace yoink
