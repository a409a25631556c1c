#include "game/hero/WakeUpAnimScript.h"

#include "engine/content/SceneLoader.h"

namespace gh {

void WakeUpAnimScript::endAnimation() {
    // Once only, even if the event comes again before the object is gone.
    auto cb = std::move(CallBack);
    CallBack = nullptr;
    if (cb) cb();
    if (!gameObject().isDestroying()) eng::destroy(&gameObject());
}

}  // namespace gh
