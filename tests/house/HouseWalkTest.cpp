// The house is walkable: from the start, with the joystick held forward and the view turned
// towards the next corner of the navigation mesh's path, the hero reaches every room the main
// line reaches on foot, opening each closed door on the way with the door's own touch action.
// The keyed doors come unlocked from the walkthrough test save.

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <map>
#include <set>

#include "engine/app/Console.h"
#include "engine/content/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSystem.h"
#include "engine/prefs/Prefs.h"
#include "game/GameCommands.h"
#include "game/core/GameStates.h"
#include "game/creatures/MnogolikMainScript.h"
#include "game/creatures/MnogolikiyScript.h"
#include "game/energy/EnergyManager.h"
#include "game/hero/HeroMoveController.h"
#include "game/interaction/LocationManager.h"
#include "game/locations/HouseRoom.h"
#include "house/FromASave.h"
#include "support/GameWorld.h"

namespace {

using gh::HouseRoom;

struct Walk {
    eng::World& world;
    gh::HeroMoveController& hero;
    std::string failure;
    int frames = 0;

    eng::Vec3 pos() const { return hero.transform().position(); }

    void face(const eng::Vec3& to) {
        const eng::Vec3 d = to - pos();
        const float yaw = std::atan2(d.x, d.z) * eng::math::kRad2Deg;
        hero.rotateContYGO->transform().setRotation(eng::math::euler(0, yaw, 0));
        hero.rotateContXGO->transform().setRotation(eng::math::euler(0, yaw, 0));
    }

    static float flat(const eng::Vec3& a, const eng::Vec3& b) {
        return std::hypot(a.x - b.x, a.z - b.z);
    }

    // Walks to `to` along the given corners; false (with the reason) when the hero stalls.
    bool follow(std::vector<eng::Vec3> corners, const std::string& leg) {
        eng::Input::scripted().holdAxis("Vertical", 1);
        std::size_t next = 0;
        float best = 1e9f;
        int stale = 0;
        while (next < corners.size()) {
            const bool last = next + 1 == corners.size();
            if (flat(pos(), corners[next]) < (last ? 0.35f : 0.2f)) {
                ++next;
                best = 1e9f;
                stale = 0;
                continue;
            }
            face(corners[next]);
            world.frame(1.0 / 60);
            ++frames;
            const float d = flat(pos(), corners[next]);
            if (d < best - 0.01f)
                best = d, stale = 0;
            else if (++stale > 240) {
                eng::Input::scripted().holdAxis("Vertical", 0);
                char b[160];
                std::snprintf(b, sizeof b, "%s: stuck at %.2f %.2f %.2f, %.2f m from corner %zu",
                              leg.c_str(), pos().x, pos().y, pos().z, d, next);
                failure = b;
                return false;
            }
        }
        eng::Input::scripted().holdAxis("Vertical", 0);
        for (int i = 0; i < 10; ++i) world.frame(1.0 / 60);
        return true;
    }

    bool walkTo(const eng::Vec3& to, const std::string& leg) {
        std::vector<eng::Vec3> corners;
        const eng::NavMesh* nav =
            eng::NavSystem::active() ? eng::NavSystem::active()->navMesh() : nullptr;
        bool complete = false;
        if (!nav || !nav->calculatePath(pos(), to, corners, &complete) || !complete)
            corners = {to};  // the navigation mesh has no way: go straight
        return follow(corners, leg);
    }
};

// The house from one of its test saves, as the game reads it: saved keys, then a continued
// game with the hero at the controls.
struct HouseWalk : ::testing::Test {
    eng::World world;
    gh::HeroMoveController* hero = nullptr;
    void start(const std::string& save) {
        house::startHouse(world, save);
        for (int i = 0; i < 30; ++i) world.frame(1.0 / 60);
        hero = gh::HeroMoveController::current.get();
        ASSERT_NE(hero, nullptr);
        ASSERT_TRUE(gh::LocationManager::Instance &&
                    gh::LocationManager::Instance->isControlModeHero());
    }
};

}  // namespace

TEST_F(HouseWalk, TheHeroWalksFromTheStartToEveryRoomTheMainLineWalksTo) {
    start("walkthrough");
    ASSERT_FALSE(HasFatalFailure());

    // The rooms reached on foot from the start, in the order a walker would explore them.
    HouseRoom* start = nullptr;
    for (HouseRoom* r : HouseRoom::all())
        if (r->contains(hero->transform().position())) start = r;
    ASSERT_NE(start, nullptr);
    std::vector<HouseRoom*> order;
    std::set<std::string> seen;
    std::function<void(HouseRoom*)> explore = [&](HouseRoom* r) {
        if (!seen.insert(r->roomName).second) return;
        order.push_back(r);
        for (const auto& n : r->neighbours) explore(HouseRoom::find(n));
    };
    explore(start);
    // Everything of the house but the loft (the ladder), the garden beyond the great portal
    // (only looked at) and the two places reached by jumps.
    int walkable = 0;
    for (HouseRoom* r : HouseRoom::all())
        walkable += r->place == 1 && r->roomName != "z1Loft" && r->roomName != "finalGarden";
    EXPECT_EQ(static_cast<int>(order.size()), walkable);

    Walk w{world, *hero};
    HouseRoom* here = start;
    gh::GameStates& states = *gh::GameStates::Instance;
    for (HouseRoom* target : order) {
        // Doorway by doorway, the shortest chain of rooms from here to the target.
        std::map<std::string, std::pair<HouseRoom*, std::size_t>> via;
        std::deque<HouseRoom*> todo{here};
        via[here->roomName] = {nullptr, 0};
        while (!todo.empty()) {
            HouseRoom* r = todo.front();
            todo.pop_front();
            for (std::size_t i = 0; i < r->neighbours.size(); ++i)
                if (!via.count(r->neighbours[i])) {
                    via[r->neighbours[i]] = {r, i};
                    todo.push_back(HouseRoom::find(r->neighbours[i]));
                }
        }
        std::vector<std::pair<HouseRoom*, std::size_t>> legs;
        for (HouseRoom* r = target; r != here; r = via[r->roomName].first)
            legs.insert(legs.begin(), via[r->roomName]);
        for (const auto& [from, i] : legs) {
            const std::string leg = from->roomName + " -> " + from->neighbours[i];
            SCOPED_TRACE(leg);
            const eng::Vec3 p = from->doorwayPoints[i], n = from->doorwayNormals[i];
            const eng::Vec3 before = p - n * 1.2f + eng::Vec3{0, 0.5f, 0};
            ASSERT_TRUE(w.walkTo(before, leg + " (to the doorway)")) << w.failure;
            const std::string& door = from->doorwayDoors[i];
            if (!door.empty()) {
                const eng::GameObject* leaf = eng::GameObject::find(door);
                ASSERT_NE(leaf, nullptr) << door;
                const int state = gh::stateIndexOfName(door);
                if (state >= 0 && states.getGameStateValue(state) == 1) {
                    const auto io = eng::Console::instance().runNow("touch " + door + " hand");
                    ASSERT_TRUE(io.errorText.empty()) << door << ": " << io.errorText;
                    for (int f = 0; f < 80; ++f) world.frame(1.0 / 60);  // the leaf swings open
                    EXPECT_NE(states.getGameStateValue(state), 1) << door;
                }
            }
            ASSERT_TRUE(w.follow({p - n * 0.3f, p + n * 1.3f}, leg + " (through)")) << w.failure;
            HouseRoom* to = HouseRoom::find(from->neighbours[i]);
            ASSERT_TRUE(to->contains(w.pos())) << leg << ": the hero is not in " << to->roomName;
        }
        ASSERT_TRUE(w.walkTo(target->spawnPosition, "into " + target->roomName)) << w.failure;
        EXPECT_TRUE(target->contains(w.pos())) << target->roomName;
        here = target;
    }
    // Nobody fell out of the world on the way.
    EXPECT_GT(w.pos().y, -5.0f);
}

// The zone-0 hunter watches door 196 from its niche in the slot hall. Before the hero owns the
// freezing ball he crosses the hall to K0's rock, the crystal slot and the stair: walked round
// behind the niche these crossings take no blow; cut across in front of its mouth, one lands.
TEST_F(HouseWalk, TheZoneZeroHunterSparesTheWayRoundItsNicheAndStrikesAcrossItsMouth) {
    start("zone0Gallery");
    ASSERT_FALSE(HasFatalFailure());
    auto* hunter = eng::GameObject::find("mnogolikZone0")->getComponent<gh::MnogolikMainScript>();
    auto* body = hunter->Mnogolikiy_ACTIVEGO->getComponent<gh::MnogolikiyScript>();
    const auto energy = [] { return gh::EnergyManager::Instance->GetCurrEnergy(); };
    const float full = energy();
    ASSERT_GT(full, 0);

    Walk w{world, *hero};
    const auto at = [](float x, float z) { return eng::Vec3{x, 0.5f, z}; };
    // From the stair's foot along the north wall, behind the niche, into K0 to the rock; back
    // the same way to the slot; then down the west side to the stair.
    const std::vector<std::pair<std::string, std::vector<eng::Vec3>>> careful = {
        {"stair to the rock", {at(-3.2f, 9.3f), at(6.5f, 9.3f), at(7.2f, 5), at(9.5f, 1.5f)}},
        {"rock to the slot", {at(7.2f, 5), at(6.5f, 9.3f), at(2, 8.6f)}},
        {"slot to the stair", {at(-3.2f, 9.3f), at(-3.2f, 1.5f)}},
    };
    for (const auto& [leg, corners] : careful) {
        ASSERT_TRUE(w.follow(corners, leg)) << w.failure;
        EXPECT_FALSE(body->isHuntMode) << leg << ": seen";
    }
    for (int i = 0; i < 3 * 60; ++i) world.frame(1.0 / 60);
    EXPECT_EQ(energy(), full) << "a careful walk round the niche takes no blow";

    // Straight across the hall by the door, through the line the hunter watches.
    w.follow({at(7, 1.2f)}, "across its mouth");
    for (int i = 0; i < 6 * 60 && energy() == full; ++i) world.frame(1.0 / 60);
    EXPECT_LT(energy(), full) << "a careless walk past its mouth is struck";
}
