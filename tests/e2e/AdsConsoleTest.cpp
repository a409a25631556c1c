/*
 * Plays one headless run through an ad watched to its end, one closed early, one not ready and one
 * that fails, then checks the status lines printed between them.
 */
#include <gtest/gtest.h>

#include "e2e/Run.h"
#include "support/TempDir.h"

using test::runGame;

// The rewarded ad's branches as a player meets them, driven from the console.
TEST(AdsConsole, OnlyAnAdWatchedToItsEndPays) {
    test::TempDir d;
    // The ad is still showing after 0.9 s and has ended 9 s later.
    auto r = runGame({"--headless", "--scene", "Scene3", "--data-dir", d.path().string(), "--exec",
                      "frames 2; ads show; wait 0.9; ads; wait 9; ads; "
                      "ads close-early; ads show; wait 4; ads; "
                      "ads unready; ads show; ads fail; ads show; wait 1; ads; "
                      "remote load file:///etc/hostname; quit"});
    EXPECT_TRUE(r.has("ads mode ready init 1 showing 1 consent 1 rewards 0")) << r.out;
    EXPECT_TRUE(r.has("ads mode ready init 1 showing 0 consent 1 rewards 1")) << r.out;
    EXPECT_TRUE(r.has("ads mode close-early init 1 showing 0 consent 1 rewards 1")) << r.out;
    EXPECT_TRUE(r.has("ads mode fail init 1 showing 0 consent 1 rewards 1")) << r.out;
    EXPECT_TRUE(r.has("error: only http or https addresses")) << r.out;
    // The count is a running total, so a 2 anywhere would mean a second ad had paid.
    EXPECT_EQ(r.out.find("rewards 2"), std::string::npos) << r.out;
}
