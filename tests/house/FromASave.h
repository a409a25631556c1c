#pragma once

// A house test from one of its saves (content/house/saves/NAME.txt): the save's keys, then the
// house loaded as a continued game, driven through the console as a player would.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/Console.h"
#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/GameCommands.h"
#include "game/core/GameStates.h"
#include "game/energy/EnergyManager.h"
#include "game/inventory/InventoryManager.h"
#include "game/locations/HouseSave.h"
#include "support/GameWorld.h"

namespace house {

// Puts the keys of save `save` into the preference store, as a saved game has them.
inline void applySave(const std::string& save) {
    std::vector<std::string> keys;
    std::string error;
    ASSERT_TRUE(gh::applyHouseSave(std::string(GH_CONTENT_DIR) + "/house/saves/" + save + ".txt",
                                   keys, error))
        << error;
}

// The game started headless in `world`, then the house loaded as a continued game: from save
// `save`, or, when it is empty, with the hero standing in the waking room with control at once.
// `seed` adds keys of its own before the house loads.
inline void startHouse(eng::World& world, const std::string& save,
                       const std::function<void()>& seed = {}) {
    test::registerAllTypes();
    gh::registerGameCommands();
    test::startHeadlessGame(world, 0);
    if (save.empty()) {
        eng::Prefs::instance().setFloat("posHeroXspace0scene2", 3.3f);
        eng::Prefs::instance().setFloat("posHeroYspace0scene2", 0.52f);
        eng::Prefs::instance().setFloat("posHeroZspace0scene2", -6.4f);
    } else {
        applySave(save);
    }
    if (seed) seed();
    ASSERT_NE(eng::SceneManager::instance().loadNow("Scene2"), nullptr);
}

struct FromASave : ::testing::Test {
    eng::World world;
    void load(const std::string& save) {
        startHouse(world, save);
        seconds(0.5f);
    }
    void TearDown() override { eng::Prefs::instance().deleteAll(); }
    void seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) world.frame(1.0 / 60);
    }
    eng::Console::Io run(const std::string& line) {
        auto io = eng::Console::instance().runNow(line);
        EXPECT_TRUE(io.errorText.empty()) << line << ": " << io.errorText;
        for (int i = 0; io.waitUntil && i < 600 && !io.waitUntil(); ++i) seconds(1.0f / 60);
        seconds(2.0f / 60);
        return io;
    }
    static int state(int i) { return gh::GameStates::Instance->getGameStateValue(i); }
    static float energy() { return gh::EnergyManager::Instance->GetCurrEnergy(); }
    static gh::InventoryManager& inv() { return *gh::InventoryManager::Instance; }
    static bool shown(const char* name) {
        eng::GameObject* go = eng::GameObject::find(name);
        return go && go->activeInHierarchy();
    }
    // Takes `item` from the inventory into the hand.
    void hold(int item) {
        std::string cell;
        for (const auto& l : run("inventory").lines) {
            std::istringstream ws(l);
            std::string word, n;
            int held = 0;
            if (ws >> word >> n >> held && word == "cell" && held == item) cell = n;
        }
        ASSERT_FALSE(cell.empty()) << "item " << item << " is not carried";
        run("inventory press " + cell);
        ASSERT_EQ(inv().InHandItemInd(), item);
    }
};

}  // namespace house
