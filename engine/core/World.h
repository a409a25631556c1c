#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/System.h"
#include "engine/time/Clock.h"
#include "engine/time/Scheduler.h"

namespace eng {

// The running engine state: scenes, objects and their components, the clock, the sequence
// scheduler and the systems. One is current at a time; tests make their own.
class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& current();
    static bool exists();

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Scheduler& scheduler() { return scheduler_; }

    // Objects
    GameObject* createGameObject(std::string name = "GameObject", Transform* parent = nullptr);
    void destroy(GameObject* go, float delay = 0);
    void destroy(Component* c, float delay = 0);
    // Only at safe points (loading, tear-down): runs onDisable/onDestroy at once.
    void destroyImmediate(GameObject* go);
    void dontDestroyOnLoad(GameObject* go);
    const std::vector<GameObject*>& objects() const { return objectOrder_; }
    std::size_t componentCount() const { return frameList_.size(); }

    // Objects created while a batch is pushed are held: inactive and not woken until the
    // batch is released, then woken in creation order (awake, onEnable). A loaded tree thus
    // sees all its fields and references set, and a scene loaded over several frames stays
    // out of play until it is activated.
    class HeldBatch {
      public:
        HeldBatch() = default;
        ~HeldBatch();
        HeldBatch(const HeldBatch&) = delete;
        HeldBatch& operator=(const HeldBatch&) = delete;
        void release();
        const std::vector<Ref<GameObject>>& objects() const { return objects_; }

      private:
        friend class World;
        std::vector<Ref<GameObject>> objects_;
        bool released_ = false;
    };
    void pushHold(HeldBatch* b) { holdStack_.push_back(b); }
    void popHold() { holdStack_.pop_back(); }
    // RAII: holds what is created in its scope and wakes it at the end of the scope.
    class ActivationHold {
      public:
        explicit ActivationHold(World& w) : world_(w) { world_.pushHold(&batch_); }
        ~ActivationHold() {
            world_.popHold();
            batch_.release();
        }
        ActivationHold(const ActivationHold&) = delete;
        ActivationHold& operator=(const ActivationHold&) = delete;
        HeldBatch& batch() { return batch_; }

      private:
        World& world_;
        HeldBatch batch_;
    };
    // Scene that new objects go into (the active scene unless a loader says otherwise).
    void setCreationScene(Scene* s) { creationScene_ = s; }

    // Scenes
    Scene* createScene(const std::string& name);
    Scene* activeScene() const { return activeScene_; }
    void setActiveScene(Scene* s);
    Scene* persistentScene() const { return persistentScene_; }
    Scene* findScene(const std::string& name) const;
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    // Destroys every object of the scene at once; only at safe points.
    void unloadScene(Scene* s);

    // Systems
    template <class T>
    T* system() const {
        for (const auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    template <class T, class... A>
    T& addSystem(A&&... a) {
        auto s = std::make_unique<T>(std::forward<A>(a)...);
        T& ref = *s;
        addSystem(std::move(s));
        return ref;
    }
    void addSystem(std::unique_ptr<System> s);
    template <class T>
    T& requireSystem() {
        if (T* s = system<T>()) return *s;
        return addSystem<T>();
    }
    const std::vector<std::unique_ptr<System>>& systems() const { return systems_; }

    // One frame of `realDelta` seconds (the headless runner passes 1/60).
    void frame(double realDelta);
    // Runs only the deferred destruction (used after loading steps).
    void flushDestroyed();

    // Lifecycle plumbing used by GameObject and Component.
    void refresh(Component* c);
    void refreshHierarchy(GameObject* go);
    void componentAttached(Component* c);

  private:
    friend class GameObject;
    void runStarts();
    void processDelayedDestroys();
    void destroyNow(GameObject* go);
    void destroyComponentNow(Component* c);
    void compactLists();

    Clock clock_;
    Scheduler scheduler_{clock_};
    std::vector<std::unique_ptr<GameObject>> owned_;
    std::vector<GameObject*> objectOrder_;
    std::vector<Component*> frameList_;  // components with frame calls, creation order
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<GameObject>> pendingDestroyObjects_;
    std::vector<Ref<Component>> pendingDestroyComponents_;
    struct Delayed {
        Ref<Object> target;
        double due;
    };
    std::vector<Delayed> delayed_;
    std::vector<HeldBatch*> holdStack_;
    Scene* creationScene_ = nullptr;
    bool listsDirty_ = false;
    std::uint64_t nextOrder_ = 1;

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* persistentScene_ = nullptr;
    std::vector<std::unique_ptr<System>> systems_;
    World* previous_ = nullptr;
};

}  // namespace eng
