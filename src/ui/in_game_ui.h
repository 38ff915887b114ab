#pragma once
// The in-level buttons (skip through a video, restart) and the one-line hint of the early
// levels, which goes once the player has thrown.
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
    // The first throw that launched something: the drag hint has done its job, for good.
    void learnedToThrow();
    bool bombHint_ = false;  // the hint speaks of the bomb, not of the drag
};

}  // namespace yoink
