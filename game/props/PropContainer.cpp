/*
 * Looks the container up by its fixed name on each call and creates it in the current world when
 * the lookup finds nothing.
 */
#include "game/props/PropContainer.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace gh {

eng::GameObject& propContainer(const std::string& who) {
    static constexpr const char* name = "VC_container";
    if (eng::GameObject* go = eng::GameObject::find(name)) return *go;
    eng::log::error("{}: the scene has no active object \"{}\"; one is made for its props", who,
                    name);
    return *eng::World::current().createGameObject(name);
}

}  // namespace gh
