/*
 * Destroys the whole object it sits on as it starts.
 */
#include "game/ui/HintTestScript.h"

#include "engine/content/SceneLoader.h"

namespace gh {

void HintTestScript::start() {
    eng::destroy(&gameObject());
}

}  // namespace gh
