/*
 * Components belong to their game object through unique_ptr, and the current World is told when
 * one is attached or when the object's own active flag changes. The static searches walk World's
 * object list from the front and compare strings, so their cost grows with the number of objects.
 * What they return is alive and active in the hierarchy, or null or an empty list.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace eng {

GameObject::~GameObject() {
    // Components go before the transform they may still read.
    while (components_.size() > 1) components_.pop_back();
    // Index 0 goes last; a bare clear() would promise no order.
    components_.clear();
}

Component* GameObject::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The owner must be set before World hears of the component. c must not be null.
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    World::current().componentAttached(raw);
    return raw;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    World::current().refreshHierarchy(this);
}

namespace {
bool sceneLoaded(const GameObject* go) {
    return go->scene() != nullptr;
}
}  // namespace

GameObject* GameObject::find(std::string_view path) {
    World& w = World::current();
    const auto slash = path.find('/');
    if (slash == std::string_view::npos) {
        for (GameObject* go : w.objects())
            if (go->activeInHierarchy_ && !go->dead_ && sceneLoaded(go) && go->name == path)
                return go;
        return nullptr;
    }
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest = path.substr(slash + 1);
    // "Canvas/Joystick" gives rootName "Canvas" and rest "Joystick". If the path fails under one
    // root, or ends at an inactive object, a later root of the same name can still answer.
    for (GameObject* go : w.objects()) {
        if (go->dead_ || go->transform_->parent() || go->name != rootName) continue;
        Transform* t = go->transform_->find(rest);
        if (t && t->gameObject().activeInHierarchy_) return &t->gameObject();
    }
    return nullptr;
}

GameObject* GameObject::findWithTag(std::string_view t) {
    for (GameObject* go : World::current().objects())
        if (go->activeInHierarchy_ && !go->dead_ && go->tag == t) return go;
    return nullptr;
}

std::vector<GameObject*> GameObject::findGameObjectsWithTag(std::string_view t) {
    std::vector<GameObject*> out;
    for (GameObject* go : World::current().objects())
        if (go->activeInHierarchy_ && !go->dead_ && go->tag == t) out.push_back(go);
    return out;
}

}  // namespace eng
