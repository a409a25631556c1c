#pragma once

// The hero in a headless world with every engine system: the managers with space 1 started,
// a location manager, the hero rig of the game's content (its start-up switched off, so each
// test places the hero itself), tagged floors, and optionally the HUD.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/app/Modules.h"
#include "engine/app/Options.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "game/GameTypes.h"
#include "game/core/GameSettings.h"
#include "game/core/IEnergyModel.h"
#include "game/core/Seam.h"
#include "game/hero/HeroMoveController.h"
#include "game/interaction/LocationManager.h"
#include "game/sound/SoundManager.h"
#include "game/ui/InGameUiManager.h"
#include "support/GameWorld.h"
#include "support/Recorder.h"

namespace hero {

// An energy model that only has a level.
struct FakeEnergy : eng::Component, gh::IEnergyModel {
    int level = 0;
    void onStartNewGameInit() override {}
    void addEnergy(float) override {}
    bool haveEnoughEnergy(gh::decEnergyType) const override { return true; }
    bool decEnergy(gh::decEnergyType) override { return false; }
    float GetEnergyDecCount(gh::decEnergyType) const override { return 0; }
    int energyLevel() const override { return level; }
};

// Floors of the three kinds side by side along +Z (wood, stone, metal) and one untagged.
inline const char* kFloors = R"([
  {"name": "wood", "tag": "floorDerev", "position": [0, -0.1, 5], "scale": [10, 0.2, 10],
   "components": [{"type": "BoxCollider"}]},
  {"name": "stone", "tag": "floorKamen", "position": [0, -0.1, 15], "scale": [10, 0.2, 10],
   "components": [{"type": "BoxCollider"}]},
  {"name": "metal", "tag": "floorMetall", "position": [0, -0.1, 25], "scale": [10, 0.2, 10],
   "components": [{"type": "BoxCollider"}]},
  {"name": "plain", "position": [0, -0.1, 35], "scale": [10, 0.2, 10],
   "components": [{"type": "BoxCollider"}]}
])";

class HeroWorld : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { test::registerAllTypes(); }

    void SetUp() override { test::startHeadlessGame(world, 1); }

    void TearDown() override {
        if (energy) gh::Seam<gh::IEnergyModel>::detach(energy);
        eng::Platform::overrideSystemLanguage(std::nullopt);
    }

    // Managers with space 1 started, the location manager, the floors, the rig (and the HUD
    // when asked); the hero stands on the wood floor at the origin, in control and alive.
    void startPlay(bool withHud = false) {
        eng::instantiate(eng::TemplateRef{"Managers"});
        gh::GameSettings::Instance->initStatesHintsInventoryOnStartGame(
            gh::GameSettings::gameSpacesInd::space1);
        build(kFloors);
        auto objs = build(R"([{"template": "Hero/HeroRig", "overrides": [
            {"path": "heroFpsCapsule", "components": [{"type": "HeroScript3", "enabled": false}]}]}])");
        rig = objs.at(0);
        hero = gh::HeroMoveController::current.get();
        ASSERT_NE(hero, nullptr);
        location = world.createGameObject("LocationManager")->addComponent<gh::LocationManager>();
        location->heroController = hero;
        location->mainCameraGO = &hero->mainCamera->gameObject();
        if (withHud) {
            ASSERT_NE(eng::instantiate(eng::TemplateRef{"UI/InGameUi"}), nullptr);
            ASSERT_NE(gh::InGameUiManager::Instance.get(), nullptr);
            gh::InGameUiManager::Instance->showGameControl();
        }
        frames(2);
        hero->spawnOnPosition(eng::Vec3{0, 0.52f, 0}, eng::Quat{1, 0, 0, 0});
        location->setControlModeToHero();
        location->IsHeroAlive(true);
        frames(10);  // settled on the floor
    }

    void attachEnergy(int level) {
        energy = world.createGameObject("Energy")->addComponent<FakeEnergy>();
        energy->level = level;
        gh::Seam<gh::IEnergyModel>::attach(energy);
    }

    std::vector<eng::GameObject*> build(const std::string& json) {
        eng::LoadContext ctx("test");
        std::vector<eng::GameObject*> out;
        {
            eng::World::ActivationHold hold(world);
            out = eng::SceneLoader::build(eng::Json::parse(json), nullptr, ctx);
            ctx.runDeferred();
        }
        EXPECT_TRUE(ctx.ok()) << (ctx.errors().empty() ? "" : ctx.errors().front());
        return out;
    }

    void frames(int n) { test::runFrames(world, n); }
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

    eng::ScriptedInput& in() { return eng::Input::scripted(); }
    float yaw() const {
        return eng::math::eulerAngles(hero->rotateContYGO->transform().rotation()).y;
    }
    // Signed: positive looks down.
    float pitch() const {
        float p = eng::math::eulerAngles(hero->rotateContXGO->transform().rotation()).x;
        return p > 180 ? p - 360 : p;
    }
    eng::Vec3 pos() const { return hero->transform().position(); }
    // Holds the forward key axis for `s` seconds, then lets go.
    void walk(double s, float forward = 1, float side = 0) {
        in().holdAxis("Vertical", forward);
        in().holdAxis("Horizontal", side);
        seconds(s);
        in().holdAxis("Vertical", 0);
        in().holdAxis("Horizontal", 0);
        frames(1);
    }
    std::size_t liveSounds(const std::string& name) const {
        std::size_t n = 0;
        for (const auto& s : gh::SoundManager::Instance()->liveSounds()) n += s->Name == name;
        return n;
    }

    eng::World world;
    eng::GameObject* rig = nullptr;
    gh::HeroMoveController* hero = nullptr;
    gh::LocationManager* location = nullptr;
    FakeEnergy* energy = nullptr;
};

}  // namespace hero
