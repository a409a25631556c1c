#include "game/locations/DoorPortalScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/EventManager.h"
#include "game/core/GameStates.h"
#include "game/core/IHintModel.h"
#include "game/core/IInGameUi.h"
#include "game/core/Seam.h"
#include "game/sound/SoundManager.h"

namespace gh {

namespace {

constexpr int monologFirstPortal = 156;  // monolog_65

void setActive(const eng::Ref<eng::GameObject>& go, bool on) {
    if (eng::GameObject* g = go.get()) g->setActive(on);
}

}  // namespace

int DoorPortalScript::portalState() const {
    GameStates* st = GameStates::Instance.get();
    return st && st->isValidIndex(portalDoorStateInd) ? st->getGameStateValue(portalDoorStateInd)
                                                      : 1;
}

void DoorPortalScript::setPortalState(int v) {
    GameStates* st = GameStates::Instance.get();
    if (st && st->isValidIndex(portalDoorStateInd))
        st->setGameStateValue(portalDoorStateInd, v, true, true);
}

// Listening starts with the first frame: before it the event bus may not exist yet.
void DoorPortalScript::onEnable() {
    if (started()) listen(true);
}

void DoorPortalScript::onDisable() {
    listen(false);
}

void DoorPortalScript::listen(bool on) {
    if (on == listening_) return;
    const auto l = EventListener::bind<&DoorPortalScript::touchBtnAction>(this);
    for (const auto& b : btnsArGO) {
        const eng::GameObject* g = b.get();
        if (!g) continue;
        if (on)
            EventManager::StartListening(g->name, l);
        else
            EventManager::StopListening(g->name, l);
    }
    listening_ = on;
}

void DoorPortalScript::start() {
    const std::size_t n = keyToOpenCombination.size();
    if (n == 0 || btnsArGO.size() != n || activeArGO.size() != n || notActiveArGO.size() != n)
        eng::log::error("DoorPortalScript on {}: {} symbols want as many buttons and looks",
                        gameObject().name, n);
    GameStates* st = GameStates::Instance.get();
    if (!st || !st->isValidIndex(portalDoorStateInd))
        eng::log::error("DoorPortalScript on {}: no state {} to open", gameObject().name,
                        portalDoorStateInd);
    currSymbStateAr.assign(n, 0);
    const bool opened = portalState() != 1;
    if (opened) currSymbStateAr = keyToOpenCombination;
    for (std::size_t i = 0; i < currSymbStateAr.size(); ++i) showSymbol(i);
    showButtons(!opened);
    showOpen(opened);
    listen(true);
}

void DoorPortalScript::touchBtnAction(const std::string& name, bool) {
    for (std::size_t i = 0; i < btnsArGO.size() && i < currSymbStateAr.size(); ++i)
        if (const eng::GameObject* g = btnsArGO[i].get(); g && g->name == name) return press(i);
}

void DoorPortalScript::press(std::size_t i) {
    currSymbStateAr[i] = currSymbStateAr[i] ? 0 : 1;
    showSymbol(i);
    SoundManager::PlaySound(66);
    if (currSymbStateAr != keyToOpenCombination) {
        setActive(doorsGO, false);
        setPortalState(1);
        return;
    }
    if (actionInd != -1)
        if (IHintModel* h = Seam<IHintModel>::get("completeAction"))
            h->completeAction(actionInd, true);
    showOpen(true);
    setPortalState(2);
    if (GameStates* st = GameStates::Instance.get();
        st && st->getGameStateValue(monologFirstPortal) == 1) {
        st->setGameStateValue(monologFirstPortal, 2, true, true);
        if (IInGameUi* ui = Seam<IInGameUi>::get("showMonologMsg")) ui->showMonologMsg(65);
    }
    SoundManager::PlaySound(67);
    showButtons(false);
}

void DoorPortalScript::showSymbol(std::size_t i) {
    const bool lit = i < currSymbStateAr.size() && currSymbStateAr[i] != 0;
    if (i < activeArGO.size()) setActive(activeArGO[i], lit);
    if (i < notActiveArGO.size()) setActive(notActiveArGO[i], !lit);
}

void DoorPortalScript::showButtons(bool on) {
    for (const auto& b : btnsArGO) setActive(b, on);
}

void DoorPortalScript::showOpen(bool open) {
    setActive(doorsGO, open);
    setActive(glazGO, !open);
}

}  // namespace gh
