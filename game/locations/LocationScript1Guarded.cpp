// The hearts of K26 that their dementor guards, and the key of zone 1's second passage that a
// dementor guards while its master in K6 still moves.

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/GameStates.h"
#include "game/core/decEnergyType.h"
#include "game/hero/HeroScript.h"
#include "game/interaction/LocationManager.h"
#include "game/inventory/InventoryManager.h"
#include "game/locations/LocationScript1.h"

namespace gh {

namespace {

using S = GameStates::gameStatesSpace0;
constexpr int idx(S s) {
    return static_cast<int>(s);
}

constexpr int heart5Item = 13;
constexpr int heart6Item = 14;
constexpr int keyProhod2Item = 32;
constexpr int hintHeart5 = 81;
constexpr int hintHeart6 = 83;
constexpr int hintKeyProhod2 = 112;
constexpr int greenInSlot = 4;
constexpr int yellowInSlot = 5;

bool mantleWorn() {
    const LocationManager* lm = LocationManager::Instance.get();
    return lm && lm->isEqualGameControlType(LocationManager::GameControlType::mantiya);
}

}  // namespace

void LocationScript1::pressedHeartDementor5_k26() {
    pressHeartK26(idx(S::heartDementor5_K26), heart5Item, idx(S::kristalSlot_K26_2), yellowInSlot,
                  hintHeart5);
}

void LocationScript1::pressedHeartDementor6_k26() {
    pressHeartK26(idx(S::heartDementor6_K26), heart6Item, idx(S::kristalSlot_K26_1), greenInSlot,
                  hintHeart6);
}

// The right crystal in its slot, or the mantle, keeps the dementor away; without either it comes
// for the hand that reaches for the heart.
void LocationScript1::pressHeartK26(int heartState, int item, int slot, int crystal, int hintId) {
    if (getState(slot) != crystal && !mantleWorn()) {
        show(DementorK26GO, true);
        startSequence(hideDementorK26Later());
    } else if (InventoryManager* inv = InventoryManager::Instance.get();
               inv && inv->hasEmptyCell(item)) {
        setState(heartState, 2, true, true);
        inv->addItemToInventory(item, 0.1f);
        hint(hintId);
    }
    // Both taken; a heart already burnt counts as taken, or the order of the two would matter.
    if (getState(idx(S::heartDementor5_K26)) >= 2 && getState(idx(S::heartDementor6_K26)) >= 2)
        setState(idx(S::spirit18), 3, true, true);
}

eng::Sequence LocationScript1::hideDementorK26Later() {
    co_await eng::seconds(4.0f);
    show(DementorK26GO, false);
}

void LocationScript1::pressedKeyProhod2Zone1() {
    if (getState(idx(S::dementor1_K6)) != 3 && !mantleWorn()) {
        startSequence(keyProhod2DementorStrikes());
        return;
    }
    setState(idx(S::keyProhod2Zone1), 2, true, true);
    InventoryManager* inv = InventoryManager::Instance.get();
    if (inv && inv->hasEmptyCell(keyProhod2Item)) {
        inv->addItemToInventory(keyProhod2Item, 0.1f);
        hint(hintKeyProhod2);
    }
}

eng::Sequence LocationScript1::keyProhod2DementorStrikes() {
    show(DementorKeyProhod2GO, true);
    HeroScript* hero = heroGO ? heroGO->getComponentInChildren<HeroScript>(true) : nullptr;
    if (hero && lockAtPointDementorKeyProhod2GO && cameraK1SpawnPointGO)
        hero->DamageHeroAndMoveTCell(&lockAtPointDementorKeyProhod2GO->transform(),
                                     &cameraK1SpawnPointGO->transform(), 0.6f,
                                     decEnergyType::damageDementor);
    else
        eng::log::error("LocationScript1: the key dementor's attack lacks the hero or its points");
    intPar(DementorKeyProhod2Animator0, 1);
    sound(28);
    co_await eng::seconds(5.0f);
    show(DementorKeyProhod2GO, false);
}

}  // namespace gh
