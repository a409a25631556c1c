// The house's hint data against the house as it is built: a frame that stands outside every
// room shows the player nothing but the dark.

#include <gtest/gtest.h>

#include "engine/content/SceneManager.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/locations/HouseRoom.h"
#include "game/ui/HintDataNew.h"
#include "support/GameWorld.h"

namespace story {

TEST(HouseHints, EveryFrameAndMarkerStandsInARoomOfTheHouse) {
    test::registerAllTypes();
    eng::World world;
    test::startHeadlessGame(world, 0);
    // The position must be stored after startHeadlessGame, which opens an empty in-memory store,
    // and before loadNow. The keys end in space0scene2, the name the hint data is loaded by.
    eng::Prefs::instance().setFloat("posHeroXspace0scene2", 3.3f);
    eng::Prefs::instance().setFloat("posHeroYspace0scene2", 0.52f);
    eng::Prefs::instance().setFloat("posHeroZspace0scene2", -6.4f);
    ASSERT_NE(eng::SceneManager::instance().loadNow("Scene2"), nullptr);
    world.frame(1.0 / 60);
    std::string error;
    const auto data = gh::HintDataNew::load("space0scene2", error);
    ASSERT_NE(data, nullptr) << error;
    // With an empty list the loops below would check nothing and still pass.
    ASSERT_FALSE(data->hintDataList.empty());
    // Gives the first room in the list that contains the point, so list order decides between
    // overlapping rooms, and null when the point is outside them all.
    auto roomOf = [](const eng::Vec3& p) -> const gh::HouseRoom* {
        for (const gh::HouseRoom* r : gh::HouseRoom::all())
            if (r->contains(p)) return r;
        return nullptr;
    };
    for (std::size_t i = 0; i < data->hintDataList.size(); ++i) {
        const auto& a = data->hintDataList[i];
        for (const auto& f : a.hintItemData) {
            const gh::HouseRoom* room = roomOf(f.cameraPos);
            EXPECT_NE(room, nullptr) << "action " << a.actionInd << " [" << i << "] camera";
            // Rooms are compared by pointer, so a marker in the room next door fails although it
            // stands in the house.
            for (const auto& m : f.indicatorItem)
                EXPECT_EQ(roomOf(m.indicatorPos), room)
                    << "action " << a.actionInd << " [" << i << "]: its marker is not in view";
        }
    }
}

}  // namespace story
