// The hearts of the east wing and what guards them, played in the running house from the east
// wing's save: each heart is taken where it lies and burns in the K26 fire, and the K26 hearts
// and zone 1's second passage key come only to a protected hand.

#include "house/FromASave.h"

namespace {

enum : int {
    heart4 = 105,
    heart5 = 109,
    heart6 = 110,
    heart7 = 119,
    dementor4 = 114,
    dementor5 = 115,
    kaminK26 = 166,
    slotK26_1 = 107,
    slotK26_2 = 108,
    spirit18 = 190,
};
enum : int { heart4Item = 12, heart5Item = 13, heart6Item = 14, heart7Item = 15 };

using GuardedInTheHouse = house::FromASave;

}  // namespace

TEST_F(GuardedInTheHouse, TheEastHeartsAreTakenWhereTheyLieAndBurnInTheK26Fire) {
    load("eastWing");
    run("touch heartK25 hand");
    seconds(0.5f);
    EXPECT_EQ(state(heart4), 2);
    EXPECT_FALSE(shown("heartK25/heart"));
    run("touch heartK28 hand");
    seconds(0.5f);
    EXPECT_EQ(state(heart7), 2);

    EXPECT_FALSE(shown("fireK26")) << "the fire is behind its shut doors";
    run("touch doorKaminK26_leafL hand");
    seconds(2.0f);
    EXPECT_EQ(state(kaminK26), 2);
    ASSERT_TRUE(shown("fireK26"));

    hold(heart4Item);
    run("touch fireK26 hand");
    seconds(0.5f);
    EXPECT_EQ(state(heart4), 3) << "the heart is ash";
    EXPECT_EQ(state(dementor4), 2) << "its dementor can now be frozen";
    EXPECT_FALSE(inv().isItemInInventory(heart4Item));
    EXPECT_TRUE(inv().isItemInInventory(heart7Item)) << "one heart a press";
}

TEST_F(GuardedInTheHouse, TheK26HeartsComeToTheRightCrystalsOrTheMantle) {
    load("eastWing");
    run("tp 106.5 0.52 62.2 0");  // before the altar
    const float before = energy();
    run("touch heart5K26 hand");
    EXPECT_TRUE(shown("DementorK26")) << "the hand reaches unprotected";
    seconds(1.5f);
    EXPECT_LT(energy(), before);
    EXPECT_EQ(state(heart5), 1);
    EXPECT_FALSE(inv().isItemInInventory(heart5Item));
    seconds(3.0f);
    EXPECT_FALSE(shown("DementorK26")) << "gone again after 4 s";

    run("state kristalSlot_K26_2 5");  // yellow in the second slot
    run("touch heart5K26 hand");
    seconds(0.5f);
    EXPECT_FALSE(shown("DementorK26"));
    EXPECT_EQ(state(heart5), 2);
    EXPECT_TRUE(inv().isItemInInventory(heart5Item));
    EXPECT_EQ(state(spirit18), 1) << "one of the two";

    run("state kristalSlot_K26_1 5");  // yellow where green belongs: not enough
    run("state haveMantiya 2");
    run("magic use mantiya");
    run("touch heart6K26 hand");
    seconds(0.5f);
    EXPECT_FALSE(shown("DementorK26")) << "the mantle protects";
    EXPECT_EQ(state(heart6), 2);
    EXPECT_EQ(state(spirit18), 3) << "both hearts taken";
}

TEST_F(GuardedInTheHouse, ThePassageKeyComesOnlyOnceTheK6DementorIsFrozen) {
    enum : int { dementor1K6 = 22, keyProhod2 = 228, keyItem = 32 };
    load("zone1");
    ASSERT_EQ(state(dementor1K6), 1);
    EXPECT_FALSE(shown("dementorKeyProhod2"));
    const float before = energy();
    run("touch keyProhod2Zone1 hand");
    EXPECT_TRUE(shown("dementorKeyProhod2")) << "its keeper comes for the hand";
    seconds(1.5f);
    EXPECT_LT(energy(), before);
    EXPECT_EQ(state(keyProhod2), 1);
    EXPECT_FALSE(inv().isItemInInventory(keyItem));
    seconds(4.0f);
    EXPECT_FALSE(shown("dementorKeyProhod2"));

    run("state dementor1_K6 3");
    run("touch keyProhod2Zone1 hand");
    seconds(0.5f);
    EXPECT_FALSE(shown("dementorKeyProhod2"));
    EXPECT_EQ(state(keyProhod2), 2);
    EXPECT_TRUE(inv().isItemInInventory(keyItem));
    EXPECT_FALSE(shown("keyProhod2Zone1")) << "taken from its plinth";
}
