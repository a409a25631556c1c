#include "game/locations/HouseVisibility.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "game/GameCommands.h"
#include "game/core/GameStates.h"
#include "game/hero/HeroMoveController.h"
#include "game/locations/HouseRoom.h"
#include "game/portals/Portal.h"
#include "game/ui/HintManager.h"

namespace gh {

void HouseVisibility::update() {
    const HeroMoveController* hero = HeroMoveController::current.get();
    const auto& rooms = HouseRoom::all();
    HouseRoom* in = nullptr;
    // While a hint is shown the player looks through the hint camera, most often into another
    // room than the hero's: the rooms are those seen from there.
    const eng::GameObject* hintCam =
        HintManager::Instance ? HintManager::Instance->hintCamera.get() : nullptr;
    const bool hinting = hintCam && hintCam->activeInHierarchy();
    if (hero || hinting) {
        const eng::Vec3 p =
            hinting ? hintCam->transform().position() : hero->transform().position();
        if (current_ && std::find(rooms.begin(), rooms.end(), current_) != rooms.end() &&
            current_->contains(p))
            in = current_;
        for (std::size_t i = 0; !in && i < rooms.size(); ++i)
            if (rooms[i]->contains(p)) in = rooms[i];
    }
    // Doors open and shut without the hero changing rooms: look again now and then.
    if (in == current_ && (in || showingAll_) && ++framesSince_ < 15) return;
    framesSince_ = 0;
    current_ = in;
    showFrom(in);
}

void HouseVisibility::onDisable() {
    for (HouseRoom* r : HouseRoom::all()) r->setShown(true), r->setLit(true);
    current_ = nullptr;
    showingAll_ = true;
}

void HouseVisibility::showFrom(HouseRoom* room) {
    const auto& rooms = HouseRoom::all();
    showingAll_ = room == nullptr;
    if (!room) {
        for (HouseRoom* r : rooms) r->setShown(true), r->setLit(true);
        return;
    }
    // Rooms by doorways from the hero's: drawn within `depth`, lit within one. The farthest
    // ring is seen through two doorways, in the fog; its lights would reach only the pixels of
    // the rooms between, behind their walls.
    // A shut door hides what lies beyond the room behind it: that room is drawn (the door may
    // hang in it) but not looked through.
    const GameStates* gs = GameStates::Instance.get();
    auto shut = [&](const std::string& door) {
        if (door.empty() || !gs) return false;
        const int i = stateIndexOfName(door);
        return i >= 0 && gs->getGameStateValue(i) == 1;
    };
    std::map<std::string, int> away{{room->roomName, 0}};
    std::vector<const HouseRoom*> ring{room};
    for (int d = 0; d < depth; ++d) {
        std::vector<const HouseRoom*> next;
        for (const HouseRoom* r : ring)
            for (std::size_t i = 0; i < r->neighbours.size(); ++i) {
                const std::string& n = r->neighbours[i];
                if (!away.emplace(n, d + 1).second) continue;
                const bool closed = i < r->doorwayDoors.size() && shut(r->doorwayDoors[i]);
                if (const HouseRoom* nr = HouseRoom::find(n); nr && !closed) next.push_back(nr);
            }
        ring = std::move(next);
    }
    // A working portal in a room that is drawn shows the room of its far end: that room is
    // drawn and lit as if it were next door.
    for (const Portal* p : Portal::allPortals()) {
        const Portal* far = p->linkedPortal.get();
        if (!p->isActive || !far) continue;
        auto near = std::find_if(rooms.begin(), rooms.end(), [&](const HouseRoom* r) {
            return r->contains(p->transform().position());
        });
        if (near == rooms.end() || !away.count((*near)->roomName)) continue;
        for (HouseRoom* r : rooms)
            if (r->contains(far->transform().position())) away.emplace(r->roomName, 1);
    }
    for (HouseRoom* r : rooms) {
        const auto it = away.find(r->roomName);
        r->setShown(it != away.end());
        r->setLit(it != away.end() && it->second <= 1);
    }
}

}  // namespace gh
