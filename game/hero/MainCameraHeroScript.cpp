/*
 * Sets intPar to 2 on its own object's animator, if it has one.
 */
#include "game/hero/MainCameraHeroScript.h"

#include "engine/anim/Animator.h"

namespace gh {

void MainCameraHeroScript::endJumpPortalAnimation() {
    if (eng::Animator* a = getComponent<eng::Animator>()) a->setInteger("intPar", 2);
}

}  // namespace gh
