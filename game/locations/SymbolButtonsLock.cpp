/*
 * Runs a panel of on/off symbols from two sides: a press flips one symbol and then hands over to
 * the derived lock's pressed(), while a change of the watched state redraws the whole panel.
 * startLock has to come first, as it sets the state index, sizes the symbol list and begins the
 * listening. shownOpened_ holds the look last drawn, which lets a repeated state event pass
 * without a redraw.
 */
#include "game/locations/SymbolButtonsLock.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/EventManager.h"
#include "game/core/GameStates.h"
#include "game/sound/SoundManager.h"

namespace gh {

namespace {
void setActive(const eng::Ref<eng::GameObject>& go, bool on) {
    if (eng::GameObject* g = go.get()) g->setActive(on);
}
}  // namespace

// Listening starts with the first frame: before it the event bus may not exist yet. Switched
// off it heard nothing, so it catches up on coming back.
void SymbolButtonsLock::onEnable() {
    if (!started()) return;
    listen(true);
    followState();
}

void SymbolButtonsLock::onDisable() {
    listen(false);
}

void SymbolButtonsLock::listen(bool on) {
    // Keeps subscriptions paired, so a repeated call adds or removes nothing. Removal reads the
    // button names and stateIndex_ afresh; changing either while listening would leave the old
    // subscription behind.
    if (on == listening_) return;
    const auto l = EventListener::bind<&SymbolButtonsLock::touchBtnAction>(this);
    for (const auto& b : btnsArGO) {
        const eng::GameObject* g = b.get();
        if (!g) continue;
        if (on)
            EventManager::StartListening(g->name, l);
        else
            EventManager::StopListening(g->name, l);
    }
    const auto s = EventListener::bind<&SymbolButtonsLock::stateChanged>(this);
    if (stateIndex_ >= 0) {
        if (on)
            EventManager::StartListening(std::to_string(stateIndex_), s);
        else
            EventManager::StopListening(std::to_string(stateIndex_), s);
    }
    listening_ = on;
}

int SymbolButtonsLock::lockState() const {
    const GameStates* st = GameStates::Instance.get();
    return st && st->isValidIndex(stateIndex_) ? st->getSettledGameStateValue(stateIndex_) : 1;
}

void SymbolButtonsLock::startLock(int stateIndex) {
    const std::size_t n = keyToOpenCombination.size();
    // A mismatch is logged but does not stop the lock. showSymbol and touchBtnAction check their
    // bounds, so a button beyond the pattern's length is simply ignored.
    if (n == 0 || btnsArGO.size() != n || activeArGO.size() != n || notActiveArGO.size() != n)
        eng::log::error("symbol lock on {}: {} symbols want as many buttons and looks",
                        gameObject().name, n);
    stateIndex_ = stateIndex;
    const bool opened = lockState() != 1;
    currSymbStateAr.assign(n, 0);
    if (opened) currSymbStateAr = keyToOpenCombination;
    // Drawn directly and not through showOpened: shownOpened_ starts false, so a shut lock would
    // return early there and never get its first look.
    for (std::size_t i = 0; i < currSymbStateAr.size(); ++i) showSymbol(i);
    showButtons(!opened);
    shownOpened_ = opened;
    onShownOpened(opened);
    listen(true);
}

void SymbolButtonsLock::stateChanged(const std::string&, bool) {
    followState();
}

void SymbolButtonsLock::followState() {
    if (stateIndex_ >= 0) showOpened(lockState() != 1);
}

void SymbolButtonsLock::showOpened(bool opened) {
    if (opened == shownOpened_) return;
    shownOpened_ = opened;
    // Opened from elsewhere it shows the pattern that opens it; shut, a blank panel to start on.
    if (opened)
        currSymbStateAr = keyToOpenCombination;
    else
        currSymbStateAr.assign(keyToOpenCombination.size(), 0);
    for (std::size_t i = 0; i < currSymbStateAr.size(); ++i) showSymbol(i);
    showButtons(!opened);
    onShownOpened(opened);
}

void SymbolButtonsLock::touchBtnAction(const std::string& name, bool) {
    if (!mayPress()) return;
    for (std::size_t i = 0; i < btnsArGO.size() && i < currSymbStateAr.size(); ++i) {
        const eng::GameObject* g = btnsArGO[i].get();
        if (!g || g->name != name) continue;
        // The flip comes before pressed(), so matches() sees the new panel: with pattern 0 1,
        // pressing the second button on 0 0 gives 0 1 and a match.
        currSymbStateAr[i] = currSymbStateAr[i] ? 0 : 1;
        showSymbol(i);
        SoundManager::PlaySound(66);
        pressed();
        return;
    }
}

void SymbolButtonsLock::showSymbol(std::size_t i) {
    const bool lit = i < currSymbStateAr.size() && currSymbStateAr[i] != 0;
    if (i < activeArGO.size()) setActive(activeArGO[i], lit);
    if (i < notActiveArGO.size()) setActive(notActiveArGO[i], !lit);
}

void SymbolButtonsLock::showButtons(bool on) {
    for (const auto& b : btnsArGO) setActive(b, on);
}

}  // namespace gh
