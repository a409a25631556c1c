/*
 * Opens the info menu on start, passes a consent press on to the ad service if there is one, and
 * removes the menu one second after hide begins its closing animation.
 */
#include "game/menus/MenuInfoScript.h"

#include "engine/anim/Animator.h"
#include "engine/content/SceneLoader.h"
#include "game/core/IAds.h"
#include "game/core/Seam.h"

namespace gh {

namespace {
constexpr float kHideSeconds = 1;
}

void MenuInfoScript::start() {
    // Without an advertising service there is no consent to give again.
    if (eng::GameObject* g = gdprContGO.get()) g->setActive(Seam<IAds>::attached());
    if (eng::Animator* a = animator.get()) a->setInteger("intPar", 1);
}

void MenuInfoScript::hide() {
    // Another press during that second must not schedule the removal again.
    if (hiding_) return;
    hiding_ = true;
    if (eng::Animator* a = animator.get()) a->setInteger("intPar", 2);
    eng::destroy(&gameObject(), kHideSeconds);
}

void MenuInfoScript::PessedOnPressedConsennt() {
    if (IAds* ads = Seam<IAds>::get("OnPressedConsennt")) ads->OnPressedConsennt();
}

}  // namespace gh
