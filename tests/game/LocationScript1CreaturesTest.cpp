/*
 * Drives the house script through its triggers, through game states and through the creature seam,
 * then reads the effect from animator parameters, object visibility, live sounds, states and
 * monologues. The fixture builds a small scene from JSON in which the script refers to its
 * creatures by id, runs one frame and discards the sounds and monologues of the start. Because
 * liveSounds lists whatever is still playing, the tests call silence between steps so that a sound
 * is credited to the step that caused it. Timed sequences are checked shortly before and after the
 * moment they are due.
 */
#include "GameFixture.h"
#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "game/creatures/ICreatureLocation.h"
#include "game/locations/LocationScript1.h"
#include "game/sound/SoundManager.h"

using gh::LocationScript1;

namespace {

// The creatures the house script drives, with the script pointing at them.
const char* kCreatures = R"([
  {"id": "ricar1", "name": "ricar1",
   "components": [{"type": "Animator", "controller": "House/Kit/Anim/Still"}]},
  {"id": "ricar2", "name": "ricar2",
   "components": [{"type": "Animator", "controller": "House/Kit/Anim/Still"}]},
  {"id": "skelet", "name": "skelet",
   "components": [{"type": "Animator", "controller": "House/Kit/Anim/Still"}]},
  {"id": "skeletLoop", "name": "skeletLoop"},
  {"id": "pauk", "name": "pauk",
   "components": [{"type": "Animator", "controller": "House/Kit/Anim/Still"}]},
  {"id": "bat", "name": "bat"},
  {"id": "loopNot", "name": "loopNot"}, {"id": "loopAct", "name": "loopAct"},
  {"id": "bel", "name": "bel",
   "components": [{"type": "Animator", "controller": "House/Kit/Anim/Still"}]},
  {"id": "dbel", "name": "dbel"},
  {"id": "dled", "name": "dled",
   "components": [{"type": "Animator", "controller": "House/Kit/Anim/Still"}]},
  {"id": "hero", "name": "hero", "active": false},
  {"id": "lm", "name": "LocationManager", "components": [
    {"type": "LocationManager", "currLocationScript": "#script"}]},
  {"id": "script", "name": "LocationScript", "components": [{"type": "LocationScript1",
    "heroGO": "#hero", "ricar1Go": "#ricar1", "ricar2_K23GO": "#ricar2",
    "skelet_K23GO": "#skelet", "loopSoundSkeletK23GO": "#skeletLoop", "paukGo": "#pauk",
    "batGo": "#bat", "loopSoundbezlikKristStoitNotActive": "#loopNot",
    "loopSoundbezlikKristStoitActive": "#loopAct", "BezlikBelGO": "#bel",
    "BezlikBelAnimator": "#bel", "dementorBezlikBelGO": "#dbel",
    "dementorBezlikBelLedGO": "#dled", "dementorBezlikBelLedAnimator": "#dled",
    "ricSoundsInds": [70, 71], "gromSoundsInds": [72]}]}])";

class HouseCreatures : public gt::GameWorld {
  protected:
    static void SetUpTestSuite() {
        GameWorld::SetUpTestSuite();
        // The scene below contains Animator components, whose type the base suite does not
        // register.
        eng::registerAnimTypes();
    }
    void SetUp() override {
        GameWorld::SetUp();
        makeManagers();
        // The space is started before the scene is built, so the script wakes to initialised
        // states.
        startSpace(0);
        objs = build(kCreatures);
        frames(1);
        script = LocationScript1::Instance.get();
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can use
        // script unchecked.
        ASSERT_NE(script, nullptr);
        silence();
        ui->monologs.clear();
    }
    // An unknown name fails the test but still returns an object, so the callers have something to
    // dereference.
    eng::GameObject* obj(const std::string& name) const {
        for (auto* o : objs)
            if (o->name == name) return o;
        ADD_FAILURE() << "no fixture object " << name;
        return objs.front();
    }
    // Works only for objects the scene gives an Animator: ricar1, ricar2, skelet, pauk, bel and
    // dled.
    int intPar(const char* name) const {
        return obj(name)->getComponent<eng::Animator>()->getInteger("intPar");
    }
    bool shown(const char* name) const { return obj(name)->activeSelf(); }
    // Keeps the sound manager's order. The tests compare whole lists, so both the order and any
    // extra sound matter.
    std::vector<std::string> liveSounds() {
        std::vector<std::string> out;
        for (const auto& s : gh::SoundManager::Instance()->liveSounds()) out.push_back(s->Name);
        return out;
    }
    // A stopped sound may stay in the list for some frames, so up to 30 frames run until it is
    // empty. That can move game time on by as much as half a second, which counts in the timed
    // tests.
    void silence() {
        gh::SoundManager::StopAllPausableSounds();
        for (int i = 0; i < 30 && !liveSounds().empty(); ++i) frames(1);
        ASSERT_TRUE(liveSounds().empty());
    }

    LocationScript1* script = nullptr;
    std::vector<eng::GameObject*> objs;
};

using Names = std::vector<std::string>;

TEST_F(HouseCreatures, TheFirstKnightWakesAsTheHeroComesNearUntilItWearsTheBag) {
    script->enteRricar1Trigger();
    // The knight's parameter is 2 while roused and 1 while calm.
    EXPECT_EQ(intPar("ricar1"), 2);
    EXPECT_EQ(liveSounds(), (Names{"S58"}));
    silence();
    script->exitRicar1Trigger();
    EXPECT_EQ(intPar("ricar1"), 1);
    EXPECT_EQ(liveSounds(), (Names{"S61"}));
    silence();
    setState(230, 2);  // the bag on the knight
    // Dressing the knight has the same effect as the hero walking away: calm again, with S61.
    EXPECT_EQ(intPar("ricar1"), 1);
    EXPECT_EQ(liveSounds(), (Names{"S61"}));
    silence();
    script->enteRricar1Trigger();
    script->exitRicar1Trigger();
    EXPECT_EQ(intPar("ricar1"), 1) << "a dressed knight stays calm";
    EXPECT_TRUE(liveSounds().empty());
}

TEST_F(HouseCreatures, TheSecondKnightAndTheSkeletonGuardUntilTheCoinsArePaid) {
    script->enteRricar2Trigger();
    EXPECT_EQ(intPar("ricar2"), 2);
    EXPECT_EQ(intPar("skelet"), 2);
    EXPECT_TRUE(shown("skeletLoop"));
    EXPECT_EQ(liveSounds(), (Names{"S96", "S58"}));
    silence();
    // The payment alone calms the knight and stops the skeleton's loop, with no trigger involved.
    // The skeleton first goes to 4 and returns to 1 only when the hero leaves.
    setState(96, 3);  // the coins given
    EXPECT_EQ(intPar("ricar2"), 1);
    EXPECT_EQ(intPar("skelet"), 4);
    EXPECT_FALSE(shown("skeletLoop"));
    EXPECT_EQ(ui->monologs, (std::vector<int>{55}));
    silence();
    script->exitRicar2Trigger();
    EXPECT_EQ(intPar("skelet"), 1);
    EXPECT_TRUE(liveSounds().empty()) << "no growl once paid";
    script->enteRricar2Trigger();
    EXPECT_EQ(intPar("ricar2"), 1);
    EXPECT_FALSE(shown("skeletLoop"));
}

TEST_F(HouseCreatures, EveryBatEntryHidesTheBatThreeSecondsLater) {
    EXPECT_FALSE(shown("bat"));
    script->enterBatTrigger();
    EXPECT_TRUE(shown("bat"));
    EXPECT_EQ(liveSounds(), (Names{"S112"}));
    // The entries overlap on purpose. The first is at 0 s and the second at about 2 s, so the bat
    // goes at 3 s, before the check at 3.2 s. The third entry shows it again at 3.2 s, and at 3.7
    // s it is still visible. By 6.7 s the second and third sequences, due at about 5 and 6.2 s,
    // have both ended.
    run(2.0);
    silence();
    script->enterBatTrigger();
    EXPECT_EQ(liveSounds(), (Names{"S112"})) << "heard on every entry";
    run(1.2);
    EXPECT_FALSE(shown("bat")) << "hidden by the first entry's sequence";
    script->enterBatTrigger();
    run(0.5);
    EXPECT_TRUE(shown("bat"));
    run(3.0);
    EXPECT_FALSE(shown("bat"));
}

TEST_F(HouseCreatures, ChanceSoundsFollowTheSeedAndTheirOdds) {
    // Enters the trigger twelve times and notes the first sound of each entry, or "-" if none
    // played. Silencing before each entry keeps one sound from being counted twice.
    auto draws = [&](auto enter) {
        Names out;
        for (int i = 0; i < 12; ++i) {
            silence();
            (script->*enter)();
            const Names s = liveSounds();
            out.push_back(s.empty() ? "-" : s.front());
        }
        return out;
    };
    eng::Random::seed(7);
    const Names first = draws(&LocationScript1::enterSoundRik);
    // Seeding again restarts the random sequence, so the second run must repeat both the silences
    // and the choice of sound.
    eng::Random::seed(7);
    EXPECT_EQ(draws(&LocationScript1::enterSoundRik), first) << "a seed repeats the run";
    const auto played = std::count_if(first.begin(), first.end(), [](auto& s) { return s != "-"; });
    // The odds must show on both sides: some entries play and some do not. The result hangs on the
    // seed, so a change in how many random numbers an entry draws can shift it.
    EXPECT_GT(played, 0);
    EXPECT_LT(played, 12);
    // The names come from the ricSoundsInds of the scene: 70 and 71 become S70 and S71.
    for (const auto& s : first) EXPECT_TRUE(s == "-" || s == "S70" || s == "S71") << s;
    // With a chance of 0, not one of the twelve entries may play.
    script->possibleSound = 0;
    EXPECT_EQ(draws(&LocationScript1::enterSoundGrom), Names(12, "-"));
}

TEST_F(HouseCreatures, TheSpeakerLuresTheSpiderAndFallsSilentAfterThirtySeconds) {
    setState(129, 3);
    // The spider reacts within about a second, while the speaker's own state is still 3.
    run(1.1);
    EXPECT_EQ(intPar("pauk"), 3);
    EXPECT_EQ(ui->monologs, (std::vector<int>{51}));
    EXPECT_EQ(state(129), 3);
    // Brings the total to 30.1 seconds, just past the moment the speaker goes to 4.
    run(29.0);
    EXPECT_EQ(state(129), 4);
}

TEST_F(HouseCreatures, TheStaircaseTurnsBackAfterKolyaStrikes) {
    setState(45, 2);
    script->afterheroKilledOnKolya();
    // The state must hold at 0.8 seconds and have changed by 1.2, so the turn falls between the
    // two checks.
    run(0.8);
    EXPECT_EQ(state(45), 2);
    run(0.4);
    EXPECT_EQ(state(45), 1);
    EXPECT_EQ(liveSounds(), (Names{"S84"}));
}

TEST_F(HouseCreatures, TheFlamethrowerPassageIsDoneOnce) {
    script->completeOgnemet_K7();
    script->completeOgnemet_K7();
    EXPECT_EQ(state(139), 2);
    EXPECT_EQ(ui->monologs, (std::vector<int>{24})) << "told once, not on every entry";
}

TEST_F(HouseCreatures, TheCreaturesReachTheScriptThroughTheirSeam) {
    gh::ICreatureLocation* l = gh::Seam<gh::ICreatureLocation>::get("test");
    // Shows that the script attached itself to the seam when it woke; the test attaches nothing.
    ASSERT_EQ(l, static_cast<gh::ICreatureLocation*>(script));

    // The K24 dementors: the last one frozen frees faceless one 3's way.
    for (int d = 114; d <= 117; ++d) setState(d, 3);
    // Two conditions must hold together: states 114 to 117 all at 3, and state 121 at 2. First 121
    // is short of its value, then 117 is, and only the third call moves 121 on to 3.
    setState(121, 1);
    setState(271, 2);
    l->killedDementorFroze();
    EXPECT_EQ(state(121), 1) << "the hearts are not all burnt yet";
    setState(121, 2);
    setState(117, 2);
    l->killedDementorFroze();
    EXPECT_EQ(state(121), 2) << "one dementor still stands";
    setState(117, 3);
    l->killedDementorFroze();
    EXPECT_EQ(state(121), 3);
    EXPECT_EQ(state(271), 3);
    EXPECT_EQ(state(272), 1) << "only an available dialogue moves on";

    // The faceless ones by the portal.
    struct Case {
        // The values for states 34 to 37, in that order, and the portal state expected from them.
        // Only 5, 4, 3, 6 gives 2: the second case swaps the first two values, and the third has 2
        // in place of the final 6.
        int b1, b2, b3, b4, portal;
    } cases[] = {{5, 4, 3, 6, 2}, {4, 5, 3, 6, 1}, {5, 4, 3, 2, 1}};
    for (const auto& c : cases) {
        // Reset for each case, or the 2 from the first would carry over into the next.
        setState(134, 1);
        setState(34, c.b1), setState(35, c.b2), setState(36, c.b3), setState(37, c.b4);
        l->checkPortalState();
        EXPECT_EQ(state(134), c.portal) << c.b1 << c.b2 << c.b3 << c.b4;
    }

    // The crystal loops sound while anyone holds the pose; extra stops do not go below 0.
    l->playSoundBezlikKristNotActive();
    // Two holders, so the first stop leaves one and the loop goes on.
    l->playSoundBezlikKristNotActive();
    l->stopSoundBezlikKristNotActive();
    EXPECT_TRUE(shown("loopNot"));
    l->stopSoundBezlikKristNotActive();
    l->stopSoundBezlikKristNotActive();
    EXPECT_FALSE(shown("loopNot"));
    // The third stop found the count already at 0. Had it dropped to -1, this play would only
    // bring it back to 0 and the loop would stay silent.
    l->playSoundBezlikKristNotActive();
    EXPECT_TRUE(shown("loopNot"));
    l->stopSoundBezlikKristNotActive();
    EXPECT_FALSE(shown("loopNot"));
    l->playSoundBezlikKristActive();
    EXPECT_TRUE(shown("loopAct"));
    l->stopSoundBezlikKristActive();
    EXPECT_FALSE(shown("loopAct"));
}

TEST_F(HouseCreatures, FreezingTheFinalDementorReleasesTheWhiteFacelessOne) {
    setState(134, 3);
    // Both objects start out opposite to what is expected below, so the checks prove that the call
    // swaps them.
    obj("dbel")->setActive(true);
    obj("dled")->setActive(false);
    gh::Seam<gh::ICreatureLocation>::get("test")->killdementorBezlikBel();
    EXPECT_EQ(state(134), 4);
    EXPECT_FALSE(shown("dbel"));
    EXPECT_TRUE(shown("dled"));
    EXPECT_EQ(intPar("bel"), 2);
    EXPECT_EQ(gh::SoundManager::Instance()->currentMusicName(), "S166");
    const Names s = liveSounds();
    // Searched for and not compared as a whole list, so other sounds may be live at the same time.
    EXPECT_NE(std::find(s.begin(), s.end(), "S309"), s.end());
    EXPECT_NE(std::find(s.begin(), s.end(), "S310"), s.end());
    // The white one's parameter moves on from 2 to 5 with a delay, over by 3.1 seconds.
    run(3.1);
    EXPECT_EQ(intPar("bel"), 5);
}

}  // namespace
