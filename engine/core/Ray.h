/*
 * An origin and a heading, sampled by distance.
 */
#pragma once

#include "engine/core/Math.h"

namespace eng {

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
    // Not normalized here: a direction of length 2 puts at(3) 6 units away.
    Vec3 at(float distance) const { return origin + direction * distance; }
};

}  // namespace eng
