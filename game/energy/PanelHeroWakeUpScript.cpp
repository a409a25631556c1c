/*
 * Destroys its own game object when called, unless destruction is already under way.
 */
#include "game/energy/PanelHeroWakeUpScript.h"

#include "engine/content/SceneLoader.h"

namespace gh {

void PanelHeroWakeUpScript::endAnimation() {
    if (!gameObject().isDestroying()) eng::destroy(&gameObject());
}

}  // namespace gh
