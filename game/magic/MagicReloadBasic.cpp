/*
 * Maps each magic to its console name and to the game state that records its possession, and reads
 * and writes that state. The index comes from the settings object and the value from the state
 * table, so both must be there for a real answer; otherwise reads fall back to "not owned" and
 * writes are dropped. Nothing is cached here.
 */
#include "game/magic/MagicReloadBasic.h"

#include "game/core/GameSettings.h"
#include "game/core/GameStates.h"
#include "game/interaction/GameControlScript.h"

namespace gh {

void MagicReloadBasic::initOnInstantiate(GameControlScript* hud, eng::GameObject* btnsContainer) {
    gameControlScript = hud;
    btnsContainerGO = btnsContainer;
}

void MagicReloadBasic::resetCurrTouchListener() {
    if (GameControlScript* h = gameControlScript.get()) h->resetCurrTouchListener();
}

const char* MagicReloadBasic::magicName(Magic m) {
    switch (m) {
        case Magic::froze:
            return "froze";
        case Magic::mouse:
            return "mouse";
        case Magic::maska:
            return "maska";
        case Magic::mantiya:
            return "mantiya";
    }
    return "";
}

// The match is exact, case included. On failure `out` keeps the caller's value, so the result must
// be checked first.
bool MagicReloadBasic::magicOfName(const std::string& name, Magic& out) {
    for (Magic m : {Magic::froze, Magic::mouse, Magic::maska, Magic::mantiya})
        if (name == magicName(m)) {
            out = m;
            return true;
        }
    return false;
}

int MagicReloadBasic::stateIndex(Magic m) {
    const GameSettings* s = GameSettings::Instance.get();
    if (!s) return -1;
    switch (m) {
        case Magic::froze:
            return s->haveMagicFroze;
        case Magic::mouse:
            return s->haveMagicMouse;
        case Magic::maska:
            return s->haveMaska;
        case Magic::mantiya:
            return s->haveMantiya;
    }
    // -1 stands for "no index"; stateOf and setStateOf pass it through isValidIndex before they
    // use it.
    return -1;
}

int MagicReloadBasic::stateOf(Magic m) {
    const GameStates* st = GameStates::Instance.get();
    const int i = stateIndex(m);
    // The fallback 1 equals notOwned, so without settings or a loaded table a magic counts as not
    // owned.
    return st && st->hasTable() && st->isValidIndex(i) ? st->getSettledGameStateValue(i) : 1;
}

void MagicReloadBasic::setStateOf(Magic m, int value) {
    GameStates* st = GameStates::Instance.get();
    const int i = stateIndex(m);
    if (st && st->hasTable() && st->isValidIndex(i)) st->setGameStateValue(i, value, true, true);
}

}  // namespace gh
