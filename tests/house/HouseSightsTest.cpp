// Sights that follow the story: Kolya asleep in K10 until door 8 opens, then standing in his
// door; the mask over the K2 mantel until the mask is won. A save made before either existed
// shows them as its states say.

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "house/FromASave.h"

namespace {

enum : int { maskaRicarK2 = 9, kolyaK10 = 27 };
using SightsInTheHouse = house::FromASave;

}  // namespace

TEST_F(SightsInTheHouse, KolyaRisesWhenDoorEightOpensAndTheK2MaskGoesWithTheMaskWon) {
    load("houseCell");
    ASSERT_EQ(state(kolyaK10), 1);
    EXPECT_TRUE(shown("kolyaK10/asleep"));
    EXPECT_FALSE(shown("kolyaK10/standing"));
    EXPECT_TRUE(shown("maskaRicarK2/mask"));

    run("state doorStete8 2");
    seconds(0.2f);
    EXPECT_EQ(state(kolyaK10), 2);
    EXPECT_FALSE(shown("kolyaK10/asleep"));
    EXPECT_TRUE(shown("kolyaK10/standing"));

    run("state haveMaska 2");
    seconds(0.2f);
    EXPECT_EQ(state(maskaRicarK2), 2);
    EXPECT_FALSE(shown("maskaRicarK2/mask"));
    run("state haveMaska 1");  // nothing brings the mask back to its nail
    EXPECT_EQ(state(maskaRicarK2), 2);
}

TEST_F(SightsInTheHouse, ASaveFromBeforeThemShowsThemAsItsStatesSay) {
    load("houseK14");  // door 8 open and the mask owned, the two sights' own states unsaved
    EXPECT_EQ(state(kolyaK10), 2);
    EXPECT_TRUE(shown("kolyaK10/standing"));
    EXPECT_EQ(state(maskaRicarK2), 2);
    EXPECT_FALSE(shown("maskaRicarK2/mask"));
}

// Lida's fainter figures come where the house's reactions call them, and tell a dialogue only
// while it is hers to tell.
TEST_F(SightsInTheHouse, ASpiritAppearsWithItsCauseAndSpeaksOnlyWhileItsDialogueIsOpen) {
    enum : int { spirit6 = 178, spirit19 = 191 };
    load("houseCell");
    auto presence = [](const char* prop) {
        eng::GameObject* go = eng::GameObject::find(prop);
        auto* a = go ? go->getComponent<eng::Animator>() : nullptr;
        return a ? a->getInteger("intPar") : -1;
    };
    EXPECT_EQ(presence("spirit6K12_prop"), 1) << "not yet called";
    run("state doorStete8 2");
    seconds(0.2f);
    EXPECT_EQ(state(spirit6), 2);
    EXPECT_EQ(presence("spirit6K12_prop"), 2);
    EXPECT_FALSE(shown("spirit6K12")) << "dialogue 6 is not open: nothing to press";

    run("state devka6 2");
    ASSERT_TRUE(shown("spirit6K12"));
    run("touch spirit6K12 hand");
    seconds(1.0f);
    const auto io = run("ui");
    EXPECT_NE(std::find(io.lines.begin(), io.lines.end(), "panel SpiritDialogPanel"),
              io.lines.end());

    EXPECT_EQ(presence("spirit19K0_prop"), 1);
    run("state bezlikFinish1 2");
    seconds(0.2f);
    EXPECT_EQ(state(spirit19), 2);
    EXPECT_EQ(presence("spirit19K0_prop"), 2);
}

// The girl and the spirits look at the player as he comes to them, not at the wall behind.
TEST_F(SightsInTheHouse, TheGirlAndTheSpiritsFaceThePlayerAsHeComes) {
    load("houseCell");
    const struct {
        const char* figure;
        float fromX, fromZ;  // where the player comes from
    } cases[] = {
        {"devka1Zone0_prop", 3.3f, -6.4f},   // the hero waking on the floor
        {"devka2Zone0_prop", 4.0f, -0.45f},  // the first door
        {"devka5K1_prop", 25.0f, -3.0f},     // in from the fake wardrobe
        {"spirit6K12_prop", 24.3f, 32.7f},   // round the K12 shelves
        {"spirit15K17_prop", 22.0f, 20.0f},  // through door 24 from the cage room
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.figure);
        const eng::GameObject* go = eng::GameObject::find(c.figure);
        ASSERT_NE(go, nullptr);
        const eng::Transform& t = go->transform();
        const eng::Vec3 face = t.rotation() * eng::Vec3(0, 0, -1);  // the face is the model's -Z
        const eng::Vec3 to = eng::Vec3(c.fromX, 0, c.fromZ) - t.position();
        const float cosine =
            (face.x * to.x + face.z * to.z) / (std::hypot(face.x, face.z) * std::hypot(to.x, to.z));
        EXPECT_GT(cosine, 0.5f) << "more than 60 degrees away from him";
    }
}
