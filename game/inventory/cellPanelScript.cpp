/*
 * Turns show and hide requests into values of one animator parameter, and passes looks, counts and
 * pictures on to the cell that an index names. Pictures are tracked by item number in
 * itemsInPanelAr1, apart from the cells. The flight of a taken item runs as a sequence inside the
 * interface's own container, and button presses go on to InGameUiManager, which decides what
 * happens.
 */
#include "game/inventory/cellPanelScript.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "game/inventory/ItenAnimOnTakeScript.h"
#include "game/inventory/cellScript.h"
#include "game/ui/InGameUiManager.h"
#include "game/ui/ItemPicture.h"

namespace gh {

void cellPanelScript::awake() {
    if (!animator) animator = getComponent<eng::Animator>();
}

void cellPanelScript::start() {
    // Counts the references that are set, not the length of the list: 12 entries with one empty
    // give 11 and an error, but the panel still runs.
    const auto set = std::count_if(cellGO.begin(), cellGO.end(),
                                   [](const eng::Ref<eng::GameObject>& c) { return c.get(); });
    if (set != cellCount) eng::log::error("Неверное число ячеек в инвенторе");
}

void cellPanelScript::setIntPar(int v) {
    if (eng::Animator* a = animator.get()) a->setInteger("intPar", v);
}

void cellPanelScript::show() {
    shown_ = true;
    setIntPar(1);
}

void cellPanelScript::hide() {
    shown_ = false;
    setIntPar(2);
}

// Differs from hide only in the animator value, 3 instead of 2; isShown is false after both.
void cellPanelScript::fastHide() {
    shown_ = false;
    setIntPar(3);
}

// Gives null for an index outside the list, an unset entry or an object without a cellScript, so
// callers need a single check.
cellScript* cellPanelScript::cell(int cellInd) const {
    if (cellInd < 0 || cellInd >= static_cast<int>(cellGO.size())) return nullptr;
    eng::GameObject* go = cellGO[static_cast<std::size_t>(cellInd)].get();
    return go ? go->getComponent<cellScript>() : nullptr;
}

void cellPanelScript::setCellAmount(int cellInd, int cellAmount) {
    if (cellScript* c = cell(cellInd))
        c->setAmount(cellAmount);
    else
        eng::log::error("inventory panel: no cell {}", cellInd);
}

void cellPanelScript::setCellState(int cellInd, int cellstate) {
    if (cellScript* c = cell(cellInd))
        c->setState(cellstate);
    else
        eng::log::error("inventory panel: no cell {}", cellInd);
}

// The cell is checked before the old picture is touched, so a bad index leaves the item's present
// picture in place. Item 17 drawn in cell 2 and then in cell 5 ends with one picture, in cell 5.
void cellPanelScript::addItemSkin(int itemInd, int cellInd) {
    cellScript* c = cell(cellInd);
    eng::GameObject* cont = c ? c->itemContGo.get() : nullptr;
    if (!cont) {
        eng::log::error("inventory panel: no cell {} for item {}", cellInd, itemInd);
        return;
    }
    // One picture per item: a second add (the panel drawn again) replaces the first.
    if (auto it = itemsInPanelAr1.find(itemInd); it != itemsInPanelAr1.end()) {
        if (eng::GameObject* old = it->second.get()) eng::destroy(old);
        itemsInPanelAr1.erase(it);
    }
    eng::GameObject* picture = ItemPicture::instantiateFor(itemInd, &cont->transform());
    // The old entry is already gone here, so a failed creation leaves the item without a picture.
    if (!picture) return;
    picture->name = "itemIncell" + std::to_string(itemInd);
    itemsInPanelAr1[itemInd] = picture;
}

void cellPanelScript::removeItemSkin(int itemInd, int cellInd) {
    if (auto it = itemsInPanelAr1.find(itemInd); it != itemsInPanelAr1.end()) {
        if (eng::GameObject* go = it->second.get()) eng::destroy(go);
        itemsInPanelAr1.erase(it);
    }
    // 3 is the empty look, and it is set even if the item had no picture.
    setCellState(cellInd, 3);
}

void cellPanelScript::showTakeItemAnim(int itemInd, float delayForTakeAnim) {
    startSequence(takeItemAnim(itemInd, delayForTakeAnim));
}

eng::Sequence cellPanelScript::takeItemAnim(int itemInd, float delay) {
    co_await eng::seconds(delay);
    // Looked up after the wait, since the interface may have changed during it.
    InGameUiManager* ui = InGameUiManager::Instance.get();
    eng::GameObject* container = ui ? ui->itemAnimContainerGO.get() : nullptr;
    if (!container) {
        eng::log::debug("no item animation container: the take of item {} is not shown", itemInd);
        co_return;
    }
    eng::GameObject* copy = ItemPicture::instantiateFor(itemInd, &container->transform());
    if (!copy) co_return;
    auto* anim = copy->addComponent<ItenAnimOnTakeScript>();
    const eng::GameObject* target = targetForTakeItenAnimGO.get();
    // Without a target the second leg runs from the panel's position to itself, so the picture
    // just shrinks in place.
    const eng::Vec3 to = target ? target->transform().position() : transform().position();
    anim->takeAnim(transform().position(), to);
}

void cellPanelScript::pressedCloze() {
    if (InGameUiManager* ui = InGameUiManager::Instance.get()) ui->hideCellPanelPressed();
}

void cellPanelScript::pressedConfig() {
    if (InGameUiManager* ui = InGameUiManager::Instance.get()) ui->showConfigFromCellPanel();
}

void cellPanelScript::pressedToMenu() {
    if (InGameUiManager* ui = InGameUiManager::Instance.get()) ui->showAreYouSureGoToMenu();
}

}  // namespace gh
