/*
 * Shows one of two bodies: dementorSkinGo while the control type is maska, prizrakNGo otherwise.
 * Starting, re-enabling and control type changes all request the choice through applyNextFrame,
 * and update turns the visible body to the hero, with a limit by type for prizrakNGo.
 */
#include "game/creatures/PrizrakNScript.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/MyEventsNames.h"
#include "game/creatures/CreatureSupport.h"
#include "game/creatures/GuardianSupport.h"
#include "game/interaction/LocationManager.h"

namespace gh {

namespace {
EventListener changed(PrizrakNScript* s) {
    return EventListener::bind<&PrizrakNScript::gameControlTypeChanged>(s);
}
bool maskOn() {
    // Without a LocationManager the mask counts as off.
    const LocationManager* lm = LocationManager::Instance.get();
    return lm && lm->isEqualGameControlType(LocationManager::GameControlType::maska);
}
}  // namespace

void PrizrakNScript::onEnable() {
    creature::listen(MyEventsNames::GAME_CONTROL_TYPE_CHANGED, changed(this));
    // Changes made while disabled were not heard, so the choice is made again. On the first
    // enabling, start does this instead.
    if (started()) startSequence(applyNextFrame());
}

void PrizrakNScript::onDisable() {
    creature::stopListening(MyEventsNames::GAME_CONTROL_TYPE_CHANGED, changed(this));
}

void PrizrakNScript::start() {
    startSequence(applyNextFrame());
}

void PrizrakNScript::gameControlTypeChanged(const std::string&, bool) {
    startSequence(applyNextFrame());
}

eng::Sequence PrizrakNScript::applyNextFrame() {
    // The mode is read a frame after the request, so a change made later in the same frame is
    // still seen.
    co_await eng::nextFrame();
    apply();
}

void PrizrakNScript::apply() {
    const bool mask = maskOn();
    creature::setActive(prizrakNGo.get(), !mask);
    creature::setActive(dementorSkinGo.get(), mask);
    // This also replaces a 4 or 5 left in intPar by the two methods at the end.
    if (!mask)
        if (eng::Animator* a = prizarkAnimator.get()) a->setInteger("intPar", type);
}

void PrizrakNScript::update() {
    eng::Transform* hero = creature::heroOf(heroTransform.get());
    if (!hero) return;
    targetToRotate = hero->position();
    // prizrakNGo follows the hero only for type 1; dementorSkinGo does so whatever the type.
    if (type == 1)
        if (eng::GameObject* g = prizrakNGo.get(); g && g->activeInHierarchy())
            creature::faceHorizontally(g->transform(), targetToRotate);
    if (maskOn())
        if (eng::GameObject* d = dementorSkinGo.get(); d && d->activeInHierarchy())
            creature::faceHorizontally(d->transform(), targetToRotate);
}

void PrizrakNScript::prizrakSetParitPortal() {
    if (eng::Animator* a = prizarkAnimator.get()) a->setInteger("intPar", 4);
}

void PrizrakNScript::prizraTransformTodemebtor() {
    if (eng::Animator* a = prizarkAnimator.get()) a->setInteger("intPar", 5);
}

}  // namespace gh
