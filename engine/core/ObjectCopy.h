#pragma once

#include <functional>
#include <memory>
#include <typeindex>

#include "engine/core/GameObject.h"

namespace eng {

// How each component type is copied onto another object. A type is copyable when it says
// so: a field that holds a handle into a system (a physics body, a voice) must not be shared
// by two components, so copying is never assumed.
class ComponentCopiers {
  public:
    using Copier = std::function<Component*(const Component&, GameObject&)>;
    static void add(std::type_index type, Copier copier);
    // By T's copy constructor: the copy starts with every field value of the original.
    template <class T>
    static void add() {
        add(typeid(T), [](const Component& c, GameObject& go) -> Component* {
            return go.attach(std::make_unique<T>(static_cast<const T&>(c)));
        });
    }
    static const Copier* find(std::type_index type);
};

// A copy of a live object and its children: name, tag, layer, static and active flags, local
// pose, and every component of a copyable type with its current field values. Components of
// other types are left out, with one debug line naming them. The copy is placed under
// `parent` (at the root when null) and wakes once it is complete, as a loaded tree does.
// References held by the copied components are kept as they were, so they still point at what
// the original's did.
GameObject* copyObject(const GameObject& original, Transform* parent = nullptr);

}  // namespace eng
