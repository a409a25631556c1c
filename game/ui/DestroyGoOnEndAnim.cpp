/*
 * Destroys the whole object that carries this component, the component included.
 */
#include "game/ui/DestroyGoOnEndAnim.h"

#include "engine/content/SceneLoader.h"

namespace gh {

void DestroyGoOnEndAnim::destroyGo() {
    eng::destroy(&gameObject());
}

}  // namespace gh
