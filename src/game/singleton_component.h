#pragma once
// The one-instance component base. `Instance()` finds or makes the instance; a later duplicate
// removes itself (the component only) at creation. A deriving class that wants the instance
// to outlive scene loads calls keepAcrossScenes() from InitValidly.
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace yoink {

template <class T>
class SingletonComponent : public Component {
public:
    static T* Instance() { return CreateInstance(); }

    static T* CreateInstance() {
        if (T* live = instance.get()) return live;
        if (World* world = World::current()) {
            if (T* found = world->findObjectOfType<T>()) instance = Ref<T>(found);
            if (!instance) {
                log::info(std::string("Create singleton object: ") + std::string(T::kTypeName));
                SceneObject& obj = world->createObject(std::string(T::kTypeName));
                instance = Ref<T>(obj.addComponent<T>());  // its creation hook registers it first
            }
        }
        if (!instance) {
            log::warn(std::string("Can't find singleton object: ") + std::string(T::kTypeName));
            log::error(std::string("Can't create singleton object: ") + std::string(T::kTypeName));
            return nullptr;
        }
        return instance.get();
    }

    static bool IsInstantiated() { return static_cast<bool>(instance); }

protected:
    virtual void InitValidly() {}
    void KeepAcrossScenes() { world().keepAcrossScenes(object()); }

    void onCreate() override {
        if (CheckInstance()) InitValidly();
    }

    // The registered instance, for deriving classes that write their own creation hook.
    static inline Ref<T> instance;

private:
    bool CheckInstance() {
        if (!instance) {
            instance = Ref<T>(static_cast<T*>(this));
            return true;
        }
        if (instance.get() == this) return true;
        world().destroy(*this);
        return false;
    }
};

}  // namespace yoink
