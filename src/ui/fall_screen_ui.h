#pragma once
// The screen after a lost level: the native ad while it shows, and the retry.
#include "engine/core/component.h"

namespace yoink {

class FallScreenUI : public Component {
    YOINK_COMPONENT(FallScreenUI)
public:
    void operations(OperationList& ops) override;
    void RestartGame();

protected:
    void onCreate() override;

private:
    bool restarting = false;
};

}  // namespace yoink
