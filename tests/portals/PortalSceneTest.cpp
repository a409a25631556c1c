#include <gtest/gtest.h>

#include "engine/app/Console.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/time/Clock.h"
#include "game/GameCommands.h"
#include "game/core/GameStates.h"
#include "game/interaction/LocationManager.h"
#include "game/portals/Portal.h"
#include "game/portals/PortalActiveListenerScript.h"
#include "game/portals/PortalTraveller.h"
#include "game/portals/SkafCameraRaycaterScript.h"
#include "hero/HeroFixture.h"

namespace {

using eng::Vec3;

// The portal test scene: a hall whose north doorway (portalNorth, plane z = 5.1, facing +z)
// and south doorway (portalSouth, plane z = -5.1, facing +z) are one pair, 10.2 apart; the
// east doorway (portalEast) comes out in the crypt (portalCrypt), turned by a quarter.
class PortalScene : public hero::HeroWorld {
  protected:
    void SetUp() override {
        HeroWorld::SetUp();
        ASSERT_TRUE(eng::SceneManager::instance().loadNow("PortalTest"));
        hero = gh::HeroMoveController::current.get();
        ASSERT_NE(hero, nullptr);
        traveller = hero->getComponent<gh::PortalTraveller>();
        ASSERT_NE(traveller, nullptr);
        north = portal("portalNorth");
        south = portal("portalSouth");
        ASSERT_TRUE(north && south);
        // The new game's waking takes several seconds; the hero is ours once it is over.
        for (int i = 0; i < 20 * 60 && !controlled(); ++i) frames(1);
        ASSERT_TRUE(controlled()) << "the waking ends";
        ASSERT_TRUE(north->isActive && south->isActive);
    }
    static bool controlled() {
        const gh::LocationManager* lm = gh::LocationManager::Instance.get();
        return lm && lm->isControlModeHero();
    }
    static gh::Portal* portal(const char* name) {
        eng::GameObject* go = eng::GameObject::find(name);
        return go ? go->getComponent<gh::Portal>() : nullptr;
    }
    void place(Vec3 p, float yaw = 0) {
        hero->resetVelocity();
        hero->spawnOnPosition(p, eng::math::euler(0, yaw, 0));
    }
    // Into the north threshold, then to `z` for one frame.
    void stepTo(float z) {
        place({0.2f, 0.52f, z});
        frames(1);
    }
    bool tracks(const gh::Portal* p) const {
        for (const auto& r : p->trackedTravellers)
            if (r.get() == traveller) return true;
        return false;
    }
    eng::GameObject* clone() const { return traveller->graphicsClone.get(); }
    Vec3 sliceNormal(bool ofClone) const {
        const auto& list = ofClone ? traveller->cloneMaterials : traveller->originalMaterials;
        return list.empty() ? Vec3(99.0f) : Vec3(list.front()->getVector("sliceNormal"));
    }

    gh::PortalTraveller* traveller = nullptr;
    gh::Portal* north = nullptr;
    gh::Portal* south = nullptr;
};

TEST_F(PortalScene, CrossingThePlaneCarriesThePoseToTheLinkedPortal) {
    struct Case {
        float to;
        bool crosses;
        const char* what;
    } cases[] = {
        {5.3f, true, "beyond the plane"},
        {5.1f, true, "exactly on the plane is a side of its own"},
        {5.0f, false, "still in front"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place({0, 0.52f, -2});
        frames(3);
        place({0.2f, 0.52f, 4.8f}, 30);
        frames(3);
        ASSERT_TRUE(tracks(north));
        place({0.2f, 0.52f, c.to}, 30);
        frames(1);
        if (c.crosses) {
            EXPECT_NEAR(pos().z, c.to - 10.2f, 0.02f);
            EXPECT_NEAR(pos().x, 0.2f, 0.02f);
            EXPECT_NEAR(yaw(), 30, 0.5f) << "the pair is not turned, so neither is the view";
            EXPECT_FALSE(tracks(north));
            EXPECT_TRUE(tracks(south));
        } else {
            EXPECT_NEAR(pos().z, c.to, 0.02f);
            EXPECT_TRUE(tracks(north));
        }
    }
}

TEST_F(PortalScene, WalkingThroughTheTurnedPortalComesOutTurnedAndWalksOn) {
    place({1.0f, 0.52f, 0.3f}, 90);  // facing the east doorway
    frames(3);
    in().holdAxis("Vertical", 1);
    for (int i = 0; i < 120 && pos().x < 10; ++i) frames(1);
    ASSERT_GT(pos().x, 25) << "not carried to the crypt";
    EXPECT_NEAR(yaw(), 180, 1) << "the crypt's portal faces south";
    EXPECT_NEAR(pos().x, 30.3f, 0.05f) << "as far left of the middle as in the hall";
    const float z = pos().z;
    seconds(0.5);
    in().holdAxis("Vertical", 0);
    EXPECT_LT(pos().z, z - 1.0f) << "keeps walking into the crypt";
    EXPECT_NEAR(hero->currSpeed / eng::Time::fixedDeltaTime(), hero->speed(), 0.3f);
}

TEST_F(PortalScene, ArrivingOnThePlaneGoesOnAndCanStepBack) {
    stepTo(4.8f);
    frames(2);
    stepTo(5.1f);
    ASSERT_NEAR(pos().z, -5.1f, 0.01f);
    // On the far plane it heads into the hall: going on is no crossing ...
    stepTo(-5.0f);
    EXPECT_NEAR(pos().z, -5.0f, 0.01f) << "thrown back through the portal";
    stepTo(-4.9f);
    EXPECT_NEAR(pos().z, -4.9f, 0.01f);
    // ... and stepping back through it is.
    stepTo(-5.3f);
    EXPECT_NEAR(pos().z, 4.9f, 0.02f);
}

TEST_F(PortalScene, CrossingBackWithinOneFrameLeavesTheHeroAndItsCopyRight) {
    stepTo(4.8f);
    frames(2);
    // Over and back between two looks of the portal: no journey.
    place({0.2f, 0.52f, 5.4f});
    place({0.2f, 0.52f, 4.9f});
    frames(1);
    EXPECT_NEAR(pos().z, 4.9f, 0.01f);
    ASSERT_NE(clone(), nullptr);
    EXPECT_NEAR(clone()->transform().position().z,
                traveller->graphicsObject->transform().position().z - 10.2f, 0.02f);

    // Through, and back the next frame: home again, the copy on the far side once more.
    stepTo(5.2f);
    ASSERT_NEAR(pos().z, -5.0f, 0.02f);
    stepTo(-5.25f);
    EXPECT_NEAR(pos().z, 4.95f, 0.02f);
    frames(1);
    EXPECT_TRUE(tracks(north));
    EXPECT_TRUE(clone()->activeSelf());
    EXPECT_NEAR(clone()->transform().position().z, -5.25f, 0.02f);
}

TEST_F(PortalScene, TheCopyAndTheCutsFollowTheSides) {
    stepTo(4.8f);
    frames(2);
    ASSERT_NE(clone(), nullptr);
    EXPECT_TRUE(clone()->activeSelf());
    ASSERT_EQ(traveller->originalMaterials.size(), traveller->cloneMaterials.size());
    ASSERT_FALSE(traveller->originalMaterials.empty());
    EXPECT_NE(traveller->originalMaterials[0], traveller->cloneMaterials[0])
        << "the copy is cut on its own materials";
    const Vec3 body = traveller->graphicsObject->transform().position();
    EXPECT_NEAR(glm::distance(clone()->transform().position(), body - Vec3(0, 0, 10.2f)), 0, 0.02f);
    // In front of the north plane: the body loses what is beyond it, the copy what is behind
    // the south plane.
    EXPECT_NEAR(glm::distance(sliceNormal(false), Vec3(0, 0, 1)), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(sliceNormal(true), Vec3(0, 0, -1)), 0, 1e-4f);
    EXPECT_NEAR(traveller->cloneMaterials[0]->getVector("sliceCentre").z, -5.1f, 1e-4f);

    // Back out of the threshold without crossing: no copy and no cut.
    place({0.2f, 0.52f, 2.5f});
    frames(3);
    EXPECT_FALSE(tracks(north));
    EXPECT_FALSE(clone()->activeSelf());
    EXPECT_EQ(sliceNormal(false), Vec3(0.0f));
    // A second entry shows the same copy again.
    eng::GameObject* first = clone();
    stepTo(4.8f);
    frames(2);
    EXPECT_EQ(clone(), first);
    EXPECT_TRUE(clone()->activeSelf());
}

TEST_F(PortalScene, FacingPortalsRenderFiveDeepAndAHiddenScreenNothing) {
    place({0, 0.52f, -2});
    frames(3);
    EXPECT_EQ(south->lastDepth(), 5) << "south renders what the north screen shows";
    EXPECT_EQ(north->lastDepth(), 0) << "its screen is behind the hero";
    EXPECT_EQ(eng::RenderSystem::current()->stats().cameraRenders, 6);

    // A wall between the hero and the north screen: the next physics step hides it.
    eng::GameObject* wall =
        build(R"([{"name": "blind", "position": [0, 1.5, 0], "scale": [6, 3, 0.2],
        "components": [{"type": "BoxCollider"}]}])")
            .at(0);
    frames(3);
    EXPECT_EQ(south->lastDepth(), 0);
    world.destroyImmediate(wall);
    frames(3);
    EXPECT_EQ(south->lastDepth(), 5);
}

TEST_F(PortalScene, AScreenSeenOnlyThroughTheBentPortalGetsAViewOfItsOwn) {
    gh::Portal* east = portal("portalEast");
    ASSERT_NE(east, nullptr);
    const auto renders = [](const gh::Portal* p) {
        return p->portalCam->rendersInFrame(eng::Time::frameCount());
    };
    struct Case {
        const char* what;
        Vec3 at;
        float yaw;
        int southRenders;
    } cases[] = {
        // In the crypt, looking into the hall askew: the hall's north doorway shows in the
        // corner of the east doorway, and the hero has no sight of it.
        {"the north doorway through the crypt's screen", {28.3f, 0.52f, 3}, 59.5f, 1},
        {"the crypt's screen straight on: no doorway in it", {30, 0.52f, 1.5f}, 0, 0},
    };
    for (const Case& c : cases) {
        place(c.at, c.yaw);
        frames(3);
        EXPECT_GT(renders(east), 0) << c.what;
        EXPECT_EQ(renders(south), c.southRenders) << c.what;
        EXPECT_EQ(south->lastDepth(), 0) << c.what << ": the player's own view has no use for it";
    }
}

TEST_F(PortalScene, NearThePlaneThePortalCameraKeepsThePlainProjection) {
    eng::Camera* player = hero->mainCamera.get();
    // The view is narrowed to the screen's part of it, which touches only the x and y rows:
    // the depth row tells the oblique near plane from the plain one.
    auto depthRow = [](const eng::Mat4& m) {
        return eng::Vec4(m[0][2], m[1][2], m[2][2], m[3][2]);
    };
    place({0, 0.52f, 1.0f});
    frames(3);
    ASSERT_GT(south->lastDepth(), 0);
    EXPECT_NE(depthRow(south->portalCam->projectionMatrix()), depthRow(player->projectionMatrix()))
        << "oblique";
    // 0.15 before the north plane: the south camera is as close behind its own.
    place({0, 0.52f, 4.95f});
    frames(3);
    ASSERT_GT(south->lastDepth(), 0);
    EXPECT_EQ(depthRow(south->portalCam->projectionMatrix()), depthRow(player->projectionMatrix()));
}

TEST_F(PortalScene, AViewIsRenderedOnlyWhileItsScreenCoversPixelsAndInTheFrameItDoes) {
    eng::Transform& screen = north->screen->transform();
    const eng::Vec3 size = screen.localScale();
    struct Case {
        const char* what;
        float yaw;
        float widthScale;
        bool rendered;
    } cases[] = {
        {"facing it", 0, 1, true},
        {"turned away", 180, 1, false},
        {"looking past it, out of view", 70, 1, false},
        {"a sliver under a texel wide", 0, 0.002f, false},
    };
    for (const Case& c : cases) {
        screen.setLocalScale({size.x * c.widthScale, size.y, size.z});
        place({0, 0.52f, -2}, c.yaw);
        frames(2);
        EXPECT_EQ(south->renderedThisFrame(), c.rendered) << c.what;
        EXPECT_EQ(south->portalCam->rendersInFrame(eng::Time::frameCount()) > 0, c.rendered)
            << c.what;
        if (!c.rendered) {
            EXPECT_EQ(north->screen->material().getInt("displayMask"), 0) << c.what << ": plain";
        }
    }
    screen.setLocalScale(size);
    // Turning to face it: its view is drawn before the very frame that shows it.
    place({0, 0.52f, -2}, 180);
    frames(2);
    ASSERT_FALSE(south->renderedThisFrame());
    place({0, 0.52f, -2}, 0);
    frames(1);
    EXPECT_TRUE(south->renderedThisFrame());
    EXPECT_EQ(north->screen->material().getInt("displayMask"), 1);

    // A wall that hid it goes in a frame with no physics step, so the ray of the last step
    // still says hidden: the screen is looked at again rather than left dark for a frame.
    eng::GameObject* wall =
        build(R"([{"name": "blind", "position": [0, 1.5, 0], "scale": [6, 3, 0.2],
        "components": [{"type": "BoxCollider"}]}])")
            .at(0);
    frames(3);
    ASSERT_FALSE(south->renderedThisFrame());
    world.destroyImmediate(wall);
    world.clock().fixedAccumulator = 0;
    frames(1);
    EXPECT_TRUE(south->renderedThisFrame());
}

TEST_F(PortalScene, AScreenInARoomBehindAShutDoorRendersNoView) {
    // The hall up to z = 3 and an alcove beyond it holding the north screen, one doorway
    // between them with a leaf that has no collider: the ray alone would see through it.
    build(R"([
        {"name": "hallCell", "position": [0, 1.5, -1],
         "components": [{"type": "RenderCell", "size": [6, 3, 8]}]},
        {"name": "alcoveCell", "position": [0, 1.5, 4.5],
         "components": [{"type": "RenderCell", "size": [6, 3, 3]}]},
        {"id": "leaf", "name": "leaf", "position": [0, 0, 3]},
        {"name": "doorway", "position": [0, 1.1, 3],
         "components": [{"type": "CellOpening", "size": [6, 3], "door": "#leaf",
                         "doorShutPosition": [0, 0, 3], "doorShutRotation": [0, 0, 0]}]}])");
    eng::GameObject* leaf = eng::GameObject::find("leaf");
    ASSERT_NE(leaf, nullptr);
    place({0, 0.52f, -2});
    frames(2);
    EXPECT_FALSE(south->renderedThisFrame()) << "shut";
    leaf->transform().setPosition({1, 0, 3});
    frames(1);
    EXPECT_TRUE(south->renderedThisFrame()) << "swung open";
    world.destroyImmediate(eng::GameObject::find("doorway"));
    frames(1);
    EXPECT_FALSE(south->renderedThisFrame()) << "no way into the alcove";
    for (const char* name : {"hallCell", "alcoveCell", "leaf"})
        world.destroyImmediate(eng::GameObject::find(name));
    frames(1);
    EXPECT_TRUE(south->renderedThisFrame()) << "no rooms, nothing decided by them";
}

TEST_F(PortalScene, TheViewTextureHoldsAFifthOfThePixelsItsScreenCovers) {
    auto expectFifth = [&](const char* what) {
        const eng::Vec4 r = south->viewRect();
        const float w = r.z * static_cast<float>(eng::Screen::width()) / 5;
        const float h = r.w * static_cast<float>(eng::Screen::height()) / 5;
        EXPECT_NEAR(static_cast<float>(south->viewWidth()), w, 0.01f) << what;
        EXPECT_NEAR(static_cast<float>(south->viewHeight()), h, 0.01f) << what;
        ASSERT_TRUE(south->viewTexture) << what;
        EXPECT_GE(south->viewTexture->width(), south->viewWidth()) << what;
        EXPECT_GE(south->viewTexture->height(), south->viewHeight()) << what;
        EXPECT_EQ(north->screen->material().getRenderTexture("_MainTex"), south->viewTexture)
            << what;
        // The player's view maps the screen's rectangle onto the texels drawn.
        const eng::Vec4 st = north->screen->material().getVector("_MainTex_ST");
        EXPECT_NEAR(r.x * st.x + st.z, 0.0f, 1e-4f) << what;
        EXPECT_NEAR((r.x + r.z) * st.x + st.z,
                    static_cast<float>(south->viewWidth()) /
                        static_cast<float>(south->viewTexture->width()),
                    1e-4f)
            << what;
    };
    // From across the hall the north screen takes a small part of the view, and so does its
    // texture.
    place({0, 0.52f, -4});
    frames(2);
    expectFifth("far");
    EXPECT_LT(south->viewWidth(), 1024 / 5 / 3);
    const auto far = south->viewTexture;
    // Right before it, the screen fills the view: the texture grows to the window's fifth.
    place({0, 0.52f, 4.6f});
    frames(2);
    expectFifth("near");
    EXPECT_EQ(south->viewWidth(), 205) << "all of 1024 / 5, the last texel in part";
    EXPECT_NE(south->viewTexture, far) << "the old texture was too small";
    // A smaller window takes fewer texels; the storage is kept while it still fits well.
    eng::Screen::set(800, 450);
    frames(1);
    expectFifth("smaller window");
    EXPECT_EQ(south->viewWidth(), 800 / 5);
    eng::Screen::set(1024, 576);
}

TEST_F(PortalScene, AListenerSwitchesThePairByStateAndOnlyTheLastDelayLands) {
    // heroLocationState (1): 1 on at once, 2 on after a second, 3 off after half a second.
    auto* l = world.createGameObject("listener")->addComponent<gh::PortalActiveListenerScript>();
    l->actionID = 1;
    l->stateValue = {{1, false, 0, 0}, {2, true, 0, 1.0f}, {3, false, 0, 0.5f}};
    l->portal1 = north;
    l->portal2 = south;
    frames(2);
    EXPECT_FALSE(north->isActive) << "the first frame restores at once";
    EXPECT_FALSE(south->isActive);
    EXPECT_FALSE(north->screen->enabled());

    gh::GameStates& states = *gh::GameStates::Instance;
    states.setGameStateValue(1, 2, true, true);
    seconds(0.3);
    states.setGameStateValue(1, 3, true, true);  // replaces the pending switch on
    seconds(0.9);
    EXPECT_FALSE(north->isActive) << "the replaced switch must not land";
    states.setGameStateValue(1, 2, true, false);
    seconds(1.2);
    EXPECT_TRUE(north->isActive);
    EXPECT_TRUE(south->isActive);
    EXPECT_TRUE(north->screen->enabled());
}

TEST_F(PortalScene, TheConsoleListsPortalsAndTheLastFramesRendering) {
    gh::registerGameCommands();
    eng::Console& c = eng::Console::instance();
    place({0, 0.52f, -2});
    frames(3);
    const auto lines = c.runNow("portals").lines;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "portal portalSouth active visible depth 5"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "portal portalEast active hidden depth 0"),
              lines.end())
        << "the crypt screen is out of the hero's sight";
    const auto& s = eng::RenderSystem::current()->stats();
    EXPECT_EQ(c.runNow("render stats").lines,
              (std::vector<std::string>{"passes 6 drawcalls " + std::to_string(s.drawCalls) +
                                        " triangles " + std::to_string(s.triangles) + " lights " +
                                        std::to_string(s.lights)}));
    EXPECT_EQ(c.runNow("render scale 0.5").lines, (std::vector<std::string>{"render scale 0.50"}));
    EXPECT_FALSE(c.runNow("render scale 2").errorText.empty());
    EXPECT_FALSE(c.runNow("render fast").errorText.empty());
    c.runNow("render scale 1");
}

}  // namespace

TEST_F(PortalScene, AViewCameraShowsOnlyWhileTheHeroInItsZoneHasALineOfSight) {
    auto solid = [&](const char* name, Vec3 at, Vec3 size) {
        eng::GameObject* go = world.createGameObject(name);
        go->transform().setPosition(at);
        go->addComponent<eng::BoxCollider>()->setSize(size);
        return go;
    };
    solid("shkafCameraRaycastTarget", {-2.7f, 1.5f, -2}, {0.3f, 0.3f, 0.3f});
    eng::GameObject* wall = solid("wall", {-1.9f, 1.5f, -2}, {0.2f, 2.5f, 2.5f});
    eng::GameObject* cam = world.createGameObject("viewCamera");
    cam->addComponent<eng::Camera>();
    eng::GameObject* zone = world.createGameObject("viewZone");
    zone->transform().setPosition({-0.5f, 1.5f, -2});
    auto* box = zone->addComponent<eng::BoxCollider>();
    box->setIsTrigger(true);
    box->setSize({2.5f, 3, 2.5f});
    auto* view = zone->addComponent<gh::SkafCameraRaycaterScript>();
    view->cameraGO = cam;
    frames(2);
    EXPECT_FALSE(view->viewShown()) << "off on its first frame";

    place({0.2f, 0.52f, -1.2f});  // in the zone, the wall in the way
    frames(3);
    EXPECT_TRUE(view->isHeroInRaycastTrigger);
    EXPECT_FALSE(view->viewShown());
    wall->setActive(false);  // into the line of sight
    frames(3);
    EXPECT_TRUE(view->viewShown());
    place({2, 0.52f, 2});  // out of the zone: the view keeps its state
    frames(3);
    EXPECT_FALSE(view->isHeroInRaycastTrigger);
    wall->setActive(true);
    frames(3);
    EXPECT_TRUE(view->viewShown());
}
