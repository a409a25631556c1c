// The house's door portals, from the save of the stretch where each one is met: shut, its
// doorway stops the hero; its panel lit to the pattern opens it, and he walks through to the
// far room and back again.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/app/Console.h"
#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "game/GameCommands.h"
#include "game/hero/HeroMoveController.h"
#include "game/locations/HouseRoom.h"
#include "house/FromASave.h"
#include "support/GameWorld.h"

namespace {

struct Walk {
    float x, y, z, yaw;  // where the hero starts walking, and the way he faces
};

struct DoorPortal {
    const char* save;
    const char* state;
    const char* lock;
    std::vector<int> pattern;  // the symbols to light, 1 first
    int wrong;                 // a symbol outside the pattern
    const char* nearRoom;
    Walk in;
    const char* farRoom;
    Walk back;
};

void PrintTo(const DoorPortal& d, std::ostream* os) {
    *os << d.state;
}

// The house loaded from one of its test saves, driven through the console.
struct HouseFromSave {
    eng::World world;
    void load(const std::string& save) {
        house::startHouse(world, save);
        frames(10);
    }
    ~HouseFromSave() {
        eng::Input::scripted().holdAxis("Vertical", 0);
        eng::Prefs::instance().deleteAll();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(1.0 / 60);
    }
    eng::Console::Io run(const std::string& line) {
        auto io = eng::Console::instance().runNow(line);
        frames(3);
        return io;
    }
    // Walks on from `w` for two seconds and tells the room he ends in.
    std::string walk(const Walk& w) {
        EXPECT_EQ(run("tp " + std::to_string(w.x) + " " + std::to_string(w.y) + " " +
                      std::to_string(w.z) + " " + std::to_string(w.yaw))
                      .errorText,
                  "");
        eng::Input::scripted().holdAxis("Vertical", 1);
        frames(120);
        eng::Input::scripted().holdAxis("Vertical", 0);
        frames(10);
        const eng::Vec3 p = gh::HeroMoveController::current->transform().position();
        for (const gh::HouseRoom* r : gh::HouseRoom::all())
            if (r->contains(p)) return r->roomName;
        return "";
    }
    // The line `portals` prints for one portal.
    std::string portal(const std::string& name) {
        for (const auto& l : run("portals").lines)
            if (l.rfind("portal " + name + " ", 0) == 0) return l;
        return "";
    }
    int state(const std::string& name) {
        const auto io = run("state " + name);
        if (io.lines.empty()) {
            ADD_FAILURE() << name << ": " << io.errorText;
            return -1;
        }
        return std::stoi(io.lines[0].substr(io.lines[0].rfind(' ') + 1));
    }
};

struct HouseDoorPortals : HouseFromSave, ::testing::TestWithParam<DoorPortal> {
    void SetUp() override { load(GetParam().save); }
    void symbol(int s) {
        const std::string target = std::string(GetParam().lock) + "_sym" + std::to_string(s);
        EXPECT_EQ(run("touch " + target + " hand").errorText, "") << target;
    }
};

}  // namespace

TEST_P(HouseDoorPortals, ThePatternOpensTheDoorAndTheHeroWalksThroughBothWays) {
    const DoorPortal& d = GetParam();
    ASSERT_EQ(state(d.state), 1);
    EXPECT_EQ(walk(d.in), d.nearRoom) << "a shut door portal stops the hero";

    // A wrong symbol among the right ones keeps it shut; putting it out again opens it.
    symbol(d.wrong);
    for (int s : d.pattern) symbol(s);
    EXPECT_EQ(state(d.state), 1);
    symbol(d.wrong);
    EXPECT_EQ(state(d.state), 2);
    EXPECT_EQ(state("monolog_65"), 2);
    EXPECT_NE(
        run("touch " + std::string(d.lock) + "_sym" + std::to_string(d.wrong) + " hand").errorText,
        "")
        << "an opened lock hides its buttons";

    EXPECT_EQ(walk(d.in), d.farRoom);
    EXPECT_EQ(walk(d.back), d.nearRoom);
    EXPECT_EQ(state("heroLocationState"), 1);
}

// clang-format off
const DoorPortal doorPortals[] = {
    // save         state          lock               pattern          wrong  near      walk in                     far        walk back
    {"northHall",  "doorPortal1", "doorPortal1Lock", {1, 2, 5, 6, 9}, 3,     "K8",     {25, 0.52f, 26.5f, 180},    "zmCourt", {60, 0.52f, 31, 180}},
    {"northHall",  "doorPortal2", "doorPortal2Lock", {2, 3, 5, 6, 8}, 7,     "K12",    {27.45f, 0.52f, 33.5f, 0},  "K23",     {31, 5.02f, 38.2f, 270}},
    {"symbolRoom", "doorPortal4", "doorPortal4Lock", {1, 5, 9},       2,     "K27",    {101, 0.52f, 69.5f, 0},     "K0",      {19, 0.52f, 4.5f, 90}},
    {"zone1",      "doorPortal5", "doorPortal5Lock", {3, 5, 7},       1,     "z1Hall", {52.5f, 0.52f, -3.5f, 180}, "K17",     {11, 0.52f, 21, 270}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(EachDoorPortal, HouseDoorPortals, ::testing::ValuesIn(doorPortals),
                         [](const auto& info) { return std::string(info.param.state); });

TEST(HouseGreatPortal, ShowsWhereTheHeroGoesOnlyOnceTheFinaleIsOver) {
    HouseFromSave h;
    h.load("finale");
    h.run("tp 15 0.52 9 0");
    for (int v : {1, 2, 3, 4}) {
        h.run("state portal_K0 " + std::to_string(v));
        EXPECT_EQ(h.portal("greatPortalK0").rfind("portal greatPortalK0 inactive", 0), 0u) << v;
    }
    h.run("state portal_K0 5");
    h.frames(5);
    // "visible": the hero in the hall sees the screen the garden's end renders for.
    EXPECT_EQ(h.portal("greatPortalGarden").rfind("portal greatPortalGarden active visible", 0), 0u)
        << h.portal("greatPortalGarden");
    EXPECT_EQ(h.portal("greatPortalK0").rfind("portal greatPortalK0 active", 0), 0u);
}

TEST(HouseArch2, ItsLeverSlidesTheSlabOpenOntoTheLoggiaAndShutAgain) {
    HouseFromSave h;
    h.load("northHall");
    const Walk toLoggia{10, 0.52f, 34.4f, 0};
    // The night wind is heard through the arch only while it stands open.
    const auto windBlows = [] {
        const eng::GameObject* w = eng::GameObject::find("arka2K16Wind");
        const eng::Transform* t = w ? w->transform().find("wind") : nullptr;
        return t && t->gameObject().activeSelf();
    };
    EXPECT_FALSE(windBlows());
    EXPECT_EQ(h.walk(toLoggia), "K16") << "the slab stops the hero";
    h.run("touch leaf hand");
    h.run("touch leaf door");
    EXPECT_EQ(h.state("arka2_K16"), 1) << "the slab itself gives no button that opens it";

    ASSERT_EQ(h.run("touch richagArka2K16 hand").errorText, "");
    EXPECT_EQ(h.run("touch richagArka2K16 hand").errorText, "");
    h.frames(120);
    EXPECT_EQ(h.state("arka2_K16"), 2) << "a pull while it moves changes nothing";
    EXPECT_EQ(h.state("openOrClozeArka2_k16"), 2);
    EXPECT_TRUE(windBlows());
    EXPECT_EQ(h.walk(toLoggia), "K16Loggia");

    h.run("tp 10 0.52 34.4 0");
    ASSERT_EQ(h.run("touch richagArka2K16 hand").errorText, "");
    h.frames(120);
    EXPECT_EQ(h.state("arka2_K16"), 1);
    EXPECT_EQ(h.state("openOrClozeArka2_k16"), 1);
    EXPECT_FALSE(windBlows());
    EXPECT_EQ(h.walk(toLoggia), "K16");
}

TEST(HouseDoorPortalLock, FollowsItsStateSetFromTheConsole) {
    HouseFromSave h;
    h.load("northHall");
    const auto press = [&](int s) {
        return h.run("touch doorPortal1Lock_sym" + std::to_string(s) + " hand").errorText;
    };
    ASSERT_EQ(h.state("doorPortal1"), 1);
    h.run("state doorPortal1 2");
    EXPECT_NE(press(3), "") << "opened, the lock hides its buttons";
    EXPECT_EQ(h.state("monolog_65"), 1) << "only the pattern tells the story";
    h.run("state doorPortal1 1");
    EXPECT_EQ(press(3), "") << "shut again, its buttons are back";
    EXPECT_EQ(h.state("doorPortal1"), 1);
}
