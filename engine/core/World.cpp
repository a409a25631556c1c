/*
 * Drives the lives of objects and components: creation, waking, frame calls and destruction, plus
 * the scenes and systems around them. A new component goes through componentAttached to refresh,
 * which settles awake, onEnable and onDisable from the current flags, while start waits in
 * pendingStart_ for runStarts. Destruction has two stages: callbacks run and dead_ is set first,
 * then compactLists frees the memory, so raw pointers in the lists stay valid while callbacks run.
 * The order of the calls in frame is what the rest relies on.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace eng {

namespace {
// Worlds nest like a stack: each constructor saves this pointer and the destructor puts it back,
// so they must be destroyed in reverse order of creation.
World* currentWorld = nullptr;
}

World::World() : previous_(currentWorld) {
    currentWorld = this;
    persistentScene_ = createScene("DontDestroyOnLoad");
    persistentScene_->persistent_ = true;
    activeScene_ = createScene("Untitled");
}

World::~World() {
    // Objects first: components unregister from systems on the way out.
    std::vector<GameObject*> roots;
    // Roots are enough, since destroyNow descends into children. They are gathered before any is
    // destroyed because callbacks may create objects and so grow objectOrder_.
    for (GameObject* go : objectOrder_)
        if (!go->transform().parent()) roots.push_back(go);
    for (GameObject* go : roots) destroyNow(go);
    // Frees the objects while the systems and the current pointer are still in place, so component
    // destructors can reach both.
    compactLists();
    systems_.clear();
    currentWorld = previous_;
}

// The caller must know that a World exists; there is no null check here.
World& World::current() {
    return *currentWorld;
}
bool World::exists() {
    return currentWorld != nullptr;
}

GameObject* World::createGameObject(std::string name, Transform* parent) {
    auto go = std::unique_ptr<GameObject>(new GameObject());
    GameObject* raw = go.get();
    raw->name = std::move(name);
    raw->scene_ = creationScene_ ? creationScene_ : activeScene_;
    // The hold is set before the transform is attached, so refresh passes over the new object.
    // With nested holds the innermost batch alone records it.
    if (!holdStack_.empty()) {
        raw->held_ = true;
        holdStack_.back()->objects_.emplace_back(raw);
    }
    owned_.push_back(std::move(go));
    objectOrder_.push_back(raw);
    auto t = std::unique_ptr<Transform>(new Transform());
    raw->transform_ = t.get();
    raw->attach(std::move(t));
    if (parent) {
        raw->transform_->setParent(parent, false);
    } else {
        raw->activeInHierarchy_ = raw->activeSelf_ && !raw->held_;
    }
    return raw;
}

// Order numbers start at 1 and grow with each attach, which gives runStarts its tie-breaker and
// keeps frameList_ in attach order.
void World::componentAttached(Component* c) {
    c->order_ = nextOrder_++;
    if (c->wantsFrameCalls()) frameList_.push_back(c);
    refresh(c);
}

World::HeldBatch::~HeldBatch() {
    release();
}

void World::HeldBatch::release() {
    if (released_) return;
    released_ = true;
    // A batch may outlive its World; there is then nothing left to wake.
    if (!World::exists()) return;
    World& w = World::current();
    // Every flag is cleared before anything wakes. Otherwise refreshHierarchy on a parent would
    // find its children still held and leave them inactive.
    for (auto& r : objects_)
        if (GameObject* go = r.get()) go->held_ = false;
    // Parents come before their children in creation order, so each tree wakes top-down.
    for (auto& r : objects_)
        if (GameObject* go = r.get(); go && !go->dead_) w.refreshHierarchy(go);
}

// Brings a component's callbacks into line with its flags, and may be called at any time. Each
// flag is set before its callback, so a callback that leads back here does not run twice.
void World::refresh(Component* c) {
    GameObject& go = c->gameObject();
    if (c->dead_ || go.held_) return;  // held objects are woken when their hold ends
    if (go.activeInHierarchy_ && !c->awoken_) {
        c->awoken_ = true;
        c->awake();
    }
    // Worked out after awake, which may itself have disabled the component or deactivated the
    // object.
    const bool want = go.activeInHierarchy_ && c->enabled_ && c->awoken_ && !c->dead_;
    if (want && !c->enableCalled_) {
        c->enableCalled_ = true;
        // Disabling and enabling again before the first start queues the component twice;
        // runStarts skips the second entry because started_ is set by then.
        if (!c->started_) pendingStart_.emplace_back(c);
        c->onEnable();
    } else if (!want && c->enableCalled_) {
        c->enableCalled_ = false;
        c->onDisable();
    }
}

// Recomputes the active state from the parent's state, the object's own flag and the hold. The
// walk goes down only where the state changed: a child switched off by its own flag stays inactive
// when its parent wakes, and its subtree is not visited.
void World::refreshHierarchy(GameObject* go) {
    const bool parentActive =
        !go->transform_->parent() || go->transform_->parent()->gameObject().activeInHierarchy_;
    const bool now = parentActive && go->activeSelf_ && !go->held_;
    const bool was = go->activeInHierarchy_;
    go->activeInHierarchy_ = now;
    if (now != was) {
        if (!now) {
            // Deactivation stops every sequence of the object's components.
            for (auto& c : go->components_) c->stopAllSequences();
        }
        // Indexing with a fresh size check copes with awake or onEnable adding components to this
        // object, which could invalidate iterators.
        for (std::size_t i = 0; i < go->components_.size(); ++i) refresh(go->components_[i].get());
    }
    if (now != was) {
        // Copied because callbacks further down may change the child list.
        auto children = go->transform_->children();
        for (Transform* ch : children) refreshHierarchy(&ch->gameObject());
    }
}

// Loops until the queue is empty, so components enabled by a start are themselves started before
// this returns.
void World::runStarts() {
    while (!pendingStart_.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(pendingStart_);
        // Lower startOrder goes first, then the earlier attached. References that have gone null
        // count as 0 to keep the comparison consistent, and are skipped below.
        std::sort(batch.begin(), batch.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
            const int sa = a ? a->startOrder() : 0;
            const int sb = b ? b->startOrder() : 0;
            if (sa != sb) return sa < sb;
            const auto oa = a ? a->order_ : 0;
            const auto ob = b ? b->order_ : 0;
            return oa < ob;
        });
        for (auto& r : batch) {
            Component* c = r.get();
            if (!c || c->started_ || c->pendingDestroy_) continue;
            // Dropping the entry loses nothing: started_ is still false, so refresh queues the
            // component again when it is next enabled.
            if (!c->enableCalled_) continue;  // disabled again before its first frame
            c->started_ = true;
            c->start();
        }
    }
}

void World::destroy(GameObject* go, float delay) {
    if (!go) return;
    if (delay > 0) {
        // The due time is in scaled game time: a delay of 2 asked for at time 10 falls due at 12,
        // and a timeScale of 0 holds it back.
        delayed_.push_back({Ref<Object>(go), clock_.time + delay});
        return;
    }
    if (go->pendingDestroy_) return;
    go->pendingDestroy_ = true;
    pendingDestroyObjects_.emplace_back(go);
}

void World::destroy(Component* c, float delay) {
    if (!c) return;
    // Other methods here dereference transform_ without a check, so an object must keep its
    // transform as long as it lives.
    if (dynamic_cast<Transform*>(c)) {
        log::error("a transform cannot be destroyed; destroy its object instead");
        return;
    }
    if (delay > 0) {
        delayed_.push_back({Ref<Object>(c), clock_.time + delay});
        return;
    }
    if (c->pendingDestroy_) return;
    c->pendingDestroy_ = true;
    pendingDestroyComponents_.emplace_back(c);
}

// Frees memory and shifts the lists before returning, so it must not run while a loop is going
// over objects, components or frameList_.
void World::destroyImmediate(GameObject* go) {
    if (!go) return;
    destroyNow(go);
    compactLists();
}

void World::destroyNow(GameObject* go) {
    // Setting dead_ before any callback makes a repeated request for the same object, say from its
    // own onDestroy, return here.
    if (go->dead_) return;
    go->pendingDestroy_ = true;
    go->dead_ = true;
    auto children = go->transform_->children();
    for (Transform* ch : children) destroyNow(&ch->gameObject());
    // Two passes, so that every component has had its onDisable before the first onDestroy of this
    // object runs.
    for (auto& c : go->components_) {
        c->stopAllSequences();
        if (c->enableCalled_) {
            c->enableCalled_ = false;
            c->onDisable();
        }
    }
    for (auto& c : go->components_) {
        // A component that was never awoken gets no onDestroy either.
        if (c->awoken_ && !c->destroyedCalled_) {
            c->destroyedCalled_ = true;
            c->onDestroy();
        }
        c->pendingDestroy_ = true;
        c->dead_ = true;
    }
    go->transform_->detachFromParent();
    listsDirty_ = true;
}

void World::destroyComponentNow(Component* c) {
    if (c->dead_) return;
    c->stopAllSequences();
    if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->onDisable();
    }
    if (c->awoken_ && !c->destroyedCalled_) {
        c->destroyedCalled_ = true;
        c->onDestroy();
    }
    c->pendingDestroy_ = true;
    c->dead_ = true;
    listsDirty_ = true;
}

void World::processDelayedDestroys() {
    if (delayed_.empty()) return;
    std::vector<Delayed> keep;
    std::vector<Delayed> due;
    // The small tolerance keeps rounding in the summed clock from putting a destruction off by a
    // frame.
    for (auto& d : delayed_) (clock_.time >= d.due - 1e-9 ? due : keep).push_back(d);
    delayed_.swap(keep);
    // A target that is already gone gives null, which fails both casts. The rest join the pending
    // lists that flushDestroyed empties later in the same frame.
    for (auto& d : due) {
        Object* o = d.target.get();
        if (auto* go = dynamic_cast<GameObject*>(o))
            destroy(go);
        else if (auto* c = dynamic_cast<Component*>(o))
            destroy(c);
    }
}

void World::flushDestroyed() {
    // Destroying may ask for more destruction (onDestroy handlers); run until quiet.
    while (!pendingDestroyObjects_.empty() || !pendingDestroyComponents_.empty()) {
        // Taking the lists away first lets callbacks queue more work without disturbing the loops
        // below.
        auto objs = std::move(pendingDestroyObjects_);
        pendingDestroyObjects_.clear();
        auto comps = std::move(pendingDestroyComponents_);
        pendingDestroyComponents_.clear();
        for (auto& r : comps)
            if (Component* c = r.get()) destroyComponentNow(c);
        for (auto& r : objs)
            if (GameObject* go = r.get()) destroyNow(go);
    }
    compactLists();
}

// The order matters: frameList_ and objectOrder_ hold raw pointers and read dead_ through them, so
// each is cleaned before the owner of what it points to frees it. Dead objects are skipped in the
// middle loop because their components go with them when owned_ is cleaned.
void World::compactLists() {
    if (!listsDirty_) return;
    listsDirty_ = false;
    frameList_.erase(
        std::remove_if(frameList_.begin(), frameList_.end(), [](Component* c) { return c->dead_; }),
        frameList_.end());
    for (GameObject* go : objectOrder_) {
        if (go->dead_) continue;
        auto& cs = go->components_;
        cs.erase(std::remove_if(cs.begin(), cs.end(),
                                [](const std::unique_ptr<Component>& c) { return c->dead_; }),
                 cs.end());
    }
    objectOrder_.erase(std::remove_if(objectOrder_.begin(), objectOrder_.end(),
                                      [](GameObject* go) { return go->dead_; }),
                       objectOrder_.end());
    owned_.erase(std::remove_if(owned_.begin(), owned_.end(),
                                [](const std::unique_ptr<GameObject>& go) { return go->dead_; }),
                 owned_.end());
}

void World::dontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    if (go->transform().parent()) {
        log::warn("only root objects survive scene loads: {}", go->name);
        return;
    }
    // The whole tree changes scene, children included, using an explicit stack instead of
    // recursion.
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->scene_ = persistentScene_;
        for (Transform* ch : o->transform().children()) stack.push_back(&ch->gameObject());
    }
}

Scene* World::createScene(const std::string& name) {
    scenes_.push_back(std::make_unique<Scene>(name));
    return scenes_.back().get();
}

void World::setActiveScene(Scene* s) {
    activeScene_ = s;
    if (s)
        for (auto& sys : systems_) sys->onSceneActivated(*s);
}

Scene* World::findScene(const std::string& name) const {
    for (const auto& s : scenes_)
        if (s->name() == name) return s.get();
    return nullptr;
}

void World::unloadScene(Scene* s) {
    if (!s || s->persistent_) return;
    std::vector<GameObject*> roots;
    // Children fall with their root, so only roots are picked by scene.
    for (GameObject* go : objectOrder_)
        if (go->scene_ == s && !go->transform().parent() && !go->dead_) roots.push_back(go);
    for (GameObject* go : roots) destroyNow(go);
    flushDestroyed();
    // Systems hear of the unload after the objects are gone but while the scene is still valid; it
    // is freed by the erase below.
    for (auto& sys : systems_) sys->onSceneUnloaded(*s);
    if (activeScene_ == s) activeScene_ = nullptr;
    scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(),
                                 [&](const std::unique_ptr<Scene>& p) { return p.get() == s; }),
                  scenes_.end());
}

void World::addSystem(std::unique_ptr<System> s) {
    systems_.push_back(std::move(s));
    // Stable, so systems with equal order keep the order in which they were added.
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const std::unique_ptr<System>& a, const std::unique_ptr<System>& b) {
                         return a->order() < b->order();
                     });
}

namespace {
template <class F>
void forFrameList(std::vector<Component*>& list, F&& f) {
    // Components added during the pass wait for the next one (they need their start first).
    const std::size_t n = list.size();
    // The second bound ends the pass early if the list shrinks under it.
    for (std::size_t i = 0; i < n && i < list.size(); ++i) {
        Component* c = list[i];
        if (c->started() && c->isActiveAndEnabled()) f(c);
    }
}
}  // namespace

void World::frame(double realDelta) {
    Clock& c = clock_;
    ++c.frameCount;
    // A long stall is cut short for game time but not for realtime: with a maximum of 0.1, a 2
    // second gap moves time by 0.1 at scale 1 and realtime by 2.
    const float unscaled = static_cast<float>(std::min<double>(realDelta, c.maximumDeltaTime));
    c.unscaledDeltaTime = unscaled;
    c.deltaTime = unscaled * c.timeScale;
    c.time += c.deltaTime;
    c.unscaledTime += unscaled;
    c.realtime += realDelta;

    runStarts();

    c.fixedAccumulator += c.deltaTime;
    int steps = 0;
    // The most fixed steps one full-length frame can need, rounded: 0.1 / 0.02 gives 5. The floor
    // of 1 keeps physics moving when a step is longer than the maximum frame.
    const int maxSteps =
        std::max(1, static_cast<int>(c.maximumDeltaTime / c.fixedDeltaTime + 0.5f));
    while (c.fixedAccumulator >= c.fixedDeltaTime - 1e-7 && steps < maxSteps) {
        c.fixedAccumulator -= c.fixedDeltaTime;
        c.fixedTime += c.fixedDeltaTime;
        ++c.physicsStepCount;
        ++steps;
        c.inFixedStep = true;
        // Components made by the previous step are started here, so they can join this one.
        runStarts();
        forFrameList(frameList_, [](Component* k) { k->fixedUpdate(); });
        for (auto& s : systems_) s->fixedStep();
        scheduler_.runPhysicsStep();
        c.inFixedStep = false;
    }
    // If the step limit was reached with more than one step still owed, the debt is dropped so
    // that it cannot pile up over slow frames.
    if (c.fixedAccumulator > c.fixedDeltaTime) c.fixedAccumulator = 0;

    for (auto& s : systems_) s->preUpdate();
    // Catches what the fixed steps and preUpdate created, so it gets its start before its first
    // update.
    runStarts();
    forFrameList(frameList_, [](Component* k) { k->update(); });
    scheduler_.runFrameWaits();
    for (auto& s : systems_) s->update();
    forFrameList(frameList_, [](Component* k) { k->lateUpdate(); });
    for (auto& s : systems_) s->lateUpdate();
    for (auto& s : systems_) s->render();
    scheduler_.runEndOfFrame();
    processDelayedDestroys();
    flushDestroyed();
    for (auto& s : systems_) s->endFrame();
}

}  // namespace eng
