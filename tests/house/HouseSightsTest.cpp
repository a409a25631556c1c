// Sights that follow the story: Kolya asleep in K10 until door 8 opens, then standing in his
// door; the mask over the K2 mantel until the mask is won. A save made before either existed
// shows them as its states say.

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
