#pragma once

#include "engine/core/Component.h"
#include "engine/time/Sequence.h"

namespace gh {

// One of the four faceless figures before the portal: it takes a crystal from the hero's
// hand and holds it, gladly when it is its own, and gives it back when touched again.
class BezlikFinishScript : public eng::Component {
  public:
    int myIndInGameStates = 0;
    int myTargetState = 3;
    bool mayPress = true;

    // State values: 1 bound, 2 empty-handed, 3 red, 4 blue, 5 yellow, 6 green (item - 13).
    static constexpr int empty = 2;
    static constexpr int crystalItemOffset = 13;

    void onEnable() override;
    bool wantsFrameCalls() const override { return false; }

    void pressedMe();
    void endAnyOtdaet();
    void endBeretSin() { endTake(4, false); }
    void endBeretActSin() { endTake(4, true); }
    void endBeretKrasn() { endTake(3, false); }
    void endBeretActKrasn() { endTake(3, true); }
    void endBeretZel() { endTake(6, false); }
    void endBeretActZel() { endTake(6, true); }
    void endBeretJelt() { endTake(5, false); }
    void endBeretActJelt() { endTake(5, true); }

    // The first of the six "intPar" values of a crystal held as `value` (take wrong; then
    // hold wrong, give back wrong, take right, hold right, give back right).
    static int animBase(int value);

  private:
    void setIntPar(int v);
    void endTake(int value, bool right);
    void startLoop(bool right);
    eng::Sequence restoreAtEndOfFrame();
    eng::Sequence allowPressLater();
    eng::Sequence giveBack(int value, float delay);
};

}  // namespace gh
