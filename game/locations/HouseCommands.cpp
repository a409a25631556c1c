/*
 * Adds three console commands for the house: one moves the hero, one lists the rooms, one names a
 * state. The handlers share a convention: a wrong number of arguments returns false without a
 * message, while other failures go through io.error with a reason. They read the current rooms,
 * hero and states and keep nothing themselves.
 */
#include <cmath>
#include <cstdio>

#include "engine/app/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/GameCommands.h"
#include "game/core/GameSettings.h"
#include "game/core/GameStates.h"
#include "game/hero/HeroMoveController.h"
#include "game/locations/HouseRoom.h"

namespace gh {

namespace {
using eng::Console;

std::string num(float v) {
    char b[32];
    // Rounds to hundredths first, and %g then drops trailing zeros: 2.504 prints as 2.5 and 3.0 as
    // 3.
    std::snprintf(b, sizeof b, "%g", static_cast<double>(std::round(v * 100) / 100));
    return b;
}

// Sends the hero to a room (where the generator placed its arrival point) or to any named
// object's pose (the spawn and look points).
bool gotoPlace(const Console::Args& a, Console::Io& io) {
    if (a.size() != 1) return false;
    HeroMoveController* h = HeroMoveController::current.get();
    if (!h) return io.error("no hero in this scene");
    eng::Vec3 pos{0.0f};
    float yaw = 0;
    // Rooms are tried first, so a room hides an object of the same name.
    if (const HouseRoom* r = HouseRoom::find(a[0])) {
        pos = r->spawnPosition;
        yaw = r->spawnYaw;
    } else if (const eng::GameObject* go = eng::GameObject::find(a[0])) {
        pos = go->transform().position();
        // Only the turn about the vertical axis is kept, so a tilted point does not tilt the hero.
        yaw = eng::math::eulerAngles(go->transform().rotation()).y;
    } else {
        return io.error("no room or point \"" + a[0] + "\"");
    }
    // Clears the speed from before the jump, so the hero does not carry it into the new place.
    h->resetVelocity();
    h->spawnOnPosition(pos, eng::math::euler(0, yaw, 0));
    io.print("hero at " + a[0]);
    return true;
}

bool rooms(const Console::Args& a, Console::Io& io) {
    if (!a.empty()) return false;
    const auto& all = HouseRoom::all();
    if (all.empty()) return io.error("no house rooms in this scene");
    const HeroMoveController* h = HeroMoveController::current.get();
    for (const HouseRoom* r : all) {
        // Without a hero the list still prints, just without the mark.
        const bool in = h && r->contains(h->transform().position());
        io.print("room " + r->roomName + " place " + std::to_string(r->place) + " x " +
                 num(r->boundsMin.x) + ".." + num(r->boundsMax.x) + " y " + num(r->boundsMin.y) +
                 ".." + num(r->boundsMax.y) + " z " + num(r->boundsMin.z) + ".." +
                 num(r->boundsMax.z) + (in ? " hero" : ""));
    }
    return true;
}

bool stateName(const Console::Args& a, Console::Io& io) {
    if (a.size() != 1) return false;
    const GameStates* gs = GameStates::Instance.get();
    if (!gs || !gs->hasTable()) return io.error("no game space started (space N)");
    int i;
    // i has no value until parseInt succeeds, so the range check must come second.
    if (!Console::parseInt(a[0], i) || !gs->isValidIndex(i))
        return io.error("no state " + a[0] + " (0.." +
                        std::to_string(gs->getGameStatesCount() - 1) + ")");
    const GameStatesSpase* cat = gs->catalogue(GameSettings::currGameSpace);
    // The catalogue's length is checked on its own, since an index valid for the states may still
    // lie past its end.
    if (!cat || i >= static_cast<int>(cat->states.size()))
        return io.error("state " + a[0] + " has no catalogue entry");
    io.print("state " + std::to_string(i) + " " +
             cat->states[static_cast<std::size_t>(i)].stateName);
    return true;
}
}  // namespace

void registerHouseCommands() {
    Console& c = Console::instance();
    c.add("goto", "goto ROOM|POINT", gotoPlace);
    c.add("rooms", "rooms", rooms);
    c.add("statename", "statename INDEX", stateName);
}

}  // namespace gh
