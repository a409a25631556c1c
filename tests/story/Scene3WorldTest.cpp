// The second game space's scene as a player meets it: the monologue volumes of the yard and
// the house, and the world's own sound sources.

#include "engine/audio/AudioSource.h"
#include "engine/content/SceneManager.h"
#include "game/core/GameStates.h"
#include "game/ui/MonologPanelScript.h"
#include "hero/HeroFixture.h"

namespace story {

namespace {

// Each test calls load() first, since ui and panel are null before it. After that tp() moves the
// hero, and the world's answer is read from the panel, the game states or an audio source.
class Scene3World : public hero::HeroWorld {
  protected:
    // A continued game standing in the yard: control at once, no waking.
    void load() {
        auto& p = eng::Prefs::instance();
        p.setFloat("posHeroXspace1scene3", 0);
        p.setFloat("posHeroYspace1scene3", 0.52f);
        p.setFloat("posHeroZspace1scene3", -3.0f);
        ASSERT_TRUE(eng::SceneManager::instance().loadNow("Scene3"));
        hero = gh::HeroMoveController::current.get();
        ASSERT_NE(hero, nullptr);
        seconds(1);
        ui = gh::InGameUiManager::Instance.get();
        ASSERT_NE(ui, nullptr);
        ASSERT_TRUE(ui->isInGameControl);
        panel = ui->monologPanel();
        ASSERT_NE(panel, nullptr);
    }
    void tp(eng::Vec3 at) {
        // The hero's speed is cleared before the move so that none carries over to the new place;
        // the six frames let the world react before the caller looks.
        hero->resetVelocity();
        hero->spawnOnPosition(at, eng::Quat{1, 0, 0, 0});
        frames(6);
    }
    // Lets the line on screen go, so the next one shows at once.
    void dismiss() {
        panel->fastHide();
        seconds(1.5);
    }
    static int state(int i) { return gh::GameStates::Instance->getGameStateValue(i); }
    // A missing object and an object without an AudioSource both give null, so one assertion in
    // the test covers both.
    static eng::AudioSource* source(const std::string& path) {
        eng::GameObject* go = eng::GameObject::find(path);
        return go ? go->getComponent<eng::AudioSource>() : nullptr;
    }

    gh::InGameUiManager* ui = nullptr;
    gh::MonologPanelScript* panel = nullptr;
};

const eng::Vec3 kYard{0, 0.52f, -3.0f};

}  // namespace

// A state of 1 means the line is still to be told and 2 that it has been. Each volume is entered
// from the yard, and the count, the row shown, the state and the saved value are checked.
TEST_F(Scene3World, EachMonologueVolumeTellsItsLineOnceAndTheGameRemembersIt) {
    load();
    struct Case {
        const char* where;
        eng::Vec3 at;
        int state, monolog;
    };
    const Case cases[] = {
        {"graves", {-5.0f, 0.52f, -4.6f}, 7, 59}, {"west window", {-2.6f, 0.52f, 4.1f}, 8, 13},
        {"hall", {0, 0.52f, 6.5f}, 9, 7},         {"portrait", {-3.0f, 0.52f, 7.2f}, 10, 14},
        {"workshop", {0, 0.52f, 12.7f}, 11, 4},
    };
    // Runs parallel to cases: keys[i] is the saved name for cases[i], so a new case needs its key
    // at the same place.
    const char* keys[] = {"monologGraves", "monologWindow", "monologHall", "monologPortrait",
                          "monologWorkshop"};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(state(c.state), 1) << c.where;
        const int shown = panel->showCounter;
        tp(c.at);
        EXPECT_EQ(panel->showCounter, shown + 1) << c.where;
        EXPECT_EQ(panel->currMessageInd, c.monolog) << c.where;
        EXPECT_EQ(state(c.state), 2) << c.where;
        EXPECT_EQ(eng::Prefs::instance().getInt(std::string(keys[i]) + "space1scene3"), 2)
            << c.where << ": saved";
        // The line is hidden before the next volume is entered, as a request made while another
        // line shows has to wait.
        dismiss();
        tp(kYard);
    }
    // Walking in again, and through the other window of the same line, tells nothing.
    const int shown = panel->showCounter;
    // The point at x 2.6 mirrors the west window at x -2.6, whose line was told in the loop above.
    for (eng::Vec3 at : {cases[0].at, eng::Vec3{2.6f, 0.52f, 4.1f}, cases[2].at}) {
        tp(at);
        tp(kYard);
    }
    EXPECT_EQ(panel->showCounter, shown);
}

TEST_F(Scene3World, TheYardWindFollowsTheHeroAndTheHousesSourcesObeyTheMute) {
    load();
    eng::AudioSource* wind = source("Sounds/yardWind/source");
    eng::AudioSource* wallWind = source("Sounds/yardWind/overTheWall");
    eng::AudioSource* window = source("Sounds/windowWindWest");
    eng::AudioSource* drips = source("Sounds/wellDrips");
    ASSERT_TRUE(wind && wallWind && window && drips);
    EXPECT_TRUE(wind->isPlaying() && wallWind->isPlaying()) << "the hero starts in the yard";
    EXPECT_TRUE(window->isPlaying());
    EXPECT_TRUE(drips->isPlaying());
    EXPECT_EQ(wind->spatialBlend, 1.0f) << "heard from where it blows";

    tp({0, 0.52f, 9.0f});
    EXPECT_FALSE(wind->isPlaying() || wallWind->isPlaying()) << "indoors the yard's wind is gone";
    EXPECT_TRUE(window->isPlaying()) << "but it still whistles at the windows";

    gh::SoundManager::SetSoundMuted(true);
    frames(1);
    EXPECT_FALSE(window->isPlaying());
    // Moving into the yard would otherwise start the wind, so this shows that the mute also holds
    // for a source whose turn comes while it is on.
    tp(kYard);
    EXPECT_FALSE(wind->isPlaying()) << "muted: back in the yard, silence";
    gh::SoundManager::SetSoundMuted(false);
    frames(1);
    EXPECT_TRUE(wind->isPlaying());
    EXPECT_TRUE(window->isPlaying());
}

TEST_F(Scene3World, TheWorkshopLampClicksWhenItSwitches) {
    load();
    eng::AudioSource* click = source("House/workshopLamp/switchClick");
    ASSERT_NE(click, nullptr);
    EXPECT_FALSE(click->isPlaying());
    tp({0, 0.52f, 10.3f});
    in().holdAxis("Vertical", 1);
    // Walks forward until state 6 turns to 2, for at most 300 frames. Stopping on that very frame
    // matters, because the click is checked next, while it can still be heard.
    for (int i = 0; i < 300 && state(6) != 2; ++i) frames(1);
    in().holdAxis("Vertical", 0);
    ASSERT_EQ(state(6), 2) << "the lamp came on";
    EXPECT_TRUE(click->isPlaying()) << "with a click from where it hangs";
}

}  // namespace story
