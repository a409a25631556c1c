/*
 * Gives a catalogue entry placeholder content and lists its usable values, as labels and as bare
 * numbers in the same order.
 */
#include "game/core/GameStateItem.h"

namespace gh {

void GameStateItem::setAsNewState(int Ind) {
    (void)Ind;
    stateName = "NEW STATE  !!!!!!!!!!!!!!!";
    stateValue = {"NOT USE"};
}

std::vector<std::string> GameStateItem::getValuesNamesEditor() const {
    std::vector<std::string> out;
    // Starts at 1 to skip "NOT USE": values {"NOT USE", "a", "b"} give "1 a" and "2 b".
    for (std::size_t v = 1; v < stateValue.size(); ++v)
        out.push_back(std::to_string(v) + " " + stateValue[v]);
    return out;
}

std::vector<int> GameStateItem::getValuesIndsEditor() const {
    std::vector<int> out;
    for (std::size_t v = 1; v < stateValue.size(); ++v) out.push_back(static_cast<int>(v));
    return out;
}

}  // namespace gh
