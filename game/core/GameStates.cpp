/*
 * Keeps the live values of one game space in a table that initStates builds from the space's
 * catalogue and the preference store. GameSettings::currGameSpace has to be set before that call,
 * since it picks both the catalogue and the suffix of the save keys. Afterwards the accessors work
 * by state index, and a rejected index is logged and reads as 1. A state can be blocked with -1
 * for a while, its former value waiting in prevValue until it is restored or a new value is set.
 */
#include "game/core/GameStates.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/core/EventManager.h"
#include "game/core/GameSettings.h"

namespace gh {

const std::vector<std::string>& GameStates::space0Names() {
// Stays defined for space1Names as well, which is why the #undef comes after that function.
#define GH_NAME_ENTRY(n) #n,
    static const std::vector<std::string> names{GH_STATES_SPACE0(GH_NAME_ENTRY)};
    return names;
}

const std::vector<std::string>& GameStates::space1Names() {
    static const std::vector<std::string> names{GH_STATES_SPACE1(GH_NAME_ENTRY)};
    return names;
#undef GH_NAME_ENTRY
}

void GameStates::awake() {
    if (!Instance) Instance = this;
}

const GameStatesSpase* GameStates::catalogue(int spaceInd) const {
    if (spaceInd < 0 || spaceInd >= static_cast<int>(gameStateSpasesData.size())) return nullptr;
    return gameStateSpasesData[spaceInd].get();
}

void GameStates::initStates() {
    const int space = GameSettings::currGameSpace;
    const GameStatesSpase* cat = catalogue(space);
    // Clearing before the catalogue check means a missing catalogue leaves an empty table and a
    // count of 0, so checkIndex refuses every index instead of serving the previous space's
    // values.
    gameStatesValue.clear();
    eventNames_.clear();
    gameStatesCount = 0;
    if (!cat) {
        eng::log::error("GameStates: no state catalogue for game space {}", space);
        return;
    }
    const std::string& spaceName = GameSettings::getSpaceNameByInd(space);
    eng::Prefs& prefs = eng::Prefs::instance();
    gameStatesCount = static_cast<int>(cat->states.size());
    gameStatesValue.resize(cat->states.size());
    eventNames_.reserve(cat->states.size());
    for (int i = 0; i < gameStatesCount; ++i) {
        GameStateValue& v = gameStatesValue[i];
        v.prevValue = 1;
        v.propName = cat->states[i].stateName + spaceName;
        // A state without a saved value starts at 1, because 0 is the "NOT USE" entry.
        v.propValue = prefs.hasKey(v.propName) ? prefs.getInt(v.propName, 1) : 1;
        eventNames_.push_back(std::to_string(i));
    }
}

bool GameStates::checkIndex(int ind) const {
    if (ind >= 0 && ind < gameStatesCount) return true;
    eng::log::error("GameStates: state index {} outside 0..{}", ind, gameStatesCount - 1);
    return false;
}

int GameStates::getGameStateValue(int ind) const {
    return checkIndex(ind) ? gameStatesValue[ind].propValue : 1;
}

// The value is stored, and saved if asked, before the event goes out, so a listener that reads the
// state back gets the new one. The event fires even when the value is unchanged. prevValue is left
// alone, and setting a blocked state ends its block.
void GameStates::setGameStateValue(int ind, int val, bool needSave, bool isHeroMadeEvent) {
    if (!checkIndex(ind)) return;
    GameStateValue& v = gameStatesValue[ind];
    v.propValue = val;
    if (needSave) eng::Prefs::instance().setInt(v.propName, v.propValue);
    EventManager::TriggerEvent(eventNames_[ind], isHeroMadeEvent);
}

void GameStates::loadGameStateValue(int ind) {
    if (!checkIndex(ind)) return;
    GameStateValue& v = gameStatesValue[ind];
    const eng::Prefs& prefs = eng::Prefs::instance();
    if (prefs.hasKey(v.propName)) v.propValue = prefs.getInt(v.propName, v.propValue);
}

void GameStates::setTempGameStateValue(int ind) {
    if (!checkIndex(ind)) return;
    GameStateValue& v = gameStatesValue[ind];
    // A second block must not overwrite the remembered value: 2 becomes -1 with prevValue 2, and
    // without this return the next call would make prevValue -1 too.
    if (v.propValue == tempGameStateValue) return;
    v.prevValue = v.propValue;
    v.propValue = tempGameStateValue;
}

int GameStates::getSettledGameStateValue(int ind) const {
    if (!checkIndex(ind)) return 1;
    const GameStateValue& v = gameStatesValue[ind];
    return v.propValue == tempGameStateValue ? v.prevValue : v.propValue;
}

int GameStates::getPrevGameStateValue(int ind) const {
    return checkIndex(ind) ? gameStatesValue[ind].prevValue : 1;
}

// Neither saves nor announces. On a state that is not blocked it still overwrites: value 2 with
// prevValue 1 goes back to 1.
void GameStates::setPrevGameStateValue(int ind) {
    if (!checkIndex(ind)) return;
    gameStatesValue[ind].propValue = gameStatesValue[ind].prevValue;
}

void GameStates::releaseTempStates() {
    for (GameStateValue& v : gameStatesValue)
        if (v.propValue == tempGameStateValue) v.propValue = v.prevValue;
}

// Removes stored keys only; if the space is the current one, its live table keeps the old values
// until initStates runs again.
void GameStates::deleteProgress(int spaceInd) {
    const GameStatesSpase* cat = catalogue(spaceInd);
    if (!cat) {
        eng::log::error("GameStates: no state catalogue for game space {}", spaceInd);
        return;
    }
    const std::string& spaceName = GameSettings::getSpaceNameByInd(spaceInd);
    eng::Prefs& prefs = eng::Prefs::instance();
    for (const auto& item : cat->states) {
        const std::string key = item.stateName + spaceName;
        if (prefs.hasKey(key)) prefs.deleteKey(key);
    }
}

}  // namespace gh
