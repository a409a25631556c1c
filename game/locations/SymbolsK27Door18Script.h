#pragma once

#include "game/locations/SymbolButtonsLock.h"

namespace gh {

// The symbol lock of door 18 (K24 to K27): the painted pattern of K25 opens the door, and
// undoing it shuts the door again.
class SymbolsK27Door18Script : public SymbolButtonsLock {
  public:
    static constexpr int doorState = 118;  // doorStete18
    static constexpr int openHint = 85;

    SymbolsK27Door18Script() { keyToOpenCombination = {0, 0, 1, 1, 0, 0, 1, 0, 1}; }

    bool mayTouch = true;

    void start() override;

  protected:
    bool mayPress() const override { return mayTouch; }
    void pressed() override;
};

}  // namespace gh
