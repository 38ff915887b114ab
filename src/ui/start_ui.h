/*
 * Ties the widget to the component's own state: each enable asks the publisher SDK again whether
 * there is an item to show, and each disable hides it.
 */
#pragma once
// The start menu's screen-space part: the cross-promotion widget.
#include "engine/core/component.h"

namespace yoink {

class PushItem;

class StartUI : public Component {
    YOINK_COMPONENT(StartUI)
public:
    Ref<PushItem> pushHotItem;
    Ref<SceneObject> pushObject;

    void fields(FieldList& f) override;
    void operations(OperationList& ops) override;
    void ActivationPushItem(bool enabled);
    void OpenGm();

protected:
    void onEnable() override { ActivationPushItem(true); }
    void onDisable() override { ActivationPushItem(false); }
};

}  // namespace yoink
