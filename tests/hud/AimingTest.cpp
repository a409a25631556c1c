/*
 * Feeds targets straight to the interface's hand-ray entry point and reads back what the HUD and
 * the target look like afterwards. A test builds touch targets with target(), passes one to aim(),
 * or null for a wall, and then checks the shown button set, the glow, the crosshair's intPar and
 * the current target kept in the control script. The last two tests go on to press the buttons and
 * the use key, and follow a press through to the event, the game state and the inventory.
 */
#include "HudFixture.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "game/core/MyEventsNames.h"

using UI = gh::TouchListener::TouchTypeToUI;

namespace {

// Both strings are whole component objects that target() appends to its component list, so they
// carry no comma of their own. Pressing a target in state 1 with this one moves it to state 2 and
// puts item 7 in the inventory.
const char* kTake = R"({"type": "ActionOnTouchChangeStateAddItem", "currtState": 1,
                        "targetState": 2, "itemForAddID": 7})";
// Makes the same step from 1 to 2 without an item; the hand type "door" is what selects the door
// button set.
const char* kDoor = R"({"type": "ActionOnTouchChangeState", "currtState": 1, "targetState": 2,
                        "touchListenTypeUseHand": "door"})";

class Aiming : public hud::HudWorld {
  protected:
    void SetUp() override {
        HudWorld::SetUp();
        startPlay();
        giveControl();
    }
    // Which of the four button sets is on screen, by their pictures and buttons.
    std::string shownSets() const {
        // Names of several shown sets are joined by spaces, as in "hand door", so comparing with a
        // single name also proves that the other three are hidden.
        std::string s;
        auto both = [&](const char* n, const eng::Ref<eng::GameObject>& pic,
                        const eng::Ref<eng::GameObject>& btn) {
            if (active(pic) || active(btn)) s += std::string(s.empty() ? "" : " ") + n;
            // A picture and its button must go on and off together; a mismatch fails here with the
            // set's name.
            EXPECT_EQ(active(pic), active(btn)) << n;
        };
        both("hand", control->handUIGO, control->handUIBtnGO);
        both("door", control->doorUIGO, control->doorUIBtnGO);
        both("heal", control->healUIGO, control->healUIBtnGO);
        both("solveOrBreak", control->solveOrBreakUIGO, control->solveOrBreakUIBtnContGO);
        return s.empty() ? "none" : s;
    }
    static bool glows(gh::TouchListener* t) {
        // Needs a MeshRenderer on the object itself, which target() provides.
        return t->gameObject().getComponent<eng::MeshRenderer>()->material().isKeywordEnabled(
            "_EMISSION");
    }
    void aim(gh::TouchListener* t) { ui->listenForHandRay3d(t ? t->gameObject().name : "", t); }
};

TEST_F(Aiming, AimingFromATargetToAWallRemovesItsButtonAndOutlineAndStopsTheCrosshair) {
    auto* chest = target("chest", 0, kTake);
    aim(chest);
    EXPECT_EQ(shownSets(), "hand");
    EXPECT_TRUE(glows(chest));
    EXPECT_EQ(intPar(control->ImagePricelContAnimator), 1);
    EXPECT_EQ(control->currTouchObjName, "chest");

    // The crosshair goes from intPar 1 to 2, and both the name and the reference of the target
    // have to be dropped.
    aim(nullptr);  // a wall: no touch target
    EXPECT_EQ(shownSets(), "none");
    EXPECT_FALSE(glows(chest));
    EXPECT_EQ(intPar(control->ImagePricelContAnimator), 2);
    EXPECT_EQ(control->currTouchObjName, "");
    EXPECT_EQ(control->currTouchListener.get(), nullptr);
}

TEST_F(Aiming, TheOutlineUsesTheOutlineShaderAndGivesAGlowingObjectItsOwnGlowBack) {
    // Set before the lamp is built and aimed at, so the outline finds them whenever it reads them.
    location->outlineShader = "Outline";
    location->outLineColor = {0.5f, 0.4f, 0.2f, 1};
    auto* lamp = target("lamp", 0, kTake);
    eng::Material& m = lamp->gameObject().getComponent<eng::MeshRenderer>()->material();
    // The lamp glows before it is aimed at, so switching the keyword off afterwards, as happens
    // for the chest above, would be wrong here.
    m.enableKeyword("_EMISSION");
    m.setColor("_EmissionColor", {0.1f, 0.3f, 0.2f, 1});
    // Taken before the aim, because the outline swaps the shader on this same material.
    const auto own = m.shader;
    aim(lamp);
    EXPECT_EQ(m.shader->name(), "Outline");
    EXPECT_EQ(m.getColor("_EmissionColor"), eng::Color(0.5f, 0.4f, 0.2f, 1));
    aim(nullptr);
    EXPECT_EQ(m.shader, own);
    EXPECT_TRUE(m.isKeywordEnabled("_EMISSION"));
    EXPECT_EQ(m.getColor("_EmissionColor"), eng::Color(0.1f, 0.3f, 0.2f, 1));
}

TEST_F(Aiming, EachKindOfTargetShowsItsButtonSetAndItsPrice) {
    // The targets follow one another with no wall between them, so each step also checks that the
    // previous set has gone. Their state numbers differ to keep them from sharing a state.
    aim(target("door", 1, kDoor));
    EXPECT_EQ(shownSets(), "door");
    aim(target("nothingToDo", 2, ""));  // no actions: its touchTypeToUI, hand by default
    EXPECT_EQ(shownSets(), "hand");
    aim(target("shrine", 3, R"({"type": "ActionOnTouchHeal", "currtState": 1})"));
    EXPECT_EQ(shownSets(), "heal");
    aim(target("lock", 4, R"({"type": "ActionOnTouchOpenLockEnergy", "currtState": 1})"));
    EXPECT_EQ(shownSets(), "solveOrBreak");
    // The energy model's price of the lock's type (openLockPrice1 by default).
    EXPECT_EQ(control->breakEnergyText->text, "15");
    // A whole amount is written without decimals and 2.5 keeps its one decimal.
    control->setHealEnergyCount(15);
    control->setBreakEnergyCount(2.5f);
    EXPECT_EQ(control->healEnergyText->text, "15");
    EXPECT_EQ(control->breakEnergyText->text, "2.5");
}

TEST_F(Aiming, InMouseFormTheAimShowsNothingNewUntilTheFormEndsAndTheNextRayArrives) {
    auto* chest = target("chest", 0, kTake);
    auto* door = target("door", 1, kDoor);
    aim(chest);
    location->setGameControlType(gh::LocationManager::GameControlType::mouse);
    // Neither a new target nor a wall gets through in this form, so the chest stays current.
    aim(door);
    aim(nullptr);
    EXPECT_EQ(shownSets(), "hand") << "the last target's button stays";
    EXPECT_EQ(control->currTouchObjName, "chest");
    EXPECT_TRUE(glows(chest));
    EXPECT_FALSE(glows(door));

    // Changing the form back does not aim again by itself; the door appears with the next call of
    // aim().
    location->setGameControlType(gh::LocationManager::GameControlType::basic);
    EXPECT_EQ(shownSets(), "hand");
    aim(door);
    EXPECT_EQ(shownSets(), "door");
    EXPECT_FALSE(glows(chest));
    EXPECT_TRUE(glows(door));
}

TEST_F(Aiming, TheTargetIsKnownByNameSoASecondObjectOfTheSameNameKeepsTheFirst) {
    auto* first = target("candle", 0, kTake);
    // It carries the door action, so the shown set would turn to "door" if the second candle had
    // taken over.
    auto* second = target("candle", 1, kDoor);
    aim(first);
    aim(second);
    EXPECT_EQ(control->currTouchListener.get(), first);
    EXPECT_EQ(shownSets(), "hand");
}

TEST_F(Aiming, PressingWithNoTargetDoesNothing) {
    hud::EventLog events;
    events.listen(gh::MyEventsNames::ITEM_TAKEN_TO_HAND);
    // A pressed target raises an event under its own object name, so this hears presses of the
    // chest.
    events.listen("chest");
    auto* chest = target("chest", 0, kTake);
    // Aiming at the chest and then away leaves a former target that a press could wrongly reach.
    aim(chest);
    aim(nullptr);
    eng::log::Capture log;
    control->pressedHandUIBtnGO();
    control->pressedHealUIBtnGO();
    control->pressedBreakUIBtnGO();
    control->pressedSolveUIBtnGO();
    // The key is held over two frames, so a press would be seen if the HUD acted on it.
    eng::Input::scripted().holdButton("use", true);
    frames(2);
    eng::Input::scripted().holdButton("use", false);
    EXPECT_TRUE(events.heard.empty());
    EXPECT_EQ(state(0), 1);
    EXPECT_EQ(inventory().cellState[0], 0);
    EXPECT_FALSE(log.contains("так не должно быть")) << "no press reached any target";
}

TEST_F(Aiming, TheHandButtonAndTheUseKeyPressTheTargetAndItsNewStateShowsAtOnce) {
    hud::EventLog events;
    events.listen("chest");
    auto* chest = target("chest", 0, kTake);
    aim(chest);
    // Goes through the Button component, so the link from the button to the target is tested as
    // well.
    control->handUIBtnGO->getComponent<eng::Button>()->press();
    EXPECT_EQ(events.count("chest"), 1u);
    EXPECT_EQ(state(0), 2);
    EXPECT_EQ(inventory().cellState[0], 7);
    aim(chest);  // the next ray: state 2 has no action, so its default button
    EXPECT_EQ(shownSets(), "hand");

    eng::Input::scripted().holdButton("use", true);
    frames(1);
    eng::Input::scripted().holdButton("use", false);
    // A frame with the key up separates this press from the next one.
    frames(1);
    // The event is raised although state 2 has no action.
    EXPECT_EQ(events.count("chest"), 2u) << "the use key is the hand button";

    // Behind the inventory panel the HUD is down, and so is the use key.
    ui->showCellPanelPressed();
    eng::Input::scripted().holdButton("use", true);
    frames(1);
    eng::Input::scripted().holdButton("use", false);
    EXPECT_EQ(events.count("chest"), 2u);
}

}  // namespace
