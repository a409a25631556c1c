#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/time/Sequence.h"

namespace eng {

class GameObject;
class Transform;
class Collider;
struct Collision;
class World;

// Base of every component. The engine calls the entry points in this order:
// awake (once, when the object first becomes active) -> onEnable -> start (before the first
// update, only while enabled) -> fixedUpdate / update / lateUpdate -> onDisable -> onDestroy.
// Between components of one frame the order is creation order.
class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    bool isActiveAndEnabled() const;
    bool awoken() const { return awoken_; }

    template <class T>
    T* getComponent() const;

    SequenceHandle startSequence(Sequence s);
    void stopSequence(SequenceHandle h);
    void stopAllSequences();
    std::size_t runningSequenceCount() const { return runs_.size(); }

    // Entry points, called by the engine.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}

    // Components that never take per-frame calls (Transform, colliders) say so, which keeps
    // them out of the frame lists.
    virtual bool wantsFrameCalls() const { return true; }
    // Of the components that have their first frame in the same frame, a lower value starts
    // first, then creation order: a scene's hub is ready before the scripts that lean on it,
    // wherever the scene file puts it.
    virtual int startOrder() const { return 0; }

    // Used by the scheduler when a sequence ends on its own.
    void forgetRun(const detail::SequenceRun* run);
    std::uint64_t creationOrder() const { return order_; }
    bool started() const { return started_; }

  protected:
    // A copy is a new component with the original's field values (copyObject): it belongs to
    // no object yet and has run no entry point; only the enabled flag is taken over.
    Component(const Component& other) : Object(), enabled_(other.enabled_) {}

  private:
    friend class World;
    friend class GameObject;

    GameObject* gameObject_ = nullptr;
    std::uint64_t order_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // between onEnable and onDisable
    bool pendingDestroy_ = false;
    bool destroyedCalled_ = false;
    bool dead_ = false;
    std::vector<std::shared_ptr<detail::SequenceRun>> runs_;
};

}  // namespace eng

// Component::getComponent is defined after GameObject.
#include "engine/core/GameObject.h"
