#pragma once
// Makes a level's later enemies. This is the part the level loop needs: how many it will make,
// the signal fired at each death of one of them, and the arming call.
#include "engine/core/component.h"
#include "engine/core/signal.h"

namespace yoink {

class EnemySpawner : public Component {
    YOINK_COMPONENT(EnemySpawner)
public:
    int count = 1;
    Signal OnDie;
    bool activated = false;

    void fields(FieldList& f) override {
        f("count", count);
        f("OnDie", OnDie);
    }
    void operations(OperationList& ops) override { ops("Activate", [this] { Activate(); }); }

    // Starts the spawner's clock; a second call changes nothing.
    virtual void Activate() { activated = true; }
};

}  // namespace yoink
