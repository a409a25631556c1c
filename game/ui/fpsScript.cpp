/*
 * Turns the latest frame time into whole frames per second, cut and not rounded: 0.016 s gives 62.
 */
#include "game/ui/fpsScript.h"

#include "engine/core/World.h"
#include "engine/ui/Text.h"

namespace gh {

void fpsScript::update() {
    if (++frame_ % 3 != 0) return;
    const float dt = eng::World::current().clock().deltaTime;
    if (auto* t = getComponent<eng::Text>(); t && dt > 0)
        t->setText(std::to_string(static_cast<int>(1.0f / dt)));
}

}  // namespace gh
