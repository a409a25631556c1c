#include "game/core/GameSettings.h"

#include "game/core/GameStates.h"

namespace gh {

const std::vector<std::string>& GameSettings::gameSpapsesNames() {
    static const std::vector<std::string> names{"space0scene2", "space1scene3"};
    return names;
}

void GameSettings::awake() {
    if (Instance) return;
    Instance = this;
}

const std::string& GameSettings::getCurrSpaceName() {
    return getSpaceNameByInd(currGameSpace);
}

const std::string& GameSettings::getSpaceNameByInd(int ind) {
    static const std::string none;
    const auto& n = gameSpapsesNames();
    return ind >= 0 && ind < static_cast<int>(n.size()) ? n[ind] : none;
}

void GameSettings::initSharedStates() {
    switch (currGameSpace) {
        case 0:
            heroLocationState = 172;
            haveMaska = 10;
            haveMantiya = 11;
            haveMagicFroze = 201;
            haveMagicMouse = 203;
            break;
        case 1:
            heroLocationState = 1;
            haveMaska = 2;
            haveMantiya = 3;
            haveMagicFroze = 4;
            haveMagicMouse = 5;
            break;
        default:
            break;
    }
}

void GameSettings::initStatesHintsInventoryOnStartGame(gameSpacesInd newSpaceInd) {
    currGameSpace = static_cast<int>(newSpaceInd);
    if (GameStates::Instance) GameStates::Instance->initStates();
    // The hint and inventory tables are built here once those managers exist.
    initSharedStates();
}

}  // namespace gh
