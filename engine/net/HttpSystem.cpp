/*
 * Delivers HTTP results whose requests were made before the current frame.
 */
#include "engine/net/HttpSystem.h"

#include "engine/core/World.h"

namespace eng {

void HttpSystem::preUpdate() {
    client_.deliver(World::current().clock().frameCount);
}

}  // namespace eng
