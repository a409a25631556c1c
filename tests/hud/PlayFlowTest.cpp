/*
 * Plays one pickup from end to end: a ray from the camera finds the chest, a tap on the hand
 * button puts its item into the inventory, and a tap on the item's cell puts it in the hand.
 * HandRay reports to the HUD from the physics step, so frames have to run after the camera turns
 * and before the HUD is read. The same fixture objects are then checked for state, saved prefs,
 * cell contents and events.
 */
#include "HudFixture.h"
#include "engine/core/Screen.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "game/core/MyEventsNames.h"

namespace {

// The hero's hand ray, as its movement controller casts it each physics step: from the main
// camera through the centre of the screen, 2.5 units, while the hero has control.
struct HandRay : eng::Component {
    void fixedUpdate() override {
        const gh::LocationManager* lm = gh::LocationManager::Instance.get();
        gh::InGameUiManager* ui = gh::InGameUiManager::Instance.get();
        eng::Camera* cam = eng::Camera::main();
        // Outside hero mode the ray reports nothing at all, not even an empty target.
        if (!lm || !lm->isControlModeHero() || !ui || !cam) return;
        const eng::Vec2 centre{static_cast<float>(eng::Screen::width() / 2),
                               static_cast<float>(eng::Screen::height() / 2)};
        eng::RaycastHit hit;
        eng::GameObject* go =
            eng::Physics::raycast(cam->screenPointToRay(centre), hit, 2.5f,
                                  eng::Layers::defaultRaycastMask(), eng::QueryTriggers::Collide)
                ? hit.gameObject()
                : nullptr;
        gh::TouchListener* t = go ? go->getComponent<gh::TouchListener>() : nullptr;
        // A miss and a hit without a TouchListener give the same report, an empty name and null;
        // that is what takes the hand button away when the hero turns from the chest.
        ui->listenForHandRay3d(t ? go->name : std::string(), t);
    }
};

class PlayFlow : public hud::HudWorld {
  protected:
    void SetUp() override {
        HudWorld::SetUp();
        startPlay();
        // A camera looking along +Z at a chest that gives item 7 once, and a wall behind it.
        build(R"([
          {"id": "cam", "name": "MainCamera", "tag": "MainCamera",
           "components": [{"type": "Camera", "fieldOfView": 60}]},
          {"id": "chest", "name": "chest", "position": [0, 0, 1.5],
           "components": [{"type": "MeshRenderer", "mesh": "box"}, {"type": "BoxCollider"},
             {"type": "TouchListener", "actionID": 3, "listenOutlineObjs": ["#chest"]},
             {"type": "ActionOnTouchChangeStateAddItem", "currtState": 1, "targetState": 2,
              "itemForAddID": 7}]},
          {"name": "wall", "position": [3, 0, 2], "scale": [1, 3, 0.2],
           "components": [{"type": "BoxCollider"}]}
        ])");
        camera = eng::GameObject::find("MainCamera");
        camera->addComponent<HandRay>();
        giveControl();
    }
    eng::GameObject* camera = nullptr;
};

TEST_F(PlayFlow, TakingAnItemFromTheWorldIntoTheHand) {
    hud::EventLog events;
    events.listen(gh::MyEventsNames::ITEM_TAKEN_TO_HAND);
    // Physics steps need not line up with frames, so a few frames let the ray run.
    frames(3);
    EXPECT_EQ(control->currTouchObjName, "chest");
    EXPECT_TRUE(active(control->handUIBtnGO));

    // The hand button's real click path: a finger on it.
    tap(centreOf(control->handUIBtnGO.get()));
    EXPECT_EQ(state(3), 2);
    EXPECT_EQ(inventory().cellState[0], 7);
    // The take is checked in the live inventory, in the prefs and in the cell's child object,
    // since each could fall behind the others.
    EXPECT_EQ(eng::Prefs::instance().getInt("space0scene2cellState0", 0), 7);
    EXPECT_EQ(eng::Prefs::instance().getInt("space0scene2itemAmount0", 0), 1);
    ASSERT_EQ(panel->cell(0)->itemContGo->transform().childCount(), 1u);
    EXPECT_EQ(panel->cell(0)->itemContGo->transform().child(0)->gameObject().name, "itemIncell7");

    // Turning to the wall leaves nothing to use.
    camera->transform().setEulerAngles({0, 60, 0});
    frames(3);
    EXPECT_EQ(control->currTouchObjName, "");
    EXPECT_FALSE(active(control->handUIBtnGO));

    tap(centreOf(&find("GameControl/InventoryButton")->transform().gameObject()));
    frames(1);
    tap(centreOf(&panel->cell(0)->gameObject()));
    EXPECT_EQ(inventory().InHandItemInd(), 7);
    EXPECT_EQ(ui->hudHandSlot()->shownItem(), 7);
    // The log has listened since the start, so a count of one also shows that picking the item up
    // did not raise the event.
    EXPECT_EQ(events.count(gh::MyEventsNames::ITEM_TAKEN_TO_HAND), 1u);

    tap(centreOf(find("CellPanel/Frame/ClozeBtn")));
    // Closing the panel has to give hero mode back, or HandRay would stay silent.
    EXPECT_EQ(location->currControlMode, gh::LocationManager::ControlTypeLoc::hero);
    EXPECT_TRUE(ui->hudHandSlot()->inHandContainer->activeInHierarchy());
}

}  // namespace
