/*
 * Keeps a done flag per action of the current game space and mirrors the flags and the current
 * action in the prefs. initStates has to run before the rest is of use: it picks the space's data,
 * sorts the actions into location groups, restores the saved flags and subscribes to the states
 * the data waits for. Completions arrive through completeAction, called from outside or by the
 * state check, and a hint request runs findCurrAction and then showHint. Flags, groups and
 * currAction hold list indices, while completeAction takes an action id.
 */
#include "game/ui/HintManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/core/EventManager.h"
#include "game/core/GameSettings.h"
#include "game/core/GameStates.h"
#include "game/core/IAnalytics.h"
#include "game/core/MyEventsNames.h"
#include "game/core/Seam.h"
#include "game/ui/InGameUiManager.h"

namespace gh {

namespace {
const HintDataNew& emptyData() {
    static const HintDataNew d;
    return d;
}
std::string spaceName() {
    return GameSettings::getCurrSpaceName();
}
int currSpace() {
    return GameSettings::currGameSpace;
}
}  // namespace

void HintManager::awake() {
    if (Instance) return;
    Instance = this;
    registered_ = true;
    for (const auto& name : hintSpasesDataNames) {
        std::string error;
        auto d = HintDataNew::load(name, error);
        if (!d) {
            eng::log::error("HintManager: {}", error);
            d = std::make_shared<const HintDataNew>();
        }
        // An entry is added for each name even when its file is bad, so a position in
        // hintSpasesData stays equal to the space number.
        hintSpasesData.push_back(std::move(d));
    }
    Seam<IHintModel>::attach(this);
}

void HintManager::onDestroy() {
    if (!registered_) return;
    listenToStates(false);
    Seam<IHintModel>::detach(this);
    if (Instance.get() == this) Instance.reset();
}

const HintDataNew& HintManager::spaceData(int spaceInd) const {
    if (spaceInd < 0 || spaceInd >= static_cast<int>(hintSpasesData.size())) return emptyData();
    return *hintSpasesData[static_cast<std::size_t>(spaceInd)];
}

const HintDataNew& HintManager::CurrData() const {
    return currData_ ? *currData_ : spaceData(currSpace());
}

void HintManager::initStates() {
    const int space = currSpace();
    currData_ = space >= 0 && space < static_cast<int>(hintSpasesData.size())
                    ? hintSpasesData[static_cast<std::size_t>(space)]
                    : std::make_shared<const HintDataNew>();
    const HintDataNew& d = *currData_;
    actionCount = static_cast<int>(d.hintDataList.size());
    // One list per group name, group 0 included, holding list indices in data order; that order
    // decides which undone action comes first.
    locationInSpaceList.assign(d.locationInSpaceName.size(), {});
    for (int i = 0; i < actionCount; ++i) {
        const int g = d.hintDataList[static_cast<std::size_t>(i)].locationInSpace;
        if (g >= 0 && g < static_cast<int>(locationInSpaceList.size()))
            locationInSpaceList[static_cast<std::size_t>(g)].push_back(i);
    }
    const auto& prefs = eng::Prefs::instance();
    const std::string s = spaceName();
    isActionCompleteList.assign(static_cast<std::size_t>(actionCount), 0);
    for (int i = 0; i < actionCount; ++i) {
        // The key ends in the list index, not the action id: the sixth action of a space is stored
        // under its name + "ActionCompleteInd5". Inserting or moving actions in the data therefore
        // shifts saved progress.
        const std::string key = s + IS_ACTION_COMPLETE + std::to_string(i);
        if (prefs.hasKey(key))
            isActionCompleteList[static_cast<std::size_t>(i)] = prefs.getInt(key);
    }
    const std::string ck = s + CURR_ACTION;
    currAction = prefs.hasKey(ck) ? prefs.getInt(ck) : noAction;
    // A saved index the data no longer has (the content changed) means none.
    if (currAction < noAction || currAction >= actionCount) currAction = noAction;
    // Dropping the old subscriptions first keeps a second start from listening twice and lets go
    // of states only the former space waited for.
    listenToStates(false);
    listenToStates(true);
}

void HintManager::listenToStates(bool on) {
    const auto l = EventListener::bind<&HintManager::onStateChanged>(this);
    if (!on) {
        for (const auto& name : listenedStates_) EventManager::StopListening(name, l);
        listenedStates_.clear();
        return;
    }
    // States are listened to by number as text, state 12 under "12". Several conditions may wait
    // for the same state, so a name already taken is skipped.
    for (const auto& a : CurrData().hintDataList)
        for (const auto& w : a.doneWhen) {
            const std::string name = std::to_string(w.state);
            if (std::find(listenedStates_.begin(), listenedStates_.end(), name) !=
                listenedStates_.end())
                continue;
            EventManager::StartListening(name, l);
            listenedStates_.push_back(name);
        }
}

void HintManager::onStateChanged(const std::string&, bool) {
    completeReachedActions();
}

void HintManager::completeReachedActions() {
    const GameStates* gs = GameStates::Instance.get();
    if (!gs || !gs->hasTable() || actionCount == 0) return;
    const auto& list = CurrData().hintDataList;
    for (int i = 0; i < actionCount; ++i) {
        // Done actions are skipped, so a condition that stays true does not complete its action
        // again.
        if (isActionCompleteList[static_cast<std::size_t>(i)] == 1) continue;
        const auto& a = list[static_cast<std::size_t>(i)];
        for (const auto& w : a.doneWhen) {
            if (!gs->isValidIndex(w.state)) continue;
            const int v = gs->getSettledGameStateValue(w.state);
            if (std::find(w.values.begin(), w.values.end(), v) != w.values.end()) {
                // Goes through completeAction so the result is saved, reported and announced as
                // for a direct call; one matching condition is enough, hence the break.
                completeAction(a.actionInd, true);
                break;
            }
        }
    }
}

// Removes only the saved keys, with the action count of the space asked for; the flags in memory
// stay until initStates runs again.
void HintManager::deleteProgress(int spaceInd) {
    auto& prefs = eng::Prefs::instance();
    const std::string s = GameSettings::getSpaceNameByInd(spaceInd);
    const int n = static_cast<int>(spaceData(spaceInd).hintDataList.size());
    for (int i = 0; i < n; ++i) {
        const std::string key = s + IS_ACTION_COMPLETE + std::to_string(i);
        if (prefs.hasKey(key)) prefs.deleteKey(key);
    }
    if (prefs.hasKey(s + CURR_ACTION)) prefs.deleteKey(s + CURR_ACTION);
}

int HintManager::listIndexOf(int actionInd) const {
    const auto& list = CurrData().hintDataList;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].actionInd == actionInd) return static_cast<int>(i);
    return 0;
}

void HintManager::completeAction(int actionInd, bool needLogAnalitics) {
    eng::log::info("Hintmanager.completeAction-{}", actionInd);
    if (actionInd == -1) return;
    const int i = listIndexOf(actionInd);
    if (i >= actionCount) return;  // no data for this space
    auto& done = isActionCompleteList[static_cast<std::size_t>(i)];
    // A repeated call ends here, so saving, analytics and the progress event happen once per
    // action.
    if (done == 1) return;
    done = 1;
    auto& prefs = eng::Prefs::instance();
    const std::string s = spaceName();
    prefs.setInt(s + IS_ACTION_COMPLETE + std::to_string(i), 1);
    // A finished action must not stay current, or showHint could show it again.
    if (i == currAction) {
        currAction = noAction;
        prefs.setInt(s + CURR_ACTION, noAction);
    }
    const bool reported =
        std::find(mainActionListToAnalitics.begin(), mainActionListToAnalitics.end(), i) !=
        mainActionListToAnalitics.end();
    if (needLogAnalitics && reported)
        if (IAnalytics* a = Seam<IAnalytics>::get("Action_Complete"))
            a->postAnalytics("Action_Complete", "Action Ind", i);
    EventManager::TriggerEvent(MyEventsNames::PROGRESS_CHANGED, true);
}

// True for an empty list as well, so in a space without actions the hint button does nothing.
bool HintManager::isGameComplete() const {
    return std::all_of(isActionCompleteList.begin(), isActionCompleteList.end(),
                       [](int v) { return v == 1; });
}

void HintManager::findCurrAction() {
    // States moved while nobody listened (a save, the console) count too.
    completeReachedActions();
    // Group 1, the main line, is used when the hero's location cannot be read.
    int h = 1;
    const GameSettings* gs = GameSettings::Instance.get();
    if (gs && GameStates::Instance)
        h = GameStates::Instance->getSettledGameStateValue(gs->heroLocationState);
    auto firstUndone = [&](int group) {
        if (group < 0 || group >= static_cast<int>(locationInSpaceList.size())) return noAction;
        for (int i : locationInSpaceList[static_cast<std::size_t>(group)])
            if (isActionCompleteList[static_cast<std::size_t>(i)] != 1) return i;
        return noAction;
    };
    int found = firstUndone(h);
    // Suppose the hero is in group 2 with actions 4 and 7, and 4 is done: 7 is picked. Once both
    // are done the search starts over in group 1.
    if (found == noAction) found = firstUndone(1);
    // With nothing left in either group currAction keeps its former value.
    if (found == noAction) return;
    currAction = found;
    eng::Prefs::instance().setInt(spaceName() + CURR_ACTION, currAction);
}

const HintDataListNew* HintManager::currActionData() const {
    if (currAction < 0 || currAction >= actionCount) return nullptr;
    return &CurrData().hintDataList[static_cast<std::size_t>(currAction)];
}

void HintManager::hintPrecced() {
    if (isGameComplete()) return;
    findCurrAction();
    showHint();
}

void HintManager::showHint() {
    if (currAction == noAction) return;
    InGameUiManager* ui = InGameUiManager::Instance.get();
    if (!ui) {
        eng::log::warn("HintManager: no in-game interface to show hint {}", currAction);
        return;
    }
    ui->showHintPanel();
    if (IAnalytics* a = Seam<IAnalytics>::get("Show hint"))
        a->postAnalytics("Show hint", "ind", currAction);
}

// Two completions are left out of the count: with 10 actions and 6 done it is (6 - 2) / (10 - 2),
// 50 percent. max keeps a single completion at 0 instead of below it.
float HintManager::getProgressInPercent() {
    const int n = actionCount;
    const int c =
        static_cast<int>(std::count(isActionCompleteList.begin(), isActionCompleteList.end(), 1));
    // With two actions or fewer the uncounted pair is all there is.
    if (n <= 2)
        progress = n > 0 && c == n ? 100.0f : 0.0f;
    else
        progress = static_cast<float>(std::max(c - 2, 0)) / static_cast<float>(n - 2) * 100.0f;
    return progress;
}

}  // namespace gh
