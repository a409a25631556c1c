/*
 * Checks how the sound components of a scene follow the hero's trigger, the mute and volume
 * settings, and clicks. The fixture puts a source and the component that drives it on one object,
 * and the tests then call the trigger and pointer handlers directly instead of moving bodies or a
 * pointer. Mute and volume are set through static SoundManager calls, so the fixture resets both
 * before and after each test. Click sounds are counted by name among the manager's live sounds,
 * while the other components are judged by whether their source is playing.
 */
#include "GameFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTypes.h"
#include "game/sound/KillActivationTriggerSound.h"
#include "game/sound/LoopSoundScrript.h"
#include "game/sound/LoopSoundScrriptOnce.h"
#include "game/sound/MyAudioSorce.h"
#include "game/sound/SoundManager.h"
#include "game/sound/UIButtonClicks.h"
#include "game/sound/UIButtonSound.h"

using gh::SoundManager;

namespace {

struct WorldSound : gt::GameWorld {
    eng::GameObject* hero = nullptr;
    eng::GameObject* stranger = nullptr;

    void SetUp() override {
        GameWorld::SetUp();
        makeManagers();
        SoundManager::SetSoundMuted(false);
        SoundManager::SetSoundVolume(1);
        hero = world.createGameObject("hero");
        // Both objects have a collider, but just the hero gets a tag, so the pair separates a
        // component that reacts to the hero from one that reacts to whatever enters.
        hero->tag = "hero";
        hero->addComponent<eng::BoxCollider>();
        stranger = world.createGameObject("rat");
        stranger->addComponent<eng::BoxCollider>();
    }
    void TearDown() override {
        // Reset before the base fixture tears down, so a test that ends muted or at volume 0.2
        // does not affect the next one.
        SoundManager::SetSoundMuted(false);
        SoundManager::SetSoundVolume(1);
        GameWorld::TearDown();
    }
    // An object with a looping source and the component `C` driving it.
    template <class C>
    C* place(const std::string& name, bool active = true) {
        auto* go = world.createGameObject(name);
        // The object stays inactive while it is assembled, so the component wakes with its clip,
        // flags and audioSorse already in place.
        go->setActive(false);
        auto* src = go->addComponent<eng::AudioSource>();
        src->clip = eng::Resources::load<eng::AudioClip>("SoundManager/Sounds/S1");
        src->loop = true;
        // With play on awake set, a source that is silent after activation means the component
        // held it back, which the zone loop test relies on.
        src->playOnAwake = true;
        go->addComponent<eng::BoxCollider>();
        auto* c = go->addComponent<C>();
        c->audioSorse = src;
        go->setActive(active);
        return c;
    }
    // Takes the base type shared by the three components made with place, so one helper serves
    // them all. audioSorse must be set.
    static bool playing(const gh::WorldSoundSource* c) { return c->audioSorse->isPlaying(); }
    // Dereferences without a check, so the object must have a collider; the BoxCollider is found
    // through its base type.
    eng::Collider& collider(eng::GameObject* go) { return *go->getComponent<eng::Collider>(); }
};

}  // namespace

TEST_F(WorldSound, AZoneLoopPlaysWhileTheHeroIsInsideAndObeysMuteAndVolume) {
    auto* loop = place<gh::LoopSoundScrript>("loop");
    frames(1);
    EXPECT_FALSE(playing(loop));  // silent until the hero comes
    // place adds a plain BoxCollider and does not mark it as a trigger, so the component must have
    // done that itself.
    EXPECT_TRUE(collider(&loop->gameObject()).isTrigger());

    SoundManager::SetSoundMuted(true);
    loop->onTriggerEnter(collider(stranger));
    // The hero enters while muted and no further enter call follows, so the component has to
    // remember the entry for the later unmute to start the loop.
    loop->onTriggerEnter(collider(hero));
    EXPECT_FALSE(playing(loop));
    SoundManager::SetSoundMuted(false);
    EXPECT_TRUE(playing(loop));  // unmuting inside starts it

    SoundManager::SetSoundVolume(0.3f);
    EXPECT_FLOAT_EQ(loop->audioSorse->volume, SoundManager::GetSoundVolume());
    loop->onTriggerExit(collider(stranger));
    EXPECT_TRUE(playing(loop));
    loop->onTriggerExit(collider(hero));
    EXPECT_FALSE(playing(loop));
    SoundManager::SetSoundMuted(true);
    SoundManager::SetSoundMuted(false);
    EXPECT_FALSE(playing(loop));  // outside, unmuting keeps it quiet
}

TEST_F(WorldSound, APassingSoundPlaysWithItsChance) {
    auto* once = place<gh::LoopSoundScrriptOnce>("once");
    frames(1);
    // A fixed seed makes the draws repeatable from run to run.
    eng::Random::seed(7);
    struct Case {
        // The bounds leave room for chance: at 0.5 about 100 of 200 passes should play, and 70 to
        // 130 is roughly four standard deviations either way. At 1 every pass must play.
        float prop;
        int low, high;  // plays out of 200 passes
    } cases[] = {{0.0f, 0, 1}, {0.5f, 70, 130}, {1.0f, 200, 200}};
    for (const Case& c : cases) {
        once->soundProp = c.prop;
        int plays = 0;
        for (int i = 0; i < 200; ++i) {
            // The source loops, so without this stop a play from the previous pass would be
            // counted again.
            once->audioSorse->stop();
            once->onTriggerEnter(collider(hero));
            plays += playing(once) ? 1 : 0;
        }
        EXPECT_GE(plays, c.low) << c.prop;
        EXPECT_LE(plays, c.high) << c.prop;
    }
    // The last case left soundProp at 1 and the source playing, so silence here needs both: muting
    // stops the running sound, and the new pass starts none.
    SoundManager::SetSoundMuted(true);
    once->onTriggerEnter(collider(hero));
    EXPECT_FALSE(playing(once));
}

TEST_F(WorldSound, AnActiveSourcePlaysUnlessMutedAndStopsListeningWhenInactive) {
    SoundManager::SetSoundVolume(0.5f);
    auto* src = place<gh::MyAudioSorce>("active");
    // No frame has run yet, so the sound must start during the activation inside place.
    EXPECT_TRUE(playing(src));
    EXPECT_FLOAT_EQ(src->audioSorse->volume, SoundManager::GetSoundVolume());
    SoundManager::SetSoundMuted(true);
    EXPECT_FALSE(playing(src));
    SoundManager::SetSoundMuted(false);
    EXPECT_TRUE(playing(src));

    src->gameObject().setActive(false);
    // Both settings change while the object is inactive, so on waking it has to read the current
    // values rather than depend on change events.
    SoundManager::SetSoundMuted(true);
    SoundManager::SetSoundVolume(0.2f);
    src->gameObject().setActive(true);
    EXPECT_FALSE(playing(src));  // woke muted
    EXPECT_FLOAT_EQ(src->audioSorse->volume, SoundManager::GetSoundVolume());
}

TEST_F(WorldSound, TheActivationSoundAndTheButtonClick) {
    auto* go = world.createGameObject("activation");
    auto* src = go->addComponent<eng::AudioSource>();
    src->clip = eng::Resources::load<eng::AudioClip>("SoundManager/Sounds/S1");
    // No source is assigned to this component; it has to play the one on its own object.
    auto* kill = go->addComponent<gh::KillActivationTriggerSound>();
    SoundManager::SetSoundMuted(true);
    kill->playActivationSound();
    EXPECT_FALSE(src->isPlaying());
    SoundManager::SetSoundMuted(false);
    kill->playActivationSound();
    EXPECT_TRUE(src->isPlaying());

    struct Case {
        int soundInd;
        bool transparent;
    } cases[] = {{gh::UIButtonSound::defaultClick, true}, {3, false}};
    for (const Case& c : cases) {
        auto* btn = world.createGameObject("button");
        auto* im = btn->addComponent<eng::Image>();
        im->color = {0.2f, 0.2f, 0.2f, 1};
        auto* click = btn->addComponent<gh::UIButtonSound>();
        click->soundInd = c.soundInd;
        click->needTransparent = c.transparent;
        frames(1);
        eng::PointerEventData e;
        // The test adds no EventTrigger itself, so the button sound must have supplied one by the
        // end of the first frame. Two clicks must give two live sounds, not one restarted.
        btn->getComponent<eng::EventTrigger>()->onPointerClick(e);
        btn->getComponent<eng::EventTrigger>()->onPointerClick(e);
        frames(2);
        int live = 0;
        // Matching by name keeps sounds still live from the previous case out of the count.
        for (const auto& s : SoundManager::Instance()->liveSounds())
            live += s->Name == "S" + std::to_string(c.soundInd) ? 1 : 0;
        EXPECT_EQ(live, 2) << c.soundInd;
        EXPECT_EQ(im->color.a, c.transparent ? 0.0f : 1.0f) << c.soundInd;
    }
}

TEST_F(WorldSound, EveryButtonClicksOnceWhetherOrNotItHasAClickOfItsOwn) {
    managers->addComponent<gh::UIButtonClicks>();
    auto* plain = world.createGameObject("plain");
    plain->addComponent<eng::Image>();
    auto* button = plain->addComponent<eng::Button>();
    auto* own = world.createGameObject("own");
    own->addComponent<eng::Image>();
    auto* ownButton = own->addComponent<eng::Button>();
    own->addComponent<gh::UIButtonSound>()->soundInd = 3;
    frames(1);
    eng::PointerEventData e;
    // Hands the click to each component that accepts it, so a button with its own sound is tested
    // with all its click handlers called, not just one.
    for (eng::GameObject* go : {plain, own})
        for (auto& c : go->components())
            if (auto* h = dynamic_cast<eng::IPointerClickHandler*>(c.get());
                h && h->handlesPointerEvent(eng::PointerEventType::PointerClick))
                h->onPointerClick(e);
    button->interactable = false;
    button->press();  // a disabled button is silent
    // A press without a pointer click adds nothing here: the map below still holds one S3, from
    // the click above, and no second S127.
    ownButton->press();
    frames(2);
    std::map<std::string, int> live;
    for (const auto& s : SoundManager::Instance()->liveSounds()) ++live[s->Name];
    // Comparing whole maps also fails on an unexpected name or a doubled sound.
    EXPECT_EQ(live, (std::map<std::string, int>{{"S127", 1}, {"S3", 1}}));
}
