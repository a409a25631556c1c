/*
 * Drives the hands' Animator through the integer intPar and keeps their camera in step: on from
 * showHands, off once an attack or the hiding has ended.
 */
#include "game/interaction/playerHandsScript.h"

#include "engine/anim/Animator.h"

namespace gh {

void playerHandsScript::start() {
    setCamera(false);
}

void playerHandsScript::play(int intPar) {
    if (eng::Animator* a = handsAnimator.get()) a->setInteger("intPar", intPar);
}

void playerHandsScript::setCamera(bool on) {
    if (eng::GameObject* go = handsCameraGO.get()) go->setActive(on);
}

void playerHandsScript::showHands() {
    play(1);
    setCamera(true);
}

void playerHandsScript::endMoroz1Animation() {
    play(2);
}

void playerHandsScript::showFrozeAttack() {
    play(3);
}

void playerHandsScript::endAttackAnimation() {
    play(4);
    setCamera(false);
}

// The camera stays on here; endhideHands turns it off.
void playerHandsScript::hideHands() {
    play(5);
}

void playerHandsScript::endhideHands() {
    play(4);
    setCamera(false);
}

}  // namespace gh
