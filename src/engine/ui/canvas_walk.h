#pragma once
// Internal: one depth-first walk over a canvas tree, shared by drawing and the event system
// so both agree on what is visible, in which order and where.
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"

namespace yoink::ui_detail {

struct NodeState {
    UiFrame frame;
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Calls visit(object, state) for the canvas object and every active object below it, parents
// before children, siblings in order; stops at objects holding a canvas of their own.
// `visual`: frames include the pressed look (drawing) or not (hit tests).
template <class Visit>
void walkNode(const SceneObject& o, NodeState st, bool visual, bool root, Visit& visit) {
    if (!o.activeSelf()) return;
    if (!root) {
        if (o.getComponent<Canvas>()) return;
        st.frame = uiChildFrame(st.frame, o, visual);
    }
    for (const auto& c : o.components()) {
        const CanvasGroup* g = componentAs<CanvasGroup>(c.get());
        if (!g || !g->enabled()) continue;
        st.alpha *= g->alpha;
        st.interactable = st.interactable && g->interactable;
        st.blocksRaycasts = st.blocksRaycasts && g->blocksRaycasts;
    }
    visit(o, st);
    for (const auto& child : o.children()) walkNode(*child, st, visual, false, visit);
}

template <class Visit>
void walkCanvas(const Canvas& canvas, bool visual, Visit&& visit) {
    walkNode(canvas.object(), NodeState{canvas.rootFrame()}, visual, true, visit);
}

}  // namespace yoink::ui_detail
