/*
 * Copies an object tree depth first: the new object with its flags and pose, then its components,
 * then its children under it. Components go through a table of copier functions keyed by exact
 * type, so a copier for a base class does not serve a derived one.
 */
#include "engine/core/ObjectCopy.h"

#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {

namespace {

// Built on first call, so types can be registered during another file's static initialisation.
std::unordered_map<std::type_index, ComponentCopiers::Copier>& copiers() {
    static std::unordered_map<std::type_index, ComponentCopiers::Copier> m;
    return m;
}

GameObject* copyTree(const GameObject& from, Transform* parent) {
    World& w = World::current();
    GameObject* to = w.createGameObject(from.name, parent);
    to->tag = from.tag;
    to->layer = from.layer;
    to->isStatic = from.isStatic;
    to->setActive(from.activeSelf());
    const Transform& ft = from.transform();
    Transform& tt = to->transform();
    tt.setLocalPosition(ft.localPosition());
    tt.setLocalRotation(ft.localRotation());
    tt.setLocalScale(ft.localScale());
    for (const auto& c : from.components()) {
        // The new object already has its own transform, whose pose was set above.
        if (c.get() == &ft) continue;
        // Through a reference, typeid yields the component's real type, not Component.
        const Component& comp = *c;
        if (const ComponentCopiers::Copier* copy = ComponentCopiers::find(typeid(comp)))
            (*copy)(comp, *to);
        else
            log::debug("copy of \"{}\": a {} is not copied", from.name, typeid(comp).name());
    }
    // The children list may not change under us: copies go under the new object.
    const std::vector<Transform*> children = ft.children();
    for (const Transform* child : children) copyTree(child->gameObject(), &tt);
    return to;
}

}  // namespace

void ComponentCopiers::add(std::type_index type, Copier copier) {
    copiers()[type] = std::move(copier);
}

const ComponentCopiers::Copier* ComponentCopiers::find(std::type_index type) {
    auto it = copiers().find(type);
    // The pointer outlasts later additions, since unordered_map does not move its elements.
    return it == copiers().end() ? nullptr : &it->second;
}

GameObject* copyObject(const GameObject& original, Transform* parent) {
    World& w = World::current();
    // Must span the whole recursion, which attaches parts one by one, so that nothing wakes in a
    // half-built tree.
    World::ActivationHold hold(w);
    return copyTree(original, parent);
}

}  // namespace eng
