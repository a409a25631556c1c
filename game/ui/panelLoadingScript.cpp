/*
 * Forwards show and hide to the spinner's startRotate and stopRotate; without the object or its
 * component the call does nothing.
 */
#include "game/ui/panelLoadingScript.h"

#include "game/ui/LoadingAnimScript.h"

namespace gh {

void panelLoadingScript::show() {
    if (eng::GameObject* go = loadAnimGO.get())
        if (auto* s = go->getComponent<LoadingAnimScript>()) s->startRotate();
}

void panelLoadingScript::hide() {
    if (eng::GameObject* go = loadAnimGO.get())
        if (auto* s = go->getComponent<LoadingAnimScript>()) s->stopRotate();
}

}  // namespace gh
