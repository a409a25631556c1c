#pragma once

#include <vector>

#include "game/props/PressListener.h"

namespace gh {

// The monologue of a locked door pressed without its key: one for another key in the hand,
// one for no key at all. The right key is left to the door's touch action.
class MonologNetotKeyNew : public PressListener {
  public:
    int totKeyId = 0;
    std::vector<int> NeTotKeyId{1, 2, 3, 4, 5, 6, 7, 8, 31, 32, 33, 34, 35};
    int monologIndNetotKey = 34;
    int monologIndNOther = 75;
    void touchMeAction(const std::string& name, bool isHeroMadeEvent) override;
};

}  // namespace gh
