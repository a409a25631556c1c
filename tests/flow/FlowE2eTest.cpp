// The scene flow as a player meets it, through real starts of the game.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "e2e/Run.h"
#include "engine/prefs/Prefs.h"
#include "support/TempDir.h"

namespace {

using test::runGame;

// No --scene is passed, so the run begins in the main menu. Runs given the same `d` share one
// save, which is how the tests below play several starts in a row.
std::vector<std::string> menu(const test::TempDir& d, const std::string& script) {
    return {"--headless", "--data-dir", d.path().string(), "--exec", script};
}

// LC_ALL and LC_MESSAGES outrank LANG in the POSIX order and count as unset when empty. Clearing
// them keeps the language of the machine running the tests out of the result.
std::vector<std::string> english() {
    return {"LC_ALL=", "LC_MESSAGES=", "LANG=en_GB.UTF-8"};
}

// Every saved value of a finished run, as text.
std::map<std::string, std::string> savedValues(const test::TempDir& d) {
    // This opens the game's own store inside the test process, through the one shared Prefs
    // instance. Call it only after the run has finished, and keep the close: the next game start
    // and the next call use the same file.
    eng::Prefs& p = eng::Prefs::instance();
    p.openFile(d.path() / "prefs.sqlite");
    std::map<std::string, std::string> out;
    for (const auto& k : p.keys()) out[k] = eng::Prefs::toText(*p.find(k));
    p.close();
    return out;
}

TEST(SceneFlow, ANewPlayerStartsInTheMenuAndPlayStartsTheHouseAsANewGame) {
    test::TempDir d;
    auto r = runGame(menu(d,
                          "wait 0.5; scene; ui; click PlayBtn0; wait 4; loading; frames 1; "
                          "loading; waitscene Scene2; scene; wait 0.55; "
                          "loading; wait 0.1; loading; pref FIRST_START_GAME_KEY_NEW; quit"),
                     english());
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(r.has("scene sceneMain")) << r.out;
    EXPECT_TRUE(r.has("button PlayBtn0 \"Play\"")) << r.out;
    // Searched as a bare name rather than with has, so the button is found whatever its label
    // says.
    EXPECT_EQ(r.out.find("NewGameBtn0"), std::string::npos) << "never started: no new game\n"
                                                            << r.out;
    EXPECT_TRUE(r.has("loading 0 %")) << r.out;
    EXPECT_TRUE(r.has("scene Scene2")) << r.out;
    // 0.55 s after the scene came the loading screen still shows; at 0.65 s it is gone.
    const auto active = r.out.find("scene Scene2");
    // Both searches begin at the scene's line, so a loading report printed earlier, while the menu
    // was still up, cannot satisfy them.
    EXPECT_NE(r.out.find("loading 90 %", active), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("loading hidden", active), std::string::npos) << r.out;
    EXPECT_TRUE(r.has("pref FIRST_START_GAME_KEY_NEW = 1")) << r.out;

    // The same data directory makes this a second start. Only the space behind PlayBtn0 was
    // played, so only that one may offer a new game.
    auto again = runGame(menu(d, "wait 0.5; ui; quit"), english());
    EXPECT_TRUE(again.has("button NewGameBtn0 \"New game\"")) << again.out;
    EXPECT_EQ(again.out.find("NewGameBtn1"), std::string::npos) << again.out;
}

TEST(SceneFlow, SceneStartsAnotherSceneInsteadOfTheMainMenuAsTheHelpSays) {
    test::TempDir d;
    // The match includes the column spacing, so realigning the help text breaks this check even
    // when the wording stays.
    EXPECT_NE(runGame({"--help"})
                  .out.find("--scene NAME          start this scene instead of the main menu"),
              std::string::npos);
    auto r = runGame({"--headless", "--data-dir", d.path().string(), "--scene", "Scene2", "--exec",
                      "scene; quit"});
    EXPECT_TRUE(r.has("scene Scene2")) << r.out << r.err;
}

TEST(SceneFlow, NoLeavesEverySavedValueAndYesWipesOnlyThatSpace) {
    test::TempDir d;
    // Puts different progress into the two spaces and marks both as started, so that both New game
    // buttons are there to click. mayAskKey 0 keeps the rating prompt away, which would otherwise
    // come up on the next start, the second one.
    runGame(menu(d,
                 "space 0; state 10 3; space 1; state 2 2; pref FIRST_START_GAME_KEY_NEW 1 int; "
                 "pref FIRST_START_GAME_KEY_SPACE_1 1 int; pref mayAskKey 0 int; quit"),
            english());
    auto before = savedValues(d);
    auto no = runGame(menu(d,
                           "wait 0.5; click NewGameBtn0; wait 0.4; ui; click NewGameNoBtn; "
                           "wait 0.5; quit"),
                      english());
    ASSERT_EQ(no.exitCode, 0) << no.out << no.err;
    EXPECT_TRUE(no.has("panel NewGameConfirm")) << no.out;
    auto after = savedValues(d);
    // The start itself is counted, and whether the remote settings could be fetched is noted
    // (here they cannot, at a time of the network's choosing); nothing else may change.
    for (const char* startKeys :
         {"startGameCounterKey", "serverDataFailedUrl", "serverDataFailedAt"}) {
        before.erase(startKeys);
        after.erase(startKeys);
    }
    // Comparing whole maps catches added and lost keys as well as changed values.
    EXPECT_EQ(before, after);

    // Runs on the save that "No" left untouched and wipes the other space, 1. The 3 stored in
    // space 0 by the first run must survive.
    auto yes =
        runGame(menu(d,
                     "wait 0.5; click NewGameBtn1; wait 0.4; click NewGameYesBtn; "
                     "wait 0.5; pref haveMaskaspace1scene3; pref haveMaskaspace0scene2; quit"),
                english());
    ASSERT_EQ(yes.exitCode, 0) << yes.out << yes.err;
    EXPECT_TRUE(yes.has("pref haveMaskaspace1scene3 absent")) << yes.out;
    EXPECT_TRUE(yes.has("pref haveMaskaspace0scene2 = 3")) << yes.out;
}

TEST(SceneFlow, TheRatePromptComesOnTheSecondStartAndEveryOtherOneUntilTheAnswerIsNever) {
    test::TempDir d;
    auto start = [&](const std::string& extra = "") {
        // `extra` runs after ui, so the listing shows the prompt as it was before any click on it.
        return runGame(menu(d, "wait 0.5; ui; " + extra + "quit"), english());
    };
    // Indexed from zero: starts 2 and 4 ask. The fourth is answered with "never", which stores
    // mayAskKey = 0.
    const bool expected[] = {false, true, false, true};
    for (int i = 0; i < 4; ++i) {
        auto r = start(i == 3 ? "click DontAskAgainBtn; wait 0.2; pref mayAskKey; " : "");
        EXPECT_EQ(r.has("panel PanelRate"), expected[i]) << "start " << i + 1 << "\n" << r.out;
        if (i == 3) {
            EXPECT_TRUE(r.has("pref mayAskKey = 0")) << r.out;
        }
    }
    // Start 6 would be the next one due, so going on to start 7 shows that the answer holds.
    for (int i = 4; i < 7; ++i) EXPECT_FALSE(start().has("panel PanelRate")) << "start " << i + 1;
}

TEST(SceneFlow, ACLocaleIsNoLanguageSoALaterRealOneIsStillPickedUp) {
    test::TempDir d;
    auto c =
        runGame(menu(d, "pref CURR_LANG_KEY; lang; quit"), {"LC_ALL=", "LC_MESSAGES=", "LANG=C"});
    // The game falls back to language 1 here but must not save it. A stored value would look like
    // a choice and keep the German start below from picking up its locale.
    EXPECT_TRUE(c.has("pref CURR_LANG_KEY absent")) << c.out;
    EXPECT_TRUE(c.has("lang 1")) << c.out;
    auto de = runGame(menu(d, "pref CURR_LANG_KEY; wait 0.5; ui; quit"),
                      {"LC_ALL=", "LC_MESSAGES=", "LANG=de_DE.UTF-8"});
    EXPECT_TRUE(de.has("pref CURR_LANG_KEY = 2")) << de.out;
    EXPECT_TRUE(de.has("button PlayBtn0 \"Spielen\"")) << de.out;
}

// Every button of the menus does something a player sees.
TEST(SceneFlow, TheMenusButtonsEachShowWhatTheySay) {
    test::TempDir d;
    // One run lists the interface several times, and has searches all of its output. That is why
    // the English and the German label of the same button can both be expected below.
    auto r =
        runGame(menu(d,
                     "pref mayAskKey 0 int; wait 0.5; click SettingsBtn; wait 0.5; ui; "
                     "click LangTabBtn; wait 0.1; click Lang2; wait 0.1; ui; click SoundTabBtn; "
                     "click SoundSwitchBtn; wait 0.1; ui; click ConfigCloseBtn; wait 0.8; "
                     "pref CURR_LANG_KEY; pref alphaHudKey; click InfoBtn; wait 0.5; ui; "
                     "click InfoCloseBtn; wait 1.2; click MoreGamesBtn; wait 0.1; ui; quit"),
                english());
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(r.has("panel MenuConfig")) << r.out;
    EXPECT_TRUE(r.has("button LangTabBtn \"Language\"")) << r.out;
    // The language changes at once, in the menu behind as in the settings.
    EXPECT_TRUE(r.has("button LangTabBtn \"Sprache\"")) << r.out;
    EXPECT_TRUE(r.has("button PlayBtn0 \"Spielen\"")) << r.out;
    // The label is German because the language was switched before the sound was.
    EXPECT_TRUE(r.has("button SoundSwitchBtn \"Aus\"")) << "the switch shows the sound off\n"
                                                        << r.out;
    EXPECT_TRUE(r.has("pref CURR_LANG_KEY = 2")) << r.out;
    // The script reads this key only after ConfigCloseBtn and a wait.
    EXPECT_TRUE(r.has("pref alphaHudKey = 1")) << "saved when the menu closes\n" << r.out;
    EXPECT_TRUE(r.has("panel MenuInfo")) << r.out;
    EXPECT_NE(r.err.find("open URL https://"), std::string::npos) << r.err;
    // Back in the menu with nothing over it.
    const auto last = r.out.rfind("panel ");
    // Takes the last panel line of the final listing and cuts it at its line end, so a panel named
    // after MenuCanvas would fail the check.
    EXPECT_EQ(r.out.substr(last, r.out.find('\n', last) - last), "panel MenuCanvas") << r.out;
}

TEST(SceneFlow, TheBackKeyAsksBeforeLeavingTheGameAndNoPlaysOn) {
    test::TempDir d;
    // The back key is used in three situations: in play it asks, over the settings it closes them,
    // and then in play it asks again. The first question is answered with No, the last with Yes.
    auto r = runGame(
        {"--headless", "--data-dir", d.path().string(), "--scene", "Scene3", "--exec",
         "waitcontrol; back; wait 0.5; ui; click ExitNoBtn; wait 0.7; ui; scene; "
         "press inventory; wait 0.5; click ConfigBtn; wait 0.5; ui; back; wait 0.8; "
         "back; wait 0.5; click ExitYesBtn; wait 1; scene; click PlayBtn1; wait 4.5; scene; quit"},
        english());
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const auto asked = r.out.find("panel AreYouSureGoToMenu");
    ASSERT_NE(asked, std::string::npos) << r.out;
    const auto answered = r.out.find("click ExitNoBtn");
    // The search may run to the end of the output: the second question is answered without a ui
    // listing in between, so it never prints this panel line.
    EXPECT_EQ(r.out.find("panel AreYouSureGoToMenu", answered), std::string::npos) << r.out;
    EXPECT_TRUE(r.has("scene Scene3")) << r.out;
    EXPECT_TRUE(r.has("panel MenuConfig")) << "the inventory's settings button\n" << r.out;
    const auto inMenu = r.out.find("scene sceneMain");
    ASSERT_NE(inMenu, std::string::npos) << "Yes leaves for the menu\n" << r.out;
    // Only a Scene3 line after the menu's counts, since the scene was already reported before
    // leaving.
    EXPECT_NE(r.out.find("scene Scene3", inMenu), std::string::npos) << "and the menu plays again\n"
                                                                     << r.out;
}

}  // namespace
