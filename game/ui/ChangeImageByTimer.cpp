/*
 * Adds up frame time and swaps the object's picture whenever the set interval has passed.
 */
#include "game/ui/ChangeImageByTimer.h"

#include "engine/core/World.h"
#include "engine/ui/Image.h"

namespace gh {

void ChangeImageByTimer::start() {
    next();
}

void ChangeImageByTimer::update() {
    elapsed_ += eng::World::current().clock().deltaTime;
    if (elapsed_ > timeToChangeImage) next();
}

void ChangeImageByTimer::next() {
    elapsed_ = 0;
    // Alternates 0 and 1. As start() already calls next(), an initial 0 shows picture 1 first.
    currState = currState + 1 >= 2 ? 0 : currState + 1;
    auto* img = getComponent<eng::Image>();
    if (img && currState < static_cast<int>(imageAr.size()))
        img->setSprite(imageAr[static_cast<std::size_t>(currState)].ptr);
}

}  // namespace gh
