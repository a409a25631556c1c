#pragma once

#include <string>
#include <vector>

namespace gh {

// One entry of a state catalogue: the state's name (the stem of its save key) and the names
// of its values; value 0 is always "NOT USE".
struct GameStateItem {
    static constexpr const char* emptyName = "NULL";

    std::string stateName = emptyName;
    std::vector<std::string> stateValue{"NOT USE"};

    bool isEmpty() const { return stateName == emptyName; }
    void setAsNewState(int Ind);
    bool IsCorrectState(int ind) const {
        return ind >= 0 && ind < static_cast<int>(stateValue.size());
    }
    std::vector<std::string> getValuesNamesEditor() const;
    std::vector<int> getValuesIndsEditor() const;
};

// The ordered catalogue of one game space; an entry's position is its state index.
struct GameStatesSpase {
    std::vector<GameStateItem> states;
};

// The live value of one state.
struct GameStateValue {
    int propValue = 1;
    std::string propName;  // the save key
    int prevValue = 1;
};

}  // namespace gh
