#pragma once

#include <string>

namespace eng {
class GameObject;
}

namespace gh {

// The count label of a cell or a hand slot: nothing below 2, "99+" from 100.
struct AmountLabel {
    // The label's text; empty when the label is hidden.
    static std::string text(int amount);
    // Shows or hides the label object and writes its text.
    static void apply(eng::GameObject* label, int amount);
};

}  // namespace gh
