/*
 * Passes state reads and writes on to the GameStates instance under this component's actionID, and
 * matches event names against that id. Without an instance the writes do nothing and the reads
 * give 1, so callers need no null check.
 */
#include "game/props/BasicSkinComponentNew.h"

#include <charconv>

#include "game/core/GameStates.h"

namespace gh {

void BasicSkinComponentNew::loadState() {
    if (GameStates::Instance) GameStates::Instance->loadGameStateValue(actionID);
}

int BasicSkinComponentNew::getState() const {
    return GameStates::Instance ? GameStates::Instance->getGameStateValue(actionID) : 1;
}

int BasicSkinComponentNew::getPrevState() const {
    return GameStates::Instance ? GameStates::Instance->getPrevGameStateValue(actionID) : 1;
}

void BasicSkinComponentNew::setTempGameStateValue() {
    if (GameStates::Instance) GameStates::Instance->setTempGameStateValue(actionID);
}

void BasicSkinComponentNew::setPrevGameStateValue() {
    if (GameStates::Instance) GameStates::Instance->setPrevGameStateValue(actionID);
}

std::string BasicSkinComponentNew::commentTextOf(const std::vector<std::string>& valueNames) {
    std::string text;
    // Starts at 1, so the name at index 0 is left out; an empty or one-element list gives an empty
    // text.
    for (std::size_t v = 1; v < valueNames.size(); ++v) {
        if (!text.empty()) text += "\n";
        text += std::to_string(v) + "-" + valueNames[v];
    }
    return text;
}

bool BasicSkinComponentNew::isMyStateEvent(const std::string& name) const {
    int n = 0;
    const char* b = name.data();
    const char* e = b + name.size();
    auto [p, ec] = std::from_chars(b, e, n);
    // The whole name must be a number: for actionID 12, "12" matches, while "12a", an empty name
    // or a number too large for int does not.
    return ec == std::errc() && p == e && n == actionID;
}

}  // namespace gh
