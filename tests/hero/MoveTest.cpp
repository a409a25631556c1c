/*
 * Walks, drops and turns the hero in a small test world and reads back its position, floor type,
 * speed, animator values and body shape. Most tests start play, set up a mode or place, hold an
 * axis or call the hero directly, then run a few frames before checking, since floor rays,
 * animators and the hand ray report through those frames. Speed depends on the energy level and on
 * the mouse form, and walking needs both hero mode and a floor. The last test follows the hand ray
 * through to the HUD's current target.
 */
#include "HeroFixture.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/interaction/GameControlScript.h"

namespace {

using hero::HeroWorld;
using GCT = gh::LocationManager::GameControlType;

class Move : public HeroWorld {};

TEST_F(Move, WalksAtTheFullEnergySpeedOnWoodAndKnowsEachFloor) {
    startPlay();
    const eng::Vec3 from = pos();
    walk(1.0);
    const float d = glm::distance(from, pos());
    // The energy table's 3.2 units/s: the floor takes nothing (a 60th of a second to get going).
    EXPECT_NEAR(d, 3.2f, 0.06f);
    EXPECT_NEAR(pos().x, 0, 0.01f) << "straight ahead at yaw 0";
    EXPECT_TRUE(hero->isGrounded);
    EXPECT_EQ(hero->floorType, 3);
    frames(4);
    // The animator needs a few frames without input before its speed value falls back to zero.
    EXPECT_NEAR(hero->heroGoAnimator->getFloat("sppedMult"), 0, 0.05f) << "stopped again";

    struct Case {
        float z;
        int floor;
    };
    // The wood at z 5 comes last on purpose: the trigger volume built below sits at that spot, so
    // the hero must be standing there when it appears.
    for (const Case c : {Case{15, 2}, Case{25, 1}, Case{35, 0}, Case{5, 3}}) {
        hero->spawnOnPosition(eng::Vec3{0, 0.52f, c.z}, eng::Quat{1, 0, 0, 0});
        frames(3);
        EXPECT_EQ(hero->floorType, c.floor) << "at z " << c.z;
    }
    // A trigger volume at the feet is no floor: the ground rays pass it.
    build(R"([{"name": "zone", "tag": "floorKamen", "position": [0, 0.05, 5], "scale": [2, 0.3, 2],
               "components": [{"type": "BoxCollider", "isTrigger": true}]}])");
    frames(3);
    EXPECT_EQ(hero->floorType, 3);
}

TEST_F(Move, TheWalkingAnimationFollowsTheRealSpeed) {
    startPlay();
    in().holdAxis("Vertical", 1);
    seconds(0.5);
    EXPECT_NEAR(hero->heroGoAnimator->getFloat("sppedMult"), 1, 0.06f);
    // Half the axis gives half the speed, and the multiplier is measured against full speed, so it
    // should settle at 0.5.
    in().holdAxis("Vertical", 0.5f);
    seconds(0.5);
    EXPECT_NEAR(hero->heroGoAnimator->getFloat("sppedMult"), 0.5f, 0.06f);
}

TEST_F(Move, SpeedByEnergyLevelAndMouseForm) {
    startPlay();
    // This has to be read before attachEnergy, which gives the hero the energy model used by the
    // rest of the test.
    EXPECT_FLOAT_EQ(hero->speed(), 3.2f) << "no energy model: full";
    attachEnergy(0);
    struct Case {
        int level;
        bool mouse;
        float speed;
    };
    // Levels 0 to 4 slow the hero step by step, and levels outside that range, here 7 and -1, give
    // 3.0. The mouse form multiplies by 1.5: 3.2 becomes 4.8 and 2.0 becomes 3.0.
    const Case cases[] = {{0, false, 3.2f},  {1, false, 3.0f}, {2, false, 2.7f},
                          {3, false, 2.3f},  {4, false, 2.0f}, {7, false, 3.0f},
                          {-1, false, 3.0f}, {0, true, 4.8f},  {4, true, 3.0f}};
    for (const Case& c : cases) {
        energy->level = c.level;
        location->setGameControlType(c.mouse ? GCT::mouse : GCT::basic);
        EXPECT_NEAR(hero->speed(), c.speed, 1e-5f) << "level " << c.level << " mouse " << c.mouse;
    }
    energy->level = 2;
    location->setGameControlType(GCT::basic);
    const eng::Vec3 from = pos();
    walk(1.0);
    // The window of 2.48 to 2.72 leaves room for the start of the walk at 2.7, yet shuts out the
    // neighbouring levels' 3.0 and 2.3.
    EXPECT_NEAR(glm::distance(from, pos()), 2.6f, 0.12f);
}

TEST_F(Move, WithNoFloorUnderItTheHeroKeepsItsPhysicsVelocity) {
    startPlay();
    hero->spawnOnPosition(eng::Vec3{0, 6, -20}, eng::Quat{1, 0, 0, 0});
    frames(3);
    EXPECT_FALSE(hero->isGrounded);
    // Set once the hero is known to be in the air. It also zeroes the fall speed gained so far, so
    // the downward speed checked below comes from the six frames that follow.
    hero->body()->setVelocity(eng::Vec3{2, 0, 0});
    in().holdAxis("Vertical", 1);
    frames(6);
    const eng::Vec3 v = hero->body()->velocity();
    EXPECT_NEAR(v.x, 2, 0.05f) << "the joystick does not steer in the air";
    EXPECT_NEAR(v.z, 0, 0.05f);
    EXPECT_LT(v.y, -0.5f) << "falling";
}

TEST_F(Move, OutsideHeroModeNothingMovesButTheGroundRaysRun) {
    startPlay();
    location->setControlModeToDisable();
    const eng::Vec3 from = pos();
    // Moved only after hero mode is off: the floor type can change from the starting wood to 2
    // only if the ground rays still run.
    hero->spawnOnPosition(eng::Vec3{0, 0.52f, 15}, eng::Quat{1, 0, 0, 0});
    walk(0.5);
    EXPECT_NEAR(pos().z, 15, 0.01f);
    EXPECT_EQ(hero->floorType, 2);
    (void)from;
}

TEST_F(Move, TheBodyShapesAndTheSitUpAnimator) {
    startPlay();
    struct Case {
        void (gh::HeroMoveController::*op)();
        int intPar;
        float centreY, height, radius;
    };
    using H = gh::HeroMoveController;
    // The rows alternate between mouse and basic, so a call that left the collider alone would
    // fail on the previous row's shape. Both shapes keep the feet at the same height: 0.4 - 1.8 /
    // 2 and -0.25 - 0.5 / 2 are both -0.5. The fast variants differ from the plain ones only in
    // intPar.
    const Case cases[] = {{&H::setControlToMouse, 1, -0.25f, 0.5f, 0.2f},
                          {&H::setControlToBasic, 2, 0.4f, 1.8f, 0.3f},
                          {&H::setControlToMouseFast, 3, -0.25f, 0.5f, 0.2f},
                          {&H::setControlToBasicFast, 4, 0.4f, 1.8f, 0.3f}};
    for (const Case& c : cases) {
        (hero->*c.op)();
        EXPECT_EQ(hero->sitUpAnimator->getInteger("intPar"), c.intPar);
        EXPECT_FLOAT_EQ(hero->upStateCollider->center().y, c.centreY);
        EXPECT_FLOAT_EQ(hero->upStateCollider->height(), c.height);
        EXPECT_FLOAT_EQ(hero->upStateCollider->radius(), c.radius);
    }
    // The view goes down to the mouse's eyes.
    hero->setControlToMouse();
    // The collider changes at once, but the view height is animated and needs this time to arrive.
    seconds(0.7);
    EXPECT_NEAR(hero->sitUpAnimator->transform().localPosition().y, -0.3f, 0.01f);
    hero->setControlToBasic();
    seconds(0.7);
    EXPECT_NEAR(hero->sitUpAnimator->transform().localPosition().y, 1.1f, 0.01f);
}

TEST_F(Move, TheCameraShakeRunsOnceAtATime) {
    startPlay();
    hero->showCameraDamageEffect();
    // Which of the three shakes is chosen is left open, so the value is remembered and compared
    // with later ones.
    const int first = hero->damageAnimator->getInteger("intPar");
    EXPECT_GE(first, 1);
    EXPECT_LE(first, 3);
    EXPECT_FALSE(hero->mayDamageEffect);
    // Repeated many times because a single call that restarted the effect could happen to pick the
    // same shake again.
    for (int i = 0; i < 20; ++i) {
        hero->showCameraDamageEffect();
        EXPECT_EQ(hero->damageAnimator->getInteger("intPar"), first) << "ignored while it runs";
    }
    // Once the shake is over, intPar returns to 0 and mayDamageEffect opens the gate for the next
    // one.
    seconds(0.65);
    EXPECT_EQ(hero->damageAnimator->getInteger("intPar"), 0);
    EXPECT_TRUE(hero->mayDamageEffect);
}

TEST_F(Move, TheHandRayTellsTheHudWhatTheCrosshairRestsOn) {
    startPlay(/*withHud=*/true);
    // At eye height straight ahead: a target at 2 m, a target at 3 m, a bare wall at 1.5 m.
    build(R"([
      {"name": "near", "position": [0, 1.6, 2], "scale": [0.4, 0.4, 0.4],
       "components": [{"type": "BoxCollider"}, {"type": "TouchListener", "actionID": 0},
                      {"type": "ActionOnTouchChangeState", "currtState": 1, "targetState": 1}]},
      {"name": "far", "position": [3, 1.6, 3], "scale": [0.4, 0.4, 0.4],
       "components": [{"type": "BoxCollider"}, {"type": "TouchListener", "actionID": 0},
                      {"type": "ActionOnTouchChangeState", "currtState": 1, "targetState": 1}]},
      {"name": "wall", "position": [-1.5, 1.6, 0], "scale": [0.2, 2, 2],
       "components": [{"type": "BoxCollider"}]},
      {"name": "pickup", "position": [2, 1.6, 0], "scale": [0.3, 0.3, 0.3],
       "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "TouchListener", "actionID": 0},
                      {"type": "ActionOnTouchChangeState", "currtState": 1, "targetState": 1}]},
      {"name": "room zone", "layer": "Ignore Raycast", "position": [0, 1.6, 1], "scale": [3, 3, 0.5],
       "components": [{"type": "BoxCollider", "isTrigger": true}]}
    ])");
    frames(2);
    const gh::GameControlScript* hud = gh::InGameUiManager::Instance->hud();
    struct Case {
        float yaw;
        const char* aimed;
    };
    // yaw 45 faces "far" (4.2 m away), 270 the wall, 90 a pick-up that is only a trigger; the
    // room's trigger volume in front of "near" is on a layer the hand never sees.
    for (const Case c :
         {Case{0, "near"}, Case{45, ""}, Case{270, ""}, Case{90, "pickup"}, Case{0, "near"}}) {
        // Yaw 0 looks along +z and 90 along +x. The position is kept, so only the direction of the
        // ray changes between cases.
        hero->spawnOnPosition(pos(), eng::math::euler(0, c.yaw, 0));
        frames(3);
        EXPECT_EQ(hud->currTouchObjName, c.aimed) << "yaw " << c.yaw;
        // An empty name has two causes, told apart here: at 45 the ray reaches nothing, while at
        // 270 it does hit the wall, which has no touch target.
        EXPECT_EQ(static_cast<bool>(hero->InfoLuchHand), c.yaw != 45) << "yaw " << c.yaw;
    }
    // The last case left "near" on the HUD. Turning to the wall would clear that name if the ray
    // still ran, so the name staying shows that it does not.
    location->setControlModeToDisable();
    hero->spawnOnPosition(pos(), eng::math::euler(0, 270, 0));
    frames(3);
    EXPECT_EQ(hud->currTouchObjName, "near") << "no hand ray outside hero mode";
}

}  // namespace
