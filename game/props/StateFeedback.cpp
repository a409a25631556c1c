/*
 * Gives feedback when a prop is pressed: a sound or a monolog, chosen by the current value of the
 * prop's state. PressListener subscribes to the event bus under its object's name while enabled,
 * and its subclasses act in touchMeAction only if the state is among statesAr. Two further
 * components change things instead of reporting them: one writes a game state, the other swaps a
 * closed object for an open one.
 */
#include <algorithm>

#include "engine/core/Log.h"
#include "game/core/EventManager.h"
#include "game/core/GameStates.h"
#include "game/core/IInGameUi.h"
#include "game/core/Seam.h"
#include "game/inventory/InventoryManager.h"
#include "game/props/ChangeGameStates.h"
#include "game/props/ChekIsCompleteScript.h"
#include "game/props/MonologNetotKeyNew.h"
#include "game/props/MonologOnTouchScriptNew.h"
#include "game/props/SoundOnConcreteStateNew.h"
#include "game/sound/SoundManager.h"

namespace gh {

namespace {
bool contains(const std::vector<int>& v, int x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}

void showMonolog(int ind) {
    if (IInGameUi* ui = Seam<IInGameUi>::get("showMonologMsg")) ui->showMonologMsg(ind);
}
}  // namespace

void PressListener::onEnable() {
    if (listening_) return;
    // A template made on its own has no bus and no presses to hear.
    if (!EventManager::IsAvailable()) {
        eng::log::debug("{}: no event bus, its presses go unheard", gameObject().name);
        return;
    }
    // The name is kept because onDisable must unsubscribe under the same key, even if the object
    // has been renamed in between.
    listenedName_ = gameObject().name;
    listening_ = true;
    EventManager::StartListening(listenedName_, EventListener::bind<&PressListener::onPress>(this));
}

void PressListener::onDisable() {
    if (!listening_) return;
    listening_ = false;
    EventManager::StopListening(listenedName_, EventListener::bind<&PressListener::onPress>(this));
}

bool PressListener::inListedState() const {
    return contains(statesAr, getState());
}

void SoundOnConcreteStateNew::touchMeAction(const std::string&, bool) {
    if (inListedState()) SoundManager::PlaySound(sound);
}

void MonologOnTouchScriptNew::touchMeAction(const std::string&, bool) {
    if (inListedState()) showMonolog(monologInd);
}

void MonologNetotKeyNew::touchMeAction(const std::string&, bool) {
    if (!inListedState()) return;
    const int inHand = InventoryManager::Instance ? InventoryManager::Instance->InHandItemInd() : 0;
    if (inHand == totKeyId) return;
    // With totKeyId 5 and NeTotKeyId {7}, holding 5 stays silent, 7 shows monologIndNOther, and 3
    // or an absent inventory (0) shows monologIndNetotKey.
    showMonolog(contains(NeTotKeyId, inHand) ? monologIndNOther : monologIndNetotKey);
}

void ChangeGameStates::setNewState() {
    if (GameStates::Instance)
        GameStates::Instance->setGameStateValue(actionID, targetState, true, true);
}

void ChekIsCompleteScript::show(bool closed) {
    if (eng::GameObject* c = clozeGO.get()) c->setActive(closed);
    if (eng::GameObject* o = openGO.get()) o->setActive(!closed);
}

}  // namespace gh
