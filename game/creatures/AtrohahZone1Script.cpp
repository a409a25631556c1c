/*
 * Drives the atronah's blow and its death from the game state at actionID, with "intPar" choosing
 * the animation. killHero() starts a timed strike; pressedMe() spends the pickaxe and leads to
 * killAtronah() after a delay. Since both waits leave time for the state to change, it is tested
 * again after them.
 */
#include "game/creatures/AtrohahZone1Script.h"

#include "engine/anim/Animator.h"
#include "game/creatures/CreatureSupport.h"
#include "game/inventory/InventoryManager.h"

namespace gh {

void AtrohahZone1Script::start() {
    // Already dead when the scene starts: show that without the death sound or hint.
    if (creature::state(actionID) == 2) setIntPar(4);
}

void AtrohahZone1Script::killHero() {
    if (creature::state(actionID) != 1) return;
    setIntPar(1);
    creature::playSound(351);
    startSequence(strikeSequence());
}

eng::Sequence AtrohahZone1Script::strikeSequence() {
    co_await eng::seconds(0.8f);
    creature::damageHero(decEnergyType::damageAtronah, spawnHeroPosAfterKill.get());
    co_await eng::seconds(0.3f);
    // Reached 1.1 seconds after the strike began. If the atronah died meanwhile, writing 2 would
    // replace the death value 3 or 5.
    if (creature::state(actionID) == 1) setIntPar(2);
}

void AtrohahZone1Script::pressedMe() {
    InventoryManager* inv = InventoryManager::Instance.get();
    // One pickaxe blow: a second press while it crumbles takes nothing more.
    if (!mayKillKirka || dying_ || !inv || inv->InHandItemInd() != kirka2) return;
    if (creature::state(actionID) != 1) return;
    // The state stays 1 until killAtronah() runs half a second later, so it cannot block a second
    // press by itself.
    dying_ = true;
    inv->removeItemFromInventory(kirka2);
    creature::playSound(311);
    startSequence(killByKirka());
}

eng::Sequence AtrohahZone1Script::killByKirka() {
    co_await eng::seconds(0.5f);
    killAtronah(true);
}

void AtrohahZone1Script::killAtronah(bool isKillByKirka) {
    // A death by the other means during the pickaxe delay ends here, so sound, state and hint
    // happen once.
    if (creature::state(actionID) != 1) return;
    setIntPar(isKillByKirka ? 5 : 3);
    creature::playSound(isKillByKirka ? 351 : 352);
    creature::setState(actionID, 2);
    creature::completeHint(actionInd);
}

void AtrohahZone1Script::setIntPar(int v) {
    if (eng::Animator* a = atronahAnimator.get()) a->setInteger("intPar", v);
}

}  // namespace gh
