/*
 * The static created flag marks that an original exists; a discarded copy keeps original_ false,
 * so its destruction leaves the flag set.
 */
#include "game/core/DoNotDestroyOnLoad2.h"

#include "engine/core/World.h"

namespace gh {

void DoNotDestroyOnLoad2::awake() {
    eng::World& w = eng::World::current();
    if (created) {
        gameObject().setActive(false);
        w.destroy(&gameObject());
        return;
    }
    w.dontDestroyOnLoad(&gameObject());
    created = true;
    original_ = true;
}

void DoNotDestroyOnLoad2::onDestroy() {
    if (original_) created = false;
}

}  // namespace gh
