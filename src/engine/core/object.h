#pragma once
// Base of everything a live reference can point at: scene objects and components.
#include <memory>

namespace yoink {

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // True until the engine has actually removed the object (end of frame after a destroy).
    bool alive() const { return *life_; }
    // True once a destroy was requested; the object stays alive until the end of the frame.
    bool destroyRequested() const { return destroyRequested_; }

    const std::shared_ptr<bool>& lifeToken() const { return life_; }

protected:
    Object();

private:
    friend class World;
    friend class ObjectKiller;
    std::shared_ptr<bool> life_;
    bool destroyRequested_ = false;
};

}  // namespace yoink
