// Going menu, house, menu, house: nothing of one visit survives into the next, so every visit
// to the house runs the same objects as the first.

#include <gtest/gtest.h>

#include <ostream>

#include "engine/content/SceneManager.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderCell.h"
#include "support/GameWorld.h"
#include "support/Recorder.h"

namespace {

struct Live {
    std::size_t objects, frameCalls, renderers, lights, cells, cameras;
    bool operator==(const Live&) const = default;
};

void PrintTo(const Live& l, std::ostream* os) {
    *os << l.objects << " objects, " << l.frameCalls << " in the frame list, " << l.renderers
        << " renderers, " << l.lights << " lights, " << l.cells << " cells, " << l.cameras
        << " cameras";
}

Live visitScene3(eng::World& world) {
    EXPECT_NE(eng::SceneManager::instance().loadNow("sceneMain"), nullptr);
    test::runFrames(world, 10);
    eng::Prefs::instance().setFloat("posHeroXspace1scene3", 1.2f);
    eng::Prefs::instance().setFloat("posHeroYspace1scene3", 0.52f);
    eng::Prefs::instance().setFloat("posHeroZspace1scene3", 6.4f);
    EXPECT_NE(eng::SceneManager::instance().loadNow("Scene3"), nullptr);
    test::runFrames(world, 30);
    return {world.objects().size(),
            world.componentCount(),
            eng::MeshRenderer::enabledRenderers().size(),
            eng::Light::enabledLights().size(),
            eng::RenderCell::enabledCells().size(),
            eng::Camera::allCameras().size()};
}

// The first visit still hears the start's one-shot sounds: the second is the one to match.
TEST(Reload, EveryVisitToTheHouseRunsWhatTheSecondDid) {
    test::registerAllTypes();
    eng::World world;
    test::startHeadlessGame(world, 1);
    visitScene3(world);
    const Live second = visitScene3(world);
    visitScene3(world);
    EXPECT_EQ(visitScene3(world), second);
}

}  // namespace
