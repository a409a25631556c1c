#include "game/puzzles/UnblockItemScript.h"

#include "game/puzzles/UnblockMiniGameScript.h"

namespace gh {

void UnblockItemScript::init(int _itemInd, UnblockMiniGameScript* _gameScript) {
    itemInd = _itemInd;
    gameScript = _gameScript;
}

void UnblockItemScript::onPointerDown(eng::PointerEventData& e) {
    // The block follows the finger from the first pixel, not after a drag threshold.
    e.useDragThreshold = false;
    if (UnblockMiniGameScript* g = gameScript.get())
        g->itemPointerDown(itemInd, e.position, e.pointerId);
}

void UnblockItemScript::onDrag(eng::PointerEventData& e) {
    if (UnblockMiniGameScript* g = gameScript.get()) g->dragPointer(e.position, e.pointerId);
}

void UnblockItemScript::onPointerUp(eng::PointerEventData& e) {
    if (UnblockMiniGameScript* g = gameScript.get()) g->itemPointerUp(e.pointerId);
}

}  // namespace gh
