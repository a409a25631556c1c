// The house's console commands: rooms and points by name, states by name.

#include <gtest/gtest.h>

#include "engine/app/Console.h"
#include "engine/content/SceneManager.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderCell.h"
#include "game/GameCommands.h"
#include "game/hero/HeroMoveController.h"
#include "game/ui/HintManager.h"
#include "game/ui/InGameUiManager.h"
#include "game/ui/showHintPanelScript.h"
#include "house/FromASave.h"
#include "support/GameWorld.h"

namespace {

struct HouseCommands : ::testing::Test {
    eng::World world;
    void SetUp() override {
        house::startHouse(world, "");
        for (int i = 0; i < 10; ++i) world.frame(1.0 / 60);
    }
    eng::Console::Io run(const std::string& line) {
        auto io = eng::Console::instance().runNow(line);
        for (int i = 0; i < 5; ++i) world.frame(1.0 / 60);
        return io;
    }
    static std::string heroLine(const eng::Console::Io& rooms) {
        for (const auto& l : rooms.lines)
            if (l.size() > 5 && l.compare(l.size() - 5, 5, " hero") == 0) return l;
        return "";
    }
};

}  // namespace

TEST_F(HouseCommands, GotoSendsTheHeroToARoomOrAPointAndRoomsSaysWhereHeIs) {
    EXPECT_EQ(heroLine(run("rooms")).rfind("room z0Start place 1 x 0..8 y 0..3.2 z -8..0", 0), 0u);
    auto io = run("goto K16");
    ASSERT_EQ(io.lines, std::vector<std::string>{"hero at K16"});
    EXPECT_EQ(heroLine(run("rooms")).rfind("room K16 ", 0), 0u);
    ASSERT_EQ(run("goto sundukSpawnPointGO").lines,
              std::vector<std::string>{"hero at sundukSpawnPointGO"});
    EXPECT_EQ(heroLine(run("rooms")).rfind("room K29 place 3", 0), 0u);
    const eng::Vec3 p = gh::HeroMoveController::current->transform().position();
    EXPECT_NEAR(p.x, 305, 0.1);
    io = run("goto K99");
    EXPECT_EQ(io.errorText, "no room or point \"K99\"");
}

TEST_F(HouseCommands, StatesByName) {
    EXPECT_EQ(run("statename 196").lines, std::vector<std::string>{"state 196 doorState_new1"});
    EXPECT_EQ(run("state startArrowHint 2").lines, std::vector<std::string>{"state 286 = 2"});
    EXPECT_EQ(run("state 286").lines, std::vector<std::string>{"state 286 = 2"});
    EXPECT_FALSE(run("state doorStateNew1").errorText.empty());
    EXPECT_FALSE(run("statename 292").errorText.empty());
}

namespace {
// Whether anything of the room was drawn in the last frame.
bool drawn(const std::string& room) {
    const eng::GameObject* go = eng::GameObject::find(room + "_cell");
    const auto* cell = go ? go->getComponent<eng::RenderCell>() : nullptr;
    if (!cell) return false;
    const std::uint64_t frame = eng::World::current().clock().frameCount;
    for (const eng::MeshRenderer* r : eng::MeshRenderer::enabledRenderers())
        if (r->cell() == cell && r->lastRenderedFrame() == frame) return true;
    return false;
}
}  // namespace

TEST_F(HouseCommands, EachRoomIsAVisibilityCellAndItsDoorwaysShowTheRoomsBehind) {
    // The generated rooms cull the house: from the start only what its doorways show.
    for (int i = 0; i < 5; ++i) world.frame(1.0 / 60);
    EXPECT_TRUE(drawn("z0Start"));
    EXPECT_FALSE(drawn("K0"));
    EXPECT_FALSE(drawn("K24"));
    run("goto K24");
    for (int i = 0; i < 5; ++i) world.frame(1.0 / 60);
    EXPECT_TRUE(drawn("K24"));
    EXPECT_FALSE(drawn("z0Start"));
    // Every doorway links the two rooms it joins; a door's leaf is bound to its opening.
    int doors = 0;
    for (const eng::CellOpening* o : eng::CellOpening::enabledOpenings()) {
        int linked = 0;
        for (const eng::RenderCell* c : eng::RenderCell::enabledCells())
            if (o->other(c)) ++linked;
        EXPECT_EQ(linked, 2) << o->gameObject().name;
        if (o->door.get()) ++doors;
    }
    EXPECT_GT(doors, 20);
    // Each room's static pieces lit alike were merged into one draw once the house was alive.
    EXPECT_NE(eng::GameObject::find("K0_cell merged"), nullptr);
}

TEST_F(HouseCommands, AHintIntoAFarRoomDrawsWhatTheHintCameraSees) {
    EXPECT_FALSE(drawn("K24"));
    gh::HintManager* hints = gh::HintManager::Instance.get();
    gh::InGameUiManager* ui = gh::InGameUiManager::Instance.get();
    ASSERT_TRUE(hints && ui);
    // The first of the K24 dementors: its frame looks into K24 from inside it.
    hints->currAction = hints->listIndexOf(77);
    ASSERT_NE(hints->currAction, 0);
    ui->showHintPanel();
    for (int i = 0; i < 90; ++i) world.frame(1.0 / 60);
    EXPECT_TRUE(drawn("K24"));
    EXPECT_FALSE(drawn("z0Start")) << "the hero's own room is out of this view";
    ui->hintPanel()->pressedCloze();
    for (int i = 0; i < 60; ++i) world.frame(1.0 / 60);
    EXPECT_FALSE(drawn("K24")) << "closed: the rooms are the hero's again";
    EXPECT_TRUE(drawn("z0Start"));
}
