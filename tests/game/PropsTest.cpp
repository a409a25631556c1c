/*
 * Checks the props that show or hide an object, write an animator parameter or move an object when
 * a numbered game state changes. Each test builds props from JSON, runs a frame so that they take
 * up the current state, then sets states and looks at the objects, the live sounds and the state
 * itself. The first frame counts as the load and is shown in silence; later changes play sounds. A
 * prop with something to move holds its state at -1 during the tween and then gives the value
 * back, so what a state reads depends on the moment.
 */
#include "GameFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "game/interaction/TouchListener.h"
#include "game/props/ActivePropSkinComponentInPlay.h"
#include "game/props/MovePropSkinComponentInPlay.h"
#include "game/sound/SoundManager.h"

namespace {

class Props : public gt::GameWorld {
  protected:
    // A test that starts from a saved state writes its preference after this has run but before
    // build, and the props still pick it up.
    void SetUp() override {
        GameWorld::SetUp();
        makeManagers();
        startSpace(0);
    }
    std::vector<std::string> liveSounds() {
        std::vector<std::string> out;
        for (const auto& s : gh::SoundManager::Instance()->liveSounds()) out.push_back(s->Name);
        return out;
    }
    float yaw(const char* name) { return eng::GameObject::find(name)->transform().eulerAngles().y; }
    // The controller has a single int parameter that starts at 0, so an untouched animator can be
    // told from a written one. Call this after build and before the first frame, because the value
    // for the current state is written in that frame.
    eng::Animator* withIntPar(eng::GameObject* go) {
        auto* a = go->addComponent<eng::Animator>();
        a->setController(eng::AnimatorController::fromJson(
            eng::Json::parse(R"({"parameters": [{"name": "intPar", "type": "int"}],
                                 "states": [{"name": "idle"}]})"),
            "test"));
        return a;
    }
    // Records the target's activations into `shown`.
    void watch(eng::GameObject* go) {
        // The recorder takes its list and tag from these static fields while it is being added, so
        // both must be set before addComponent. The pointer is cleared afterwards so that a
        // recorder added elsewhere does not write here.
        test::Recorder::next = &shown;
        test::Recorder::nextTag = go->name;
        go->addComponent<test::Recorder>();
        test::Recorder::next = nullptr;
        // Drops what adding the recorder itself may have written, leaving only later events.
        shown.clear();
    }
    // Entries are the tag, a colon and the event, such as t:disable; events of other kinds are
    // left out.
    std::vector<std::string> switches() {
        std::vector<std::string> out;
        for (const auto& e : shown)
            if (e.ends_with(":enable") || e.ends_with(":disable")) out.push_back(e);
        return out;
    }
};

// Three props follow state 0. Value 1 is the resting pose: leaf hidden, animator at 1, no
// rotation. Value 2 shows the leaf after 0.5 s, writes 5 (6 on load) and takes the door to x = 1
// and 90 degrees within 1 s. Sounds 21, 22 and 23 differ so that a test can tell which prop
// played.
const char* kDoorProps = R"([
  {"id": "leaf", "name": "leaf"},
  {"id": "door", "name": "door", "components": [
    {"type": "ActivePropSkinComponent", "actionID": 0, "targetGO": "#leaf", "stateValue": [
      {"value": 1, "actState": false}, {"value": 2, "actState": true, "sound": 21, "actionDelay": 0.5}]},
    {"type": "AnimatorPropSkinComponent", "actionID": 0, "targetGO": "#door", "stateValue": [
      {"value": 1, "animatorState": 1}, {"value": 2, "animatorState": 5, "animatorStateOnStart": 6, "sound": 22}]},
    {"type": "MovePropSkinComponent", "actionIdnew": 0, "targetGO": "#door", "stateValue": [
      {"value": 1, "rot": [0, 0, 0], "needRotate": true, "tweenTime": 1},
      {"value": 2, "pos": [1, 0, 0], "rot": [0, 90, 0], "needMove": true, "needRotate": true,
       "tweenTime": 1, "sound": 23}]}]}])";

}  // namespace

TEST_F(Props, ADoorSavedOpenIsShownOpenOnLoadWithoutSoundOrAnimation) {
    // Saved value of state 0. Without this key the state starts at 1, which the next test relies
    // on.
    prefs().setInt("doorStete1space0scene2", 2);
    auto objs = build(kDoorProps);
    auto* anim = withIntPar(objs[1]);
    frames(1);
    EXPECT_TRUE(eng::GameObject::find("leaf")) << "shown at once, without its delay";
    EXPECT_EQ(anim->getInteger("intPar"), 6) << "the on-start animator value";
    EXPECT_NEAR(yaw("door"), 90, 0.01);
    EXPECT_NEAR(objs[1]->transform().position().x, 1, 1e-5);
    EXPECT_EQ(state(0), 2) << "no block on start";
    EXPECT_TRUE(liveSounds().empty());
    EXPECT_EQ(objs[1]->components().size(), 2u) << "the authoring props are gone";
    // One runtime component for each of the three authoring props, held by the container and no
    // longer by the door.
    EXPECT_EQ(container->getComponents<gh::BasicSkinComponentNew>().size(), 3u);
}

TEST_F(Props, AChangeAnimatesWithSoundDelayAndABlockedState) {
    auto objs = build(kDoorProps);
    auto* anim = withIntPar(objs[1]);
    frames(1);
    EXPECT_FALSE(eng::GameObject::find("leaf"));
    EXPECT_EQ(anim->getInteger("intPar"), 1);
    // A touch target that offers its action only while state 0 is 2. It serves to show that the
    // block at -1 also switches off the door's button.
    auto* target =
        build(R"([{"name": "doorTarget", "components": [{"type": "TouchListener", "actionID": 0},
        {"type": "ActionOnTouchChangeState", "currtState": 2, "targetState": 1}]}])")[0]
            ->getComponent<gh::TouchListener>();
    frames(1);

    setState(0, 2);
    EXPECT_EQ(anim->getInteger("intPar"), 5);
    frames(1);
    EXPECT_EQ(state(0), -1) << "blocked while the door moves";
    // S21 is already live although the leaf appears only after 0.5 s: the delay of an active prop
    // holds back the switch, not its sound.
    EXPECT_EQ(liveSounds(), (std::vector<std::string>{"S21", "S22", "S23"}));
    // The local starts at handUI, so a result of none can only have come through the callback.
    auto button = [&] {
        auto shown = gh::TouchListener::TouchTypeToUI::handUI;
        target->updateTouchObjState([&](auto t) { shown = t; }, [](float) {}, [](float) {});
        return shown;
    };
    EXPECT_EQ(button(), gh::TouchListener::TouchTypeToUI::none);
    // About 0.45 of the 1 s tween has passed, which would be some 40 degrees at an even speed. The
    // wide bounds leave the easing curve open.
    run(0.45);
    EXPECT_GT(yaw("door"), 20);
    EXPECT_LT(yaw("door"), 70);
    EXPECT_FALSE(eng::GameObject::find("leaf")) << "shown after its delay";
    run(0.1);
    EXPECT_TRUE(eng::GameObject::find("leaf"));
    run(0.5);
    EXPECT_EQ(state(0), 2) << "the block ends after the tween time";
    EXPECT_FLOAT_EQ(yaw("door"), 90);
    EXPECT_FLOAT_EQ(objs[1]->transform().position().x, 1);
    EXPECT_EQ(button(), gh::TouchListener::TouchTypeToUI::handUI);
}

// The same change from 1 to 2 plays three sounds when made through setState; made with these
// arguments it plays none.
TEST_F(Props, AStateSetWithoutTheHeroFlagChangesSilently) {
    build(kDoorProps);
    frames(1);
    gh::GameStates::Instance->setGameStateValue(0, 2, true, false);
    frames(1);
    EXPECT_TRUE(liveSounds().empty());
}

TEST_F(Props, AValueWithoutAnEntryOrWithTweenTimeZeroLeavesThePropAlone) {
    auto objs = build(R"([{"id": "box", "name": "box", "components": [
        {"type": "ActivePropSkinComponent", "actionID": 3, "targetGO": "#box", "stateValue": [{"value": 2, "actState": false}]},
        {"type": "MovePropSkinComponent", "actionIdnew": 4, "targetGO": "#box", "stateValue": [
          {"value": 1, "pos": [5, 5, 5], "needMove": true, "tweenTime": 0},
          {"value": 2, "pos": [3, 3, 3], "needMove": true, "tweenTime": 0}]}]}])");
    frames(1);
    // The box does not jump to 5, 5, 5 on load either: a tween time of 0 turns the entry off
    // instead of meaning an instant move.
    EXPECT_EQ(objs[0]->transform().position(), eng::Vec3(0.0f));
    setState(3, 7);
    setState(4, 2);
    frames(30);
    EXPECT_TRUE(objs[0]->activeSelf());
    EXPECT_EQ(objs[0]->transform().position(), eng::Vec3(0.0f));
    EXPECT_EQ(state(4), 2) << "nothing to move, nothing blocked";
}

// An active prop keeps one waiting switch, and a new delayed one replaces it. The first would land
// at 0.3 s, so at 0.45 s the target must still be active; the second lands 0.6 s after its own
// change, and the single disable event shows that nothing else fired.
TEST_F(Props, OfTwoDelayedSwitchesOnlyTheLaterLands) {
    auto objs = build(R"([{"id": "t", "name": "t"}, {"name": "p", "components": [
        {"type": "ActivePropSkinComponent", "actionID": 3, "targetGO": "#t", "stateValue": [
          {"value": 1, "actState": true}, {"value": 2, "actState": false, "actionDelay": 0.3},
          {"value": 3, "actState": false, "actionDelay": 0.6}]}]}])");
    frames(1);
    watch(objs[0]);
    setState(3, 2);
    frames(1);
    setState(3, 3);
    run(0.45);
    EXPECT_TRUE(objs[0]->activeSelf()) << "the first switch was cancelled";
    run(0.25);
    EXPECT_FALSE(objs[0]->activeSelf());
    EXPECT_EQ(switches(), (std::vector<std::string>{"t:disable"}));
}

// Only a delayed switch cancels a waiting one. Value 3 has no delay and shows the target at once,
// yet the switch left over from value 2 still hides it at 0.5 s, so the target ends hidden while
// the state is 3.
TEST_F(Props, AnImmediateSwitchLeavesAWaitingOneToLand) {
    auto objs = build(R"([{"id": "t", "name": "t"}, {"name": "p", "components": [
        {"type": "ActivePropSkinComponent", "actionID": 3, "targetGO": "#t", "stateValue": [
          {"value": 1, "actState": false}, {"value": 2, "actState": false, "actionDelay": 0.5},
          {"value": 3, "actState": true}]}]}])");
    frames(1);
    ASSERT_FALSE(objs[0]->activeSelf());
    setState(3, 2);
    frames(1);
    setState(3, 3);
    frames(1);
    EXPECT_TRUE(objs[0]->activeSelf());
    run(0.5);
    EXPECT_FALSE(objs[0]->activeSelf()) << "the delayed switch still landed";
}

// needDelayOnStart makes the load wait its 0.3 s like a normal change. What lands is still the
// on-start value 6, not 5, and it stays silent even though it lands long after the first frame.
TEST_F(Props, ADelayedRestoreOnLoadLandsAfterItsDelayInSilence) {
    prefs().setInt("doorStete1space0scene2", 2);
    auto objs = build(R"([{"id": "a", "name": "a", "components": [
        {"type": "AnimatorPropSkinComponent", "actionID": 0, "targetGO": "#a", "stateValue": [
          {"value": 2, "animatorState": 5, "animatorStateOnStart": 6, "animationDelay": 0.3,
           "needDelayOnStart": true, "sound": 22}]}]}])");
    auto* anim = withIntPar(objs[0]);
    frames(1);
    EXPECT_EQ(anim->getInteger("intPar"), 0) << "waits for its delay";
    run(0.35);
    EXPECT_EQ(anim->getInteger("intPar"), 6);
    EXPECT_TRUE(liveSounds().empty()) << "a door saved open does not creak on load";
    setState(0, 2);  // the same value set by play sounds as usual
    run(0.35);
    EXPECT_EQ(liveSounds(), (std::vector<std::string>{"S22"}));
}

// Unlike active switches, delayed animator writes do not cancel each other. All three states are
// set in one frame: value 3 lands at 0.2 s, value 2 at 0.6 s, and value 4 writes nothing because
// of its -1. The parameter therefore ends at 2 although the state is 4.
TEST_F(Props, DelayedAnimatorWritesAllLandInTheOrderOfTheirDelays) {
    auto objs = build(R"([{"id": "a", "name": "a", "components": [
        {"type": "AnimatorPropSkinComponent", "actionID": 3, "targetGO": "#a", "stateValue": [
          {"value": 1, "animatorState": -1}, {"value": 2, "animatorState": 2, "animationDelay": 0.6},
          {"value": 3, "animatorState": 3, "animationDelay": 0.2, "sound": 31},
          {"value": 4, "animatorState": -1}]}]}])");
    auto* anim = withIntPar(objs[0]);
    // A value that no entry uses, set before the first frame, so that a write on load would show.
    anim->setInteger("intPar", 9);
    frames(1);
    EXPECT_EQ(anim->getInteger("intPar"), 9) << "-1 leaves the animator alone";
    setState(3, 2);
    setState(3, 3);
    setState(3, 4);
    run(0.19);
    EXPECT_EQ(anim->getInteger("intPar"), 9);
    run(0.02);
    EXPECT_EQ(anim->getInteger("intPar"), 3);
    EXPECT_EQ(liveSounds(), (std::vector<std::string>{"S31"})) << "its sound with it";
    run(0.4);
    EXPECT_EQ(anim->getInteger("intPar"), 2);
}

// Both props start on the same change, with tweens of 0.5 s and 1 s. The state is given back when
// the shorter one ends, while b is still on its way; b finishes its move without touching the
// state again.
TEST_F(Props, TwoMovePropsOnOneStateBlockItOnce) {
    auto objs =
        build(R"([{"id": "a", "name": "a"}, {"id": "b", "name": "b"}, {"name": "p", "components": [
        {"type": "MovePropSkinComponent", "actionIdnew": 5, "targetGO": "#a", "stateValue": [
          {"value": 2, "pos": [0, 2, 0], "needMove": true, "tweenTime": 0.5}]},
        {"type": "MovePropSkinComponent", "actionIdnew": 5, "targetGO": "#b", "stateValue": [
          {"value": 2, "pos": [0, 0, 4], "needMove": true, "tweenTime": 1}]}]}])");
    frames(1);
    setState(5, 2);
    frames(1);
    EXPECT_EQ(state(5), -1);
    run(0.55);
    EXPECT_EQ(state(5), 2) << "the first prop's block ended; the second did not block again";
    run(0.5);
    EXPECT_EQ(objs[0]->transform().position(), eng::Vec3(0, 2, 0));
    EXPECT_EQ(objs[1]->transform().position(), eng::Vec3(0, 0, 4));
}

TEST_F(Props, AChangeDuringTheBlockStartsANewTweenFromThePresentPose) {
    auto objs = build(R"([{"id": "a", "name": "a", "components": [
        {"type": "MovePropSkinComponent", "actionIdnew": 5, "targetGO": "#a", "stateValue": [
          {"value": 1, "pos": [0, 0, 0], "needMove": true, "tweenTime": 1},
          {"value": 2, "pos": [10, 0, 0], "needMove": true, "tweenTime": 1}]}]}])");
    frames(1);
    setState(5, 2);
    run(0.5);
    // Half of a 1 s tween from 0 to 10. The way back must start here and not at 10, which the
    // later comparison with mid checks.
    const float mid = objs[0]->transform().position().x;
    EXPECT_NEAR(mid, 5, 0.5);
    setState(5, 1);  // replaces the -1
    frames(1);
    EXPECT_EQ(state(5), -1);
    run(0.55);
    // The first tween's block ends about 1 s after it began, during the second tween. It gives
    // back 1, the value set last, and not the 2 that started it; the second restore then gives 1
    // again.
    EXPECT_EQ(state(5), 1) << "the first restore gives back the latest remembered value";
    EXPECT_LT(objs[0]->transform().position().x, mid);
    run(0.5);
    EXPECT_EQ(objs[0]->transform().position().x, 0);
    EXPECT_EQ(state(5), 1);
}
