#pragma once
// The in-level buttons (skip through a video, restart) and the one-line hint of the early
// levels.
#include "engine/core/component.h"

namespace yoink {

class Button;
class UiText;

class InGameUI : public Component {
    YOINK_COMPONENT(InGameUI)
public:
    Ref<Button> btnSkip, btnRestart;
    Ref<SceneObject> tutorial;
    Ref<UiText> tutorialText;

    void fields(FieldList& f) override;
    void operations(OperationList& ops) override;

    void OnClickSkipLevel();
    void OnClickRestartLevel();

protected:
    void onBegin() override;

private:
    void showBombHint();
};

}  // namespace yoink
