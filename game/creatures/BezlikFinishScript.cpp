/*
 * Lets a figure take a crystal from the hero's hand and return it, with the game state at
 * myIndInGameStates recording what it holds. A press stores or releases the crystal, sets "intPar"
 * and clears mayPress. endTake() and endAnyOtdaet() set the following animation and allow presses
 * again one second later. On enabling, the held crystal's animation and sound loop are restored
 * from the state.
 */
#include "game/creatures/BezlikFinishScript.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/core/GameStates.h"
#include "game/core/Seam.h"
#include "game/creatures/CreatureSupport.h"
#include "game/creatures/ICreatureLocation.h"
#include "game/inventory/InventoryManager.h"

namespace gh {

namespace {
ICreatureLocation* location(const char* call) {
    return Seam<ICreatureLocation>::get(call);
}
// Crystals are items 16 to 19 and become states 3 to 6, so item 16 gives 3 (red). Anything else
// gives 0, which pressedMe() takes as no crystal.
int heldValue(int item) {
    return item >= 16 && item <= 19 ? item - BezlikFinishScript::crystalItemOffset : 0;
}
}  // namespace

// The result is one below the first value of its group: blue uses 1 to 6, red 7 to 12, green 13 to
// 18 and yellow 19 to 24. States that hold no crystal give -1, which callers use as a test.
int BezlikFinishScript::animBase(int value) {
    switch (value) {
        case 4:  // blue
            return 0;
        case 3:  // red
            return 6;
        case 6:  // green
            return 12;
        case 5:  // yellow
            return 18;
        default:
            return -1;
    }
}

void BezlikFinishScript::onEnable() {
    startSequence(restoreAtEndOfFrame());
}

eng::Sequence BezlikFinishScript::restoreAtEndOfFrame() {
    co_await eng::endOfFrame();
    const int s = creature::state(myIndInGameStates);
    if (s == empty) {
        setIntPar(0);
    } else if (animBase(s) >= 0) {
        // A held red crystal resumes at 6 + 5 = 11 if red is the target, and at 6 + 2 = 8 if not.
        const bool right = s == myTargetState;
        setIntPar(animBase(s) + (right ? 5 : 2));
        startLoop(right);
    }
}

void BezlikFinishScript::pressedMe() {
    // Presses count only while the portal state is 1 and no exchange is under way.
    if (creature::state(st(GameStates::gameStatesSpace0::portal_K0)) != 1 || !mayPress) return;
    InventoryManager* inv = InventoryManager::Instance.get();
    if (!inv) return;
    const int s = creature::state(myIndInGameStates);
    if (s == empty) {
        const int item = inv->InHandItemInd();
        const int value = heldValue(item);
        if (!value) return;
        inv->removeItemFromInventory(item);
        creature::setState(myIndInGameStates, value);
        mayPress = false;
        const bool right = value == myTargetState;
        // Red given to a red figure plays 6 + 4 = 10; blue given to it plays 0 + 1 = 1.
        setIntPar(animBase(value) + (right ? 4 : 1));
        creature::playSound(right ? 122 : 119);
        // Called after the new state is stored, so the portal check can see this crystal.
        if (ICreatureLocation* l = location("checkPortalState")) l->checkPortalState();
        return;
    }
    // A bound figure (state 1) stops at the first test. Room is checked before anything changes,
    // because the crystal reaches the inventory only after the delay.
    if (animBase(s) < 0 || !inv->hasEmptyCell(s + crystalItemOffset)) return;
    mayPress = false;
    if (s == myTargetState) {
        setIntPar(animBase(s) + 6);
        if (ICreatureLocation* l = location("stopSoundBezlikKristActive"))
            l->stopSoundBezlikKristActive();
        creature::playSound(123);
        // The state keeps the crystal until giveBack() ends its wait: 4 seconds for the right one,
        // 1.7 for a wrong one.
        startSequence(giveBack(s, 4.0f));
    } else {
        setIntPar(animBase(s) + 3);
        if (ICreatureLocation* l = location("stopSoundBezlikKristNotActive"))
            l->stopSoundBezlikKristNotActive();
        creature::playSound(120);
        startSequence(giveBack(s, 1.7f));
    }
}

eng::Sequence BezlikFinishScript::giveBack(int value, float delay) {
    co_await eng::seconds(delay);
    creature::setState(myIndInGameStates, empty);
    if (InventoryManager* inv = InventoryManager::Instance.get())
        inv->addItemToInventory(value + crystalItemOffset, 0.1f);
    if (ICreatureLocation* l = location("checkPortalState")) l->checkPortalState();
}

void BezlikFinishScript::endAnyOtdaet() {
    setIntPar(0);
    startSequence(allowPressLater());
}

void BezlikFinishScript::endTake(int value, bool right) {
    setIntPar(animBase(value) + (right ? 5 : 2));
    startLoop(right);
    startSequence(allowPressLater());
}

void BezlikFinishScript::startLoop(bool right) {
    // The seam is asked once, with the name of the call about to be made, so a skipped call is
    // logged correctly.
    if (ICreatureLocation* l =
            location(right ? "playSoundBezlikKristActive" : "playSoundBezlikKristNotActive")) {
        if (right)
            l->playSoundBezlikKristActive();
        else
            l->playSoundBezlikKristNotActive();
    }
}

eng::Sequence BezlikFinishScript::allowPressLater() {
    co_await eng::seconds(1.0f);
    mayPress = true;
}

void BezlikFinishScript::setIntPar(int v) {
    if (auto* a = getComponent<eng::Animator>()) a->setInteger("intPar", v);
}

}  // namespace gh
