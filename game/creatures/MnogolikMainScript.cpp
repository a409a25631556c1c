/*
 * Keeps a creature's live body and its ice block in step with the state stored under actionID.
 * awake() builds the preference keys, and initOnStart() restores the look for states 1, 2 and 3.
 * During play mnogolikZamoroz() sets state 2 and pressedMnogolikLed() moves it from 2 to 3. The
 * place of freezing is written to preferences, so placeIce() can put the block back there on a
 * later start.
 */
#include "game/creatures/MnogolikMainScript.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Prefs.h"
#include "game/creatures/CreatureSupport.h"
#include "game/inventory/InventoryManager.h"

namespace gh {

// The ID suffix gives each actionID its own position: 12 yields mnogolikLedPosxKEY12. The keys
// must be built before placeIce() or mnogolikZamoroz() uses them.
void MnogolikMainScript::awake() {
    const std::string n = std::to_string(actionID);
    mnogolikLedPosxKEY = "mnogolikLedPosxKEY" + n;
    mnogolikLedPosyKEY = "mnogolikLedPosyKEY" + n;
    mnogolikLedPoszKEY = "mnogolikLedPoszKEY" + n;
}

void MnogolikMainScript::initOnStart() {
    eng::GameObject* body = Mnogolikiy_ACTIVEGO.get();
    eng::GameObject* ice = MnogolikLed_ACTIVE_BTNGO.get();
    switch (creature::state(actionID)) {
        case 1:
            if (body) body->setActive(true);
            if (ice) ice->setActive(false);
            break;
        case 2:
            if (body) body->setActive(false);
            placeIce(true);
            setIceCollider(true);
            break;
        case 3:
            if (body) body->setActive(false);
            placeIce(true);
            setIceCollider(false);
            // Ice restored as already broken gets intPar 2, while a break during play sets 1 in
            // pressedMnogolikLed().
            if (eng::Animator* a = MnogolikLedAnimator.get()) a->setInteger("intPar", 2);
            break;
        // Any other state leaves both objects as they are.
        default:
            break;
    }
}

// The saved place is used only when all three coordinates exist, so a partial record is not mixed
// with zeros. Otherwise the ice goes to the body's position, and without a body it is shown where
// it already stands.
void MnogolikMainScript::placeIce(bool useSaved) {
    eng::GameObject* ice = MnogolikLed_ACTIVE_BTNGO.get();
    if (!ice) return;
    const eng::Prefs& p = eng::Prefs::instance();
    eng::GameObject* body = Mnogolikiy_ACTIVEGO.get();
    if (useSaved && p.hasKey(mnogolikLedPosxKEY) && p.hasKey(mnogolikLedPosyKEY) &&
        p.hasKey(mnogolikLedPoszKEY)) {
        mnogolikLedPosx = p.getFloat(mnogolikLedPosxKEY);
        mnogolikLedPosy = p.getFloat(mnogolikLedPosyKEY);
        mnogolikLedPosz = p.getFloat(mnogolikLedPoszKEY);
        ice->transform().setPosition({mnogolikLedPosx, mnogolikLedPosy, mnogolikLedPosz});
    } else if (body) {
        ice->transform().setPosition(body->transform().position());
    }
    ice->setActive(true);
}

void MnogolikMainScript::setIceCollider(bool on) {
    if (eng::Collider* c = MnogolikLedCollider.get()) c->setEnabled(on);
}

void MnogolikMainScript::mnogolikZamoroz() {
    eng::GameObject* body = Mnogolikiy_ACTIVEGO.get();
    // A second hit in the same step, or one on a body already hidden, changes nothing.
    if (!body || !body->activeSelf()) return;
    creature::setState(actionID, 2);
    const eng::Vec3 p = body->transform().position();
    mnogolikLedPosx = p.x;
    mnogolikLedPosy = p.y;
    mnogolikLedPosz = p.z;
    eng::Prefs& prefs = eng::Prefs::instance();
    prefs.setFloat(mnogolikLedPosxKEY, p.x);
    prefs.setFloat(mnogolikLedPosyKEY, p.y);
    prefs.setFloat(mnogolikLedPoszKEY, p.z);
    // Hiding the body is also what makes the activeSelf() check above turn away the next hit.
    body->setActive(false);
    if (eng::GameObject* ice = MnogolikLed_ACTIVE_BTNGO.get()) {
        ice->transform().setPosition(p);
        ice->transform().setRotation(body->transform().rotation());
        ice->setActive(true);
    }
    setIceCollider(true);
    creature::playSound(309);
    creature::completeHint(actionIndFroze);
}

void MnogolikMainScript::pressedMnogolikLed() {
    // Only standing ice breaks: a second press, or one on a living creature, does nothing.
    if (creature::state(actionID) != 2) return;
    creature::setState(actionID, 3);
    InventoryManager* inv = InventoryManager::Instance.get();
    if (isMnogolikZone0 && inv && inv->hasEmptyCell(keyZone0Door3))
        inv->addItemToInventory(keyZone0Door3, 0.1f);
    if (eng::Animator* a = MnogolikLedAnimator.get()) a->setInteger("intPar", 1);
    setIceCollider(false);
    creature::playSound(311);
    creature::completeHint(actionIndRazbil);
}

}  // namespace gh
