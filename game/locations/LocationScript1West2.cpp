// The west's story rooms: the K11 cage of the first faceless one, the fires that burn the
// dementors' hearts, and Kolya's heart in K22 behind its six levers.

#include "engine/content/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/GameStates.h"
#include "game/core/decEnergyType.h"
#include "game/hero/HeroScript.h"
#include "game/inventory/InventoryManager.h"
#include "game/locations/LocationScript1.h"

namespace gh {

namespace {

using S = GameStates::gameStatesSpace0;
constexpr int idx(S s) {
    return static_cast<int>(s);
}

// A heart, the dementor it keeps alive, the hint its burning reports and the state of the
// place it was taken from (ash once burnt, so the house and its hints know it is gone), in the
// order the fire tries them.
struct HeartOf {
    int item;
    S dementor;
    int hint;
    S heart;
};
constexpr HeartOf hearts[] = {
    {9, S::dementor1_K6, 13, S::heartDementor1_K9},
    {11, S::dementor3_K21, 37, S::heartDementor3_K20},
    {10, S::dementor2_K23, 44, S::heartDementor2_K22},
    {12, S::dementor4_K24, 77, S::heartDementor4_K25},
    {13, S::dementor5_K24, 82, S::heartDementor5_K26},
    {14, S::dementor6_K24, 84, S::heartDementor6_K26},
    {15, S::dementor7_K24, 87, S::heartDementor7_K28},
};
constexpr int heartBurnt = 3;
constexpr int heart1Item = 9;
constexpr int heart2Item = 10;
constexpr int hintKolyaHeart = 43;
// The book page of portal room 3 shows the levers so, from the west.
constexpr int kolyaLevers[] = {1, 2, 1, 1, 1, 2};
constexpr int monologNoHeart = 78;

}  // namespace

// The cage is only bolted from outside; the faceless one inside wakes as the door swings, and
// the door is left open (nothing would shut it in again).
void LocationScript1::pressedDoorKletka_K11() {
    if (getState(idx(S::doorKletka_k11)) != 1) return;
    setState(idx(S::doorKletka_k11), 2, true, true);
    setState(idx(S::kletka_k11), 2, true, true);
    step(idx(S::bezlik1), 1, 2);
}

void LocationScript1::freeBezlikComplete1() {
    setState(idx(S::bezlikFinish1), 2, true, true);
    setState(idx(S::kletka_k11), 3, true, true);
    intPar(bezlik1Aimator, 2);
    startSequence(monologLater(4.0f, 40));
    sound(118);
    step(idx(S::devka8), 2, 3);
}

void LocationScript1::destroyHeartInFire(eng::GameObject* ogonTransform) {
    InventoryManager* inv = InventoryManager::Instance.get();
    bool burnt = false;
    for (const HeartOf& h : hearts) {
        if (burnt || !inv) break;
        if (getState(idx(h.dementor)) != 1 || inv->InHandItemInd() != h.item) continue;
        hint(h.hint);
        setState(idx(h.dementor), 2, true, true);
        inv->removeItemFromInventory(h.item);
        setState(idx(h.heart), heartBurnt, true, true);
        sound(79);
        if (h.item == heart1Item) setState(idx(S::monolog_26), 2, true, true);
        if (ogonTransform && vzrivHeartPrefab)
            eng::instantiate(vzrivHeartPrefab, ogonTransform->transform().position(),
                             ogonTransform->transform().rotation());
        else
            eng::log::error("LocationScript1: a heart burnt with no fire or explosion to show");
        if (getState(idx(S::monolog_74)) == 1) {
            setState(idx(S::monolog_74), 2, true, true);
            monolog(74);
        }
        burnt = true;
    }
    const bool allFour =
        getState(idx(S::dementor4_K24)) == 2 && getState(idx(S::dementor5_K24)) == 2 &&
        getState(idx(S::dementor6_K24)) == 2 && getState(idx(S::dementor7_K24)) == 2;
    if (allFour) step(idx(S::bezlik3AndDementors_K24), 1, 2);
    if (!burnt) monolog(monologNoHeart);
}

void LocationScript1::pressedHeratDementor2_k22() {
    bool right = true;
    for (int i = 0; i < 6; ++i)
        right = right && getState(idx(S::k22_richag_1) + i) == kolyaLevers[i];
    if (right) {
        InventoryManager* inv = InventoryManager::Instance.get();
        if (inv && inv->hasEmptyCell(heart2Item)) {
            setState(idx(S::heartDementor2_K22), 2, true, true);
            inv->addItemToInventory(heart2Item, 0.1f);
            hint(hintKolyaHeart);
        }
        step(idx(S::devka17), 2, 3);
        return;
    }
    if (!mayPressHeratDementor2_k22) return;
    mayPressHeratDementor2_k22 = false;
    startSequence(kolyaStrikes());
}

// Kolya guards his heart: a blow that throws the hero back to the K1 cell.
eng::Sequence LocationScript1::kolyaStrikes() {
    intPar(kolya_k22GO, 1);
    sound(22);
    co_await eng::seconds(0.2f);
    HeroScript* hero = heroGO ? heroGO->getComponentInChildren<HeroScript>(true) : nullptr;
    eng::Transform* cell = cameraK1SpawnPointGO ? &cameraK1SpawnPointGO->transform() : nullptr;
    // A blow that leaves the hero standing would let him press again at once: he faints and
    // wakes in the cell, like every scripted blow of the house.
    if (hero && cell)
        hero->DamageHeroAndMoveTCell(kolya_k22GO ? &kolya_k22GO->transform() : nullptr, cell, 0.0f,
                                     decEnergyType::damageKolya);
    else
        eng::log::error("LocationScript1: Kolya strikes and there is no hero or no K1 cell");
    co_await eng::seconds(0.3f);
    sound(21);
    co_await eng::seconds(1.0f);
    intPar(kolya_k22GO, 2);
    mayPressHeratDementor2_k22 = true;
}

}  // namespace gh
