#pragma once

#include <initializer_list>
#include <vector>

#include "engine/core/Math.h"
#include "game/core/MyStringEvent.h"
#include "game/core/decEnergyType.h"

namespace eng {
class Transform;
}

namespace gh {

// What every creature needs of the rest of the game, each with the game's own rule for a
// subsystem that is not there: one log line and play goes on.
namespace creature {

// Listens on the bus when the scene has one; a body made on its own (a template checked
// alone) hears nothing and says nothing.
void listen(const char* eventName, EventListener listener);
void stopListening(const char* eventName, const EventListener& listener);

// The hero takes a creature's blow through the damage interface of the location manager.
void damageHero(decEnergyType type, eng::Transform* spawn);
// One dementor drain tick.
void dementorTake(eng::Transform* spawn);
bool heroAlive();
// The mantle is worn in the current game space (its state is 3).
bool mantleWorn();
int state(int ind);
void setState(int ind, int value);
void playSound(int sInd);
// One of `sounds` at random; nothing for an empty list.
void playRandomSound(const std::vector<int>& sounds);
void completeHint(int actionInd);
// Turns `body` about the vertical to face `target` taken at the body's own height.
void faceHorizontally(eng::Transform& body, const eng::Vec3& target);

}  // namespace creature
}  // namespace gh
