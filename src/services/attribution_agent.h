#pragma once
// The game's side of the attribution client: connects at begin and again whenever the game
// comes back from a pause (the client may have dropped the session), and sends milestone events.
#include <memory>
#include <string>

#include "engine/core/component.h"

namespace yoink {

namespace platform {
class AttributionInstance;
}

class AttributionAgent : public Component {
    YOINK_COMPONENT(AttributionAgent)
public:
    void ConnectAgent();
    void SendEvent(const std::string& name);
    void operations(OperationList& ops) override {
        ops("ConnectAgent", [this] { ConnectAgent(); });
    }

protected:
    void onBegin() override { ConnectAgent(); }
    void onApplicationPause(bool paused) override {
        if (!paused) ConnectAgent();
    }

private:
    std::shared_ptr<platform::AttributionInstance> instance;
};

}  // namespace yoink
