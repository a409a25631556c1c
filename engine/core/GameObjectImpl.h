/*
 * Searches the transform tree for components by type, using dynamic_cast, so T may also be a base
 * class or an interface. The two downward searches share one depth-first walk, in which an
 * object's own components come before those of its children. The upward search starts at the
 * object itself.
 */
#pragma once

// Included by Transform.h once both classes are complete.

namespace eng {

template <class T>
void GameObject::collectInChildren(std::vector<T*>& out, bool includeInactive,
                                   bool firstOnly) const {
    // Leaves out the whole subtree, not just this object.
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_) {
        if (c->pendingDestroy_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (Transform* ch : transform_->children()) {
        ch->gameObject().collectInChildren(out, includeInactive, firstOnly);
        // The list started empty, so an entry means a child's subtree held the first match.
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (auto* c = t->gameObject().template getComponent<T>()) return c;
    return nullptr;
}

}  // namespace eng
