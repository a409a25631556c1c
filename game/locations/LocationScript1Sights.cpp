// Sights of the house that follow the story without logic of their own: Kolya in his room, the
// knight's mask of K2. Each follows the state that means it, also for a save made before the
// sight existed.

#include "game/core/GameStates.h"
#include "game/locations/LocationScript1.h"

namespace gh {

namespace {

using S = GameStates::gameStatesSpace0;
constexpr int idx(S s) {
    return static_cast<int>(s);
}

}  // namespace

void LocationScript1::reactSights(int index, int value) {
    switch (static_cast<S>(index)) {
        case S::doorStete8:
            // Door 8 opened wakes Kolya: he gets up and stands inside his door.
            if (value == 2) step(idx(S::kolya_K10), 1, 2);
            break;
        case S::haveMaska:
            // The mask won (owned or worn) is the one that hung in K2.
            if (value >= 2) step(idx(S::maskaRicarK2), 1, 2);
            break;
        default:
            break;
    }
}

void LocationScript1::catchUpSights() {
    reactSights(idx(S::doorStete8), getState(idx(S::doorStete8)));
    reactSights(idx(S::haveMaska), getState(idx(S::haveMaska)));
}

}  // namespace gh
