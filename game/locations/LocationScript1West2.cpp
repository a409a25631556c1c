// The west's story rooms: the K11 cage of the first faceless one and the fires that burn the
// dementors' hearts.

#include "engine/content/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/GameStates.h"
#include "game/inventory/InventoryManager.h"
#include "game/locations/LocationScript1.h"

namespace gh {

namespace {

using S = GameStates::gameStatesSpace0;
constexpr int idx(S s) {
    return static_cast<int>(s);
}

// A heart, the dementor it keeps alive and the hint its burning reports, in the order the fire
// tries them.
struct HeartOf {
    int item;
    S dementor;
    int hint;
};
constexpr HeartOf hearts[] = {
    {9, S::dementor1_K6, 13},   {11, S::dementor3_K21, 37}, {10, S::dementor2_K23, 44},
    {12, S::dementor4_K24, 77}, {13, S::dementor5_K24, 82}, {14, S::dementor6_K24, 84},
    {15, S::dementor7_K24, 87},
};
constexpr int heart1Item = 9;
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

}  // namespace gh
