/*
 * Tracks the side the hero came from and fires an event when the opposite side is entered while
 * still in the centre, so the centre volume must overlap both sides.
 */
#include "game/hero/DirectionCollider.h"

namespace gh {

void DirectionCollider::trigEnter(int trigInd) {
    switch (trigInd) {
        case 0:
            inCentre = true;
            break;
        case 1:
            if (direction == 2 && inCentre) {
                pass21.invoke();
                direction = 1;
            } else if (direction == 0) {
                direction = 1;
            }
            break;
        case 2:
            if (direction == 1 && inCentre) {
                pass12.invoke();
                direction = 2;
            } else if (direction == 0) {
                direction = 2;
            }
            break;
        default:
            break;
    }
}

void DirectionCollider::trigExit(int trigInd) {
    // Leaving a side while in the centre keeps the direction; otherwise the crossing is forgotten.
    if (trigInd == 0)
        inCentre = false;
    else if (!inCentre)
        direction = 0;
}

}  // namespace gh
