// The low-energy feedback and the mask's hidden things, in a headless world with the managers.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/World.h"
#include "game/core/EventManager.h"
#include "game/core/MyEventsNames.h"
#include "game/energy/EnergyManager.h"
#include "game/energy/FewHealthDamageScript.h"
#include "game/interaction/LocationManager.h"
#include "game/sound/SoundManager.h"
#include "support/GameWorld.h"
#include "support/Recorder.h"

namespace {

// Gives each test a fresh world with the managers in it. The order in SetUp matters: the managers
// are created before GameSettings::Instance is used, and a frame runs before the EnergyManager
// instance is read.
class LowEnergyAndMask : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { test::registerAllTypes(); }
    void SetUp() override {
        test::startHeadlessGame(world, 0);
        eng::instantiate(eng::TemplateRef{"Managers"});
        gh::GameSettings::Instance->initStatesHintsInventoryOnStartGame(
            gh::GameSettings::gameSpacesInd::space0);
        location = world.createGameObject("LocationManager")->addComponent<gh::LocationManager>();
        frames(1);
        energy = gh::EnergyManager::Instance.get();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests may use energy
        // without checking it.
        ASSERT_NE(energy, nullptr);
    }
    // Builds objects from a JSON array and returns them in a list. The inner scope holds
    // activation until the deferred work has run, so components do not wake half set up; the hold
    // ends before the errors are checked.
    std::vector<eng::GameObject*> build(const std::string& json) {
        eng::LoadContext ctx("test");
        std::vector<eng::GameObject*> out;
        {
            eng::World::ActivationHold hold(world);
            out = eng::SceneLoader::build(eng::Json::parse(json), nullptr, ctx);
            ctx.runDeferred();
        }
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
        EXPECT_TRUE(ctx.ok()) << (ctx.errors().empty() ? "" : ctx.errors().front());
        return out;
    }
    void frames(int n) { test::runFrames(world, n); }

    eng::World world;
    gh::LocationManager* location = nullptr;
    gh::EnergyManager* energy = nullptr;
};

// Changes one input at a time (energy, life, form) and checks clip, volume and heartbeat straight
// afterwards, with no frame run between: the panel has to react within the call itself.
TEST_F(LowEnergyAndMask, BreathingAndHeartbeatFollowTheLevelTheFormAndTheHerosLife) {
    auto* panel = build(R"([{"template": "Life/FewHealDamagePanel"}])")
                      .at(0)
                      ->getComponent<gh::FewHealthDamageScript>();
    ASSERT_NE(panel, nullptr);
    location->IsHeroAlive(true);
    frames(2);
    eng::AudioSource& breath = *panel->audioSource;
    eng::AudioSource& heart = *panel->audioSource1;
    const float vol = gh::SoundManager::GetSoundVolume();

    EXPECT_EQ(panel->shownLevel(), 0);
    EXPECT_EQ(breath.clip, panel->dih1.ptr);
    // At full energy in human form the breathing plays at half the sound volume; the mouse form
    // below uses the whole of it.
    EXPECT_FLOAT_EQ(breath.volume, vol * 0.5f);
    EXPECT_FALSE(heart.isPlaying());

    energy->setEnergy(12);
    EXPECT_EQ(panel->shownLevel(), 3);  // the deepest edge, with the heart
    EXPECT_EQ(breath.clip, panel->dih3.ptr);
    EXPECT_TRUE(breath.isPlaying());
    EXPECT_TRUE(heart.isPlaying());

    // Death silences both sources although the energy is still 12.
    location->IsHeroAlive(false);
    EXPECT_FALSE(breath.isPlaying());
    EXPECT_FALSE(heart.isPlaying());

    // In mouse form at full energy: the mouse's breathing at the full volume.
    location->IsHeroAlive(true);
    // Full energy is restored first, so that the clip, the volume and the silent heart can only be
    // due to the mouse form.
    energy->setEnergy(100);
    location->setGameControlType(gh::LocationManager::GameControlType::mouse);
    EXPECT_EQ(breath.clip, panel->dihMouse.ptr);
    EXPECT_FLOAT_EQ(breath.volume, vol);
    EXPECT_FALSE(heart.isPlaying());
}

// Each marker object steers a child through targetGO, so the marker can be switched off while the
// child keeps its own active flag.
TEST_F(LowEnergyAndMask, MarkersShowAndHideByTheMasksEventsOnlyWhileEnabled) {
    auto objs = build(R"([
      {"name": "in", "components": [{"type": "VisibleInMaskaScript", "targetGO": "#inT"}],
       "children": [{"id": "inT", "name": "inT"}]},
      {"name": "out", "components": [{"type": "NotVisibleInMaskaScript", "targetGO": "#outT"}],
       "children": [{"id": "outT", "name": "outT"}]}])");
    // Gives the markers time to set their first state: with the mask off, inT is hidden and outT
    // shown.
    frames(2);
    eng::Transform* inTt = objs[0]->transform().find("inT");
    eng::Transform* outTt = objs[1]->transform().find("outT");
    ASSERT_TRUE(inTt && outTt);
    eng::GameObject* inT = &inTt->gameObject();
    eng::GameObject* outT = &outTt->gameObject();
    EXPECT_FALSE(inT->activeSelf());
    EXPECT_TRUE(outT->activeSelf());
    gh::EventManager::TriggerEvent(gh::MyEventsNames::MASKA_ODEL, true);
    EXPECT_TRUE(inT->activeSelf());
    EXPECT_FALSE(outT->activeSelf());
    // Only the first marker is off while the mask-removed event goes out. inT therefore keeps the
    // state from before, while outT, whose marker still listens, comes back.
    objs[0]->setActive(false);
    gh::EventManager::TriggerEvent(gh::MyEventsNames::MASKA_SNYAL, true);
    objs[0]->setActive(true);
    frames(1);
    EXPECT_TRUE(inT->activeSelf()) << "a disabled marker missed the event and does not re-read";
    EXPECT_TRUE(outT->activeSelf());
}

}  // namespace
