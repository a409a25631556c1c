#include "game/locations/SymbolsK27Door18Script.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/time/Sequence.h"
#include "game/core/EventManager.h"
#include "game/core/GameStates.h"
#include "game/core/IHintModel.h"
#include "game/core/Seam.h"
#include "game/sound/SoundManager.h"

namespace gh {

namespace {

int doorValue() {
    return GameStates::Instance
               ? GameStates::Instance->getGameStateValue(SymbolsK27Door18Script::doorState)
               : 1;
}

void setDoor(int v) {
    if (GameStates::Instance)
        GameStates::Instance->setGameStateValue(SymbolsK27Door18Script::doorState, v, true, true);
}

void setActive(const eng::Ref<eng::GameObject>& go, bool on) {
    if (eng::GameObject* g = go.get()) g->setActive(on);
}

// A lock that just changed ignores presses for a moment, so a tap too many does not undo it.
eng::Sequence lockout(SymbolsK27Door18Script* s) {
    co_await eng::seconds(2.5f);
    s->mayTouch = true;
}

}  // namespace

// Listening starts with the first frame: before it the event bus may not exist yet.
void SymbolsK27Door18Script::onEnable() {
    if (started()) listen(true);
}

void SymbolsK27Door18Script::onDisable() {
    listen(false);
}

void SymbolsK27Door18Script::listen(bool on) {
    if (on == listening_) return;
    const auto l = EventListener::bind<&SymbolsK27Door18Script::touchBtnAction>(this);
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

void SymbolsK27Door18Script::start() {
    if (btnsArGO.size() != keyToOpenCombination.size() ||
        activeArGO.size() != keyToOpenCombination.size() ||
        notActiveArGO.size() != keyToOpenCombination.size())
        eng::log::error("SymbolsK27Door18Script on {}: {} symbols want as many buttons and looks",
                        gameObject().name, keyToOpenCombination.size());
    currSymbStateAr.assign(keyToOpenCombination.size(), 0);
    const bool opened = doorValue() != 1;
    if (opened) currSymbStateAr = keyToOpenCombination;
    for (std::size_t i = 0; i < currSymbStateAr.size(); ++i) showSymbol(i);
    showButtons(!opened);
    listen(true);
}

void SymbolsK27Door18Script::touchBtnAction(const std::string& name, bool) {
    if (!mayTouch) return;
    for (std::size_t i = 0; i < btnsArGO.size() && i < currSymbStateAr.size(); ++i)
        if (const eng::GameObject* g = btnsArGO[i].get(); g && g->name == name) return press(i);
}

void SymbolsK27Door18Script::press(std::size_t i) {
    currSymbStateAr[i] = currSymbStateAr[i] ? 0 : 1;
    showSymbol(i);
    SoundManager::PlaySound(66);
    const bool match = matches();
    const int door = doorValue();
    if (match && door == 1) {
        mayTouch = false;
        startSequence(lockout(this));
        setDoor(2);
        showButtons(false);
        if (IHintModel* h = Seam<IHintModel>::get("completeAction")) h->completeAction(openHint, true);
    } else if (!match && door == 2) {
        mayTouch = false;
        startSequence(lockout(this));
        setDoor(1);
    }
}

bool SymbolsK27Door18Script::matches() const {
    return currSymbStateAr == keyToOpenCombination;
}

void SymbolsK27Door18Script::showSymbol(std::size_t i) {
    const bool lit = i < currSymbStateAr.size() && currSymbStateAr[i] != 0;
    if (i < activeArGO.size()) setActive(activeArGO[i], lit);
    if (i < notActiveArGO.size()) setActive(notActiveArGO[i], !lit);
}

void SymbolsK27Door18Script::showButtons(bool on) {
    for (const auto& b : btnsArGO) setActive(b, on);
}

}  // namespace gh
