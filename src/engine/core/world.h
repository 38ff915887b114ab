#pragma once
// The world: every live object, the hook lists, time, input, random, scheduler, scenes and
// templates, and the frame loop. One world per game (tests make their own).
//
// Mutation contract: hooks may create, destroy, activate and instantiate freely. Destroy takes
// effect at the end of the frame; the frame's remaining hooks of a destroyed component do not
// run. Scene loads take effect at the end of the frame.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/scene_load.h"
#include "engine/core/scene_object.h"
#include "engine/core/scheduler.h"
#include "engine/core/time.h"
#include "engine/input/input.h"

namespace yoink {

struct Contact;

// Engine services that take part in the frame (physics, tweens, renderer).
enum class Phase {
    Input,        // after begins, before physics: pointer presses on colliders
    PhysicsStep,  // once per fixed step, after every onStep: step the world, report contacts
    Tweens,       // after delayed calls and sequences
    Render,       // after deferred destruction
};

class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void run(Phase phase, World& world) = 0;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the game runs in (the most recently created one that is still alive), for the
    // game's one-instance components, which are found by type from anywhere. Engine code never
    // reads it: it is given its world.
    static World* current();

    Time& time() { return time_; }
    Input& input() { return input_; }
    Random& random() { return random_; }
    Scheduler& scheduler() { return scheduler_; }
    Assets& assets() { return assets_; }

    // ---- the frame ----------------------------------------------------------------------
    // One frame, in this order: input, begins, pointer presses, fixed steps (onStep, physics,
    // contacts), begins of components created meanwhile, onFrame, delayed calls and sequences,
    // tweens, onLateFrame, deferred destruction, rendering, scene loads.
    void frame(float realDelta);

    // ---- objects -----------------------------------------------------------------------
    // A new empty, active object in the current scene (or under `parent`).
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    // Deep copy of `original` (a template or a live object); references inside the copied
    // tree point at the copies, outside references are kept. Creation hooks run inside.
    SceneObject& instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    SceneObject& instantiate(const SceneObject& original, Vec3 position, Quat rotation, SceneObject* parent = nullptr);
    template <class T>
    requires std::is_base_of_v<Component, T> T& instantiate(const T& original, SceneObject* parent = nullptr) {
        return *copyOf(original, instantiate(original.object(), parent));
    }
    template <class T>
    requires std::is_base_of_v<Component, T> T& instantiate(const T& original, Vec3 position, Quat rotation,
                                                            SceneObject* parent = nullptr) {
        return *copyOf(original, instantiate(original.object(), position, rotation, parent));
    }
    // Deferred to the end of the frame; the subtree goes with it.
    void destroy(SceneObject& object);
    void destroy(Component& component);
    // Destroys the object after `delay` game seconds.
    void destroy(SceneObject& object, float delay);
    // Now. For engine internals and tests; never call from inside a hook of the target.
    void destroyImmediate(SceneObject& object);
    // Moves the object's root into the scene that survives scene loads.
    void keepAcrossScenes(SceneObject& object);

    // ---- finding (current scene and survivors; active objects unless asked) -------------
    SceneObject* find(std::string_view name) const;
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    // Creation order. The first query of a type builds its list; the world keeps it live.
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (const TypedComponent& e : componentsOf<T>().items)
            if (includeInactive || e.component->object().activeInHierarchy()) return static_cast<T*>(e.cast);
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const TypedComponent& e : componentsOf<T>().items)
            if (includeInactive || e.component->object().activeInHierarchy()) out.push_back(static_cast<T*>(e.cast));
        return out;
    }
    // Every root of the loaded scenes, current scene first.
    std::vector<SceneObject*> roots() const;

    // ---- scenes ------------------------------------------------------------------------
    // Registers a scene; build indices follow the order of registration from 0.
    void addScene(std::string name, SceneBuilder builder);
    int sceneCount() const { return static_cast<int>(catalog_.size()); }
    int sceneIndex(std::string_view name) const;
    // Empty when the index is out of range.
    std::string sceneName(int buildIndex) const;
    const Scene& activeScene() const { return *current_; }
    const Scene& survivors() const { return *persistent_; }
    // Replaces the current scene at the end of this frame.
    void loadScene(std::string_view name);
    void loadScene(int buildIndex);
    // Builds in the background; see SceneLoad for progress and activation.
    std::shared_ptr<SceneLoad> loadSceneAsync(std::string_view name);
    // Replaces the current scene now (start-up and tests; never from inside a hook).
    bool loadSceneNow(std::string_view name);

    // ---- leaving ------------------------------------------------------------------------
    // Asks the host that runs this world to stop after the current frame, with `code` as the
    // program's exit status. Hosts check between frames; the frame in progress finishes.
    void requestQuit(int code = 0) {
        quitRequested_ = true;
        exitCode_ = code;
    }
    bool quitRequested() const { return quitRequested_; }
    int exitCode() const { return exitCode_; }
    // Withdraws the request (a host that runs several sessions of one world, tests).
    void clearQuitRequest() {
        quitRequested_ = false;
        exitCode_ = 0;
    }

    // ---- templates ---------------------------------------------------------------------
    // Takes a detached tree as the template `name`; it stays live and editable.
    SceneObject& addTemplate(std::string name, std::unique_ptr<SceneObject> root);
    SceneObject* findTemplate(std::string_view name) const;
    const std::map<std::string, std::unique_ptr<SceneObject>, std::less<>>& templates() const { return templates_; }

    // A detached deep copy (no hooks run): what instantiate makes before placing it.
    static std::unique_ptr<SceneObject> copyTree(const SceneObject& original);

    // ---- places a detached tree into the world -----------------------------------------
    // Parents it (or makes it a root of the current scene) and runs the creation hooks.
    SceneObject& place(std::unique_ptr<SceneObject> root, SceneObject* parent = nullptr);

    // ---- hooks called by engine services ------------------------------------------------
    void dispatchContact(SceneObject& object, const Contact& contact);
    void dispatchTriggerEnter(SceneObject& object, const Ref<Collider>& other);
    void dispatchPointerDown(SceneObject& object);
    // The host's pause and return (focus lost or regained): every running component hears
    // onApplicationPause once per change; a repeat of the same state is ignored.
    void setApplicationPaused(bool paused);
    bool applicationPaused() const { return applicationPaused_; }

    // ---- subsystems --------------------------------------------------------------------
    template <class S, class... Args>
    S& addSubsystem(Args&&... args) {
        auto s = std::make_unique<S>(std::forward<Args>(args)...);
        S& ref = *s;
        subsystems_.push_back({typeid(S), std::move(s)});
        return ref;
    }
    template <class S>
    S* subsystem() const {
        for (auto& [type, s] : subsystems_)
            if (type == typeid(S)) return static_cast<S*>(s.get());
        return nullptr;
    }

    std::size_t liveComponentCount() const;

    // Grows whenever an object or component appears, goes, is reparented, activated or
    // deactivated, enabled or disabled: caches of what is live (the UI hit test) key on it.
    std::uint64_t structureVersion() const { return structureVersion_; }
    void touchStructure() { ++structureVersion_; }

private:
    friend class SceneObject;
    friend class Component;
    friend class Transform;
    friend class ObjectKiller;

    // A live component of one queried type, with its pointer as that type (which may be an
    // interface beside Component, hence void*).
    struct TypedComponent {
        Component* component;
        void* cast;
    };
    struct TypeList {
        void* (*cast)(Component*);          // the component as the type, or null
        std::vector<TypedComponent> items;  // creation order
    };
    template <class T>
    const TypeList& componentsOf() const {
        auto it = typeLists_.find(typeid(T));
        if (it != typeLists_.end()) return it->second;
        return buildTypeList(typeid(T), [](Component* c) -> void* { return componentAs<T>(c); });
    }
    const TypeList& buildTypeList(std::type_index type, void* (*cast)(Component*)) const;
    // The type lists a component's class belongs to, with where the listed type sits in it.
    struct Listing {
        TypeList* list;
        std::ptrdiff_t offset;
    };
    const std::vector<Listing>& listingsOf(Component& c);
    void listComponent(Component& c);
    void unlistComponent(Component& c);

    template <class T>
    static T* copyOf(const T& original, SceneObject& copyRoot);
    Component* copiedComponent(const Component& original, SceneObject& copyRoot) const;

    // Hook plumbing (world_hooks.cpp).
    void registerTree(SceneObject& root, Scene* scene);
    void registerComponent(Component& c);
    void activateTree(SceneObject& root);
    // Links a detached tree under `parent` or as a root of the current scene; no hooks yet.
    SceneObject& link(std::unique_ptr<SceneObject> root, SceneObject* parent);
    void createComponent(Component& c);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    // After `object` changed its active-in-hierarchy state: enable or disable its subtree.
    void refreshActive(SceneObject& object);
    void runBegins();
    // Every begun, active and enabled component, in creation order.
    template <class F>
    void forEachRunning(F&& hook);
    // The same over one pass's list: only components whose class may override that hook.
    template <class F>
    void runPass(std::size_t pass, F&& hook);
    void unlistHooks(Component& c);
    void flushDestroyed();
    void destroyNow(SceneObject& object);
    void destroyNow(Component& component);
    void compactHooks();
    void runPhase(Phase phase);

    // Scene plumbing (world_scenes.cpp).
    void applySceneLoads();
    bool buildScene(SceneLoad& load);
    void activateScene(SceneLoad& load);
    std::vector<std::unique_ptr<SceneObject>>& rootsOf(Scene& scene) { return scene.roots_; }

    Time time_;
    Input input_;
    Random random_;
    Scheduler scheduler_;
    Assets assets_;

    std::vector<Component*> hooks_;  // every live component, creation order; null where removed
    // Per pass (onStep, onFrame, onLateFrame), the components that may run it, in creation
    // order; a component leaves a pass's list once its class turns out to leave that hook alone,
    // so a pass costs what its overriding components do, not what exists.
    static constexpr std::size_t kStepPass = 0, kFramePass = 1, kLateFramePass = 2;
    struct PassList {
        std::vector<Component*> items;  // null where removed
        std::size_t holes = 0;
    };
    std::array<PassList, kHookPasses> passes_;
    mutable std::unordered_map<std::type_index, TypeList> typeLists_;
    // Per concrete class, its listings: a spawn lists hundreds of components, and asking every
    // type list about each cost more than the rest of registering it. Emptied by a new type list.
    mutable std::unordered_map<const std::type_info*, std::vector<Listing>> listings_;
    std::size_t hookHoles_ = 0;
    std::uint64_t structureVersion_ = 0;
    std::vector<Ref<Component>> pendingBegin_;
    std::vector<Ref<Object>> pendingDestroy_;

    struct CatalogEntry {
        std::string name;
        SceneBuilder builder;
    };
    std::vector<CatalogEntry> catalog_;
    std::unique_ptr<Scene> current_;
    std::unique_ptr<Scene> persistent_;
    std::vector<std::shared_ptr<SceneLoad>> loads_;

    std::map<std::string, std::unique_ptr<SceneObject>, std::less<>> templates_;
    std::vector<std::pair<std::type_index, std::unique_ptr<Subsystem>>> subsystems_;
    World* previous_ = nullptr;
    bool quitRequested_ = false;
    int exitCode_ = 0;
    bool applicationPaused_ = false;
};

template <class T>
T* World::copyOf(const T& original, SceneObject& copyRoot) {
    return static_cast<T*>(copyRoot.world()->copiedComponent(original, copyRoot));
}

}  // namespace yoink
