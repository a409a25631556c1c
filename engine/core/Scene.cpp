/*
 * Finds a scene's roots by scanning the current World's whole object list on each call, with
 * nothing cached.
 */
#include "engine/core/Scene.h"

#include "engine/core/World.h"

namespace eng {

std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> out;
    for (GameObject* go : World::current().objects())
        if (go->scene() == this && !go->transform().parent()) out.push_back(go);
    return out;
}

}  // namespace eng
