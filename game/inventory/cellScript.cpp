/*
 * Turns a finger press on a cell into a request to InventoryManager, and shows the look it is told
 * to by switching objects on and off. The press itself changes no look; that takes a call of
 * setState.
 */
#include "game/inventory/cellScript.h"

#include "engine/core/Log.h"
#include "engine/ui/EventTrigger.h"
#include "game/inventory/InventoryManager.h"
#include "game/sound/SoundManager.h"
#include "game/ui/AmountLabel.h"

namespace gh {

namespace {
void show(const eng::Ref<eng::GameObject>& r, bool on) {
    if (eng::GameObject* go = r.get()) go->setActive(on);
}
}  // namespace

void cellScript::awake() {
    auto* trigger = getComponent<eng::EventTrigger>();
    // Added when the object has none, so a cell answers presses either way.
    if (!trigger) trigger = gameObject().addComponent<eng::EventTrigger>();
    trigger->addListener(eng::PointerEventType::PointerDown,
                         eng::Delegate<>::bind<&cellScript::pressed>(this));
}

void cellScript::pressed() {
    if (InventoryManager* inv = InventoryManager::Instance.get())
        inv->itemPrecced(ind);
    else
        eng::log::debug("no inventory manager: press on cell {} ignored", ind);
    SoundManager::PlaySound(127);
}

void cellScript::setState(int state) {
    // Checked before state_ is written, so a bad value keeps both the look and shownState.
    if (state < 1 || state > 3) return;
    state_ = state;
    show(activeState, state == 1);
    show(notActiveState, state == 2);
    show(emptyActiveState, state == 3);
    show(handIndicatorGo, state == 1);
}

void cellScript::setAmount(int amount) {
    AmountLabel::apply(amountTextGO.get(), amount);
}

}  // namespace gh
