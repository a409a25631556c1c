#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <memory>

#include "e2e/Run.h"
#include "engine/render/Texture.h"
#include "support/TempDir.h"

using test::runGame;

namespace {
std::vector<std::string> scene3(const test::TempDir& d, const std::string& exec) {
    return {"--headless", "--data-dir", d.path().string(), "--scene", "Scene3", "--exec", exec};
}
// The hero's position from the first "hero X Y Z ..." line after `from` (NAN when none).
std::array<float, 3> heroAt(const std::string& out, std::size_t from = 0) {
    std::array<float, 3> p{NAN, NAN, NAN};
    const auto at = out.find("hero ", from);
    if (at != std::string::npos)
        std::sscanf(out.c_str() + at, "hero %f %f %f", &p[0], &p[1], &p[2]);
    return p;
}
// New game, the waking over, the hero next to the glowing stone that gives item 3.
const char* kAtTheStone = "waitcontrol; tp -1.7 0.52 -0.3; frames 5; aim stoneSeriuy; frames 3; ";
}  // namespace

TEST(Hud, TheHeroTakesAnItemWithTheHandButtonAndPutsItInHisHand) {
    test::TempDir d;
    auto r = runGame(scene3(d, std::string(kAtTheStone) +
                                   "aimed; press hand; frames 2; press hand; frames 30; "
                                   "inventory; cell 0; hand; press close; frames 20; "
                                   "pref space1scene3cellState0; pref space1scene3itemAmount0; "
                                   "look 0 -60; frames 3; aimed; quit"));
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(r.has("aimed stoneSeriuy hand")) << r.out;
    EXPECT_TRUE(r.has("press hand")) << r.out;
    EXPECT_TRUE(r.has("cell 0 3 2")) << "two presses, one cell\n" << r.out;
    EXPECT_TRUE(r.has("hand 3 2")) << "the HUD's hand slot shows the item\n" << r.out;
    EXPECT_TRUE(r.has("pref space1scene3cellState0 = 3")) << r.out;
    EXPECT_TRUE(r.has("pref space1scene3itemAmount0 = 2")) << r.out;
    EXPECT_TRUE(r.has("aimed none none")) << "looking away leaves nothing to use\n" << r.out;

    // The next start continues the space: the inventory is drawn from the store. (The second
    // start of the game asks for a rating first; the back key puts that off.)
    auto again = runGame(scene3(d, "frames 30; back; frames 2; inventory; cell 0; hand; quit"));
    ASSERT_EQ(again.exitCode, 0) << again.out << again.err;
    EXPECT_TRUE(again.has("cell 0 3 2")) << again.out;
    EXPECT_TRUE(again.has("hand 3 2")) << again.out;
}

TEST(Hud, ReloadingThePlaySceneEmptiesTheHandAsTheHudShowsIt) {
    test::TempDir d;
    auto r = runGame(scene3(d,
                            "waitcontrol; inventory add 1; cell 0; hand; scene Scene3; frames 30; "
                            "echo reloaded; hand; inventory; cell 0; hand; quit"));
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::string after = r.out.substr(r.out.find("reloaded"));
    EXPECT_NE(after.find("hand 0 0"), std::string::npos) << r.out;
    EXPECT_NE(after.find("\nhand 0\n"), std::string::npos) << "the model agrees\n" << r.out;
    EXPECT_NE(after.find("hand 1 1"), std::string::npos) << "the press takes it into the hand\n"
                                                         << r.out;
}

TEST(Hud, TheJoystickWalksTheHeroAndLetsGo) {
    test::TempDir d;
    auto r = runGame(scene3(d, "waitcontrol; where; joystick 0 1 1; where; joystick; quit"));
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const auto before = heroAt(r.out);
    const auto after = heroAt(r.out, r.out.find("joystick hold"));
    EXPECT_GT(after[2] - before[2], 0.5f) << "a second of full stick forward\n" << r.out;
    EXPECT_NEAR(after[0], before[0], 0.1f) << r.out;
    EXPECT_TRUE(r.has("joystick 0.000 0.000")) << "released at the end\n" << r.out;
}

TEST(Hud, ButtonsThatAreNotShownCannotBePressed) {
    test::TempDir d;
    auto r = runGame(scene3(d, "waitcontrol; aimed; press heal; cell 12; joystick 1; quit"));
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.has("aimed none none")) << r.out;
    EXPECT_TRUE(r.has("error: the HUD shows no heal button (button none)")) << r.out;
    EXPECT_TRUE(r.has("error: no cell 12")) << r.out;
    EXPECT_TRUE(r.has("error: usage: joystick [X Y SECONDS]")) << r.out;
}

namespace {
// Runs the game windowed in a virtual display; false (with the log) when it could not run.
bool runInXvfb(const std::vector<std::string>& gameArgs, std::string& log) {
    std::vector<std::string> args = {"xvfb-run", "-a", "-s", "-screen 0 1024x576x24",
                                     GH_GAME_BINARY, "--offline"};
    args.insert(args.end(), gameArgs.begin(), gameArgs.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    test::TempDir out;
    const std::string logFile = (out.path() / "log.txt").string();
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    pid_t pid = 0;
    const bool started = posix_spawnp(&pid, "xvfb-run", &fa, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&fa);
    if (!started) {
        log = "xvfb-run could not be started (install xvfb: scripts/install-deps)";
        return false;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(logFile);
    log.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Mean brightness (0..255) of a box of screen pixels, origin bottom-left.
double brightness(const eng::Texture& t, int x0, int y0, int x1, int y1) {
    double sum = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const auto* p = &t.pixels()[(static_cast<std::size_t>(y) * t.width() + x) * 4];
            sum += (p[0] + p[1] + p[2]) / 3.0;
            ++n;
        }
    return n ? sum / n : 0;
}
}  // namespace

TEST(Hud, TheHudIsDrawnOverThePlayView) {
    test::TempDir d;
    const std::string file = (d.path() / "hud.png").string();
    std::string log;
    ASSERT_TRUE(runInXvfb({"--data-dir", d.path().string(), "--scene", "Scene3", "--exec",
                           std::string(kAtTheStone) + "frames 10; quit", "--screenshot", file},
                          log))
        << log;
    std::string error;
    auto shot = eng::Texture::fromFile(file, "hud", error);
    ASSERT_TRUE(shot) << error;
    ASSERT_EQ(shot->width(), 1024);
    ASSERT_EQ(shot->height(), 576);
    // Rows run bottom to top. The joystick's knob sits over its dark base, bottom left: seen,
    // but muted, so it does not outshine a dark scene.
    const double knob = brightness(*shot, 160, 150, 180, 170);
    EXPECT_GT(knob, 70) << "joystick knob";
    EXPECT_LT(knob, 150) << "joystick knob, not glaring";
    EXPECT_LT(brightness(*shot, 95, 150, 100, 170), knob - 30) << "joystick base";
    // The hand button right of the crosshair: a dark disc with a light hand on it.
    EXPECT_LT(brightness(*shot, 610, 270, 620, 290), 90) << "hand button disc";
    EXPECT_GT(brightness(*shot, 640, 270, 680, 290), 60) << "hand on the button";
    // The inventory button top right: light cells on a dark square.
    EXPECT_GT(brightness(*shot, 930, 486, 946, 502), 150) << "inventory button";
}

// Dark, yet readable: near the hero floor and wall are both seen, in the south of the yard (lit
// only by the gate's lantern and the moon) and in the workshop with its lamp off.
TEST(Hud, TheDarkestPlacesStillShowFloorAndWallApart) {
    struct Case {
        const char* where;
        const char* view;
    };
    const Case cases[] = {{"south yard", "tp 0 0.52 -2 180; look 0 15"},
                          {"unlit workshop", "tp 0 0.52 13 0; look 0 15"}};
    for (const Case& c : cases) {
        test::TempDir d;
        const std::string file = (d.path() / "dark.png").string();
        std::string log;
        ASSERT_TRUE(runInXvfb(
            {"--data-dir", d.path().string(), "--scene", "Scene3", "--exec",
             std::string("waitcontrol; ") + c.view + "; frames 20; quit", "--screenshot", file},
            log))
            << c.where << "\n"
            << log;
        std::string error;
        auto shot = eng::Texture::fromFile(file, "dark", error);
        ASSERT_TRUE(shot) << error;
        // Rows run bottom to top: the floor is the bottom band, the wall the upper middle one.
        const double floor = brightness(*shot, 300, 6, 700, 100);
        const double wall = brightness(*shot, 300, 380, 700, 470);
        EXPECT_GT(floor, 17) << c.where << ": the floor is lost in the dark";
        EXPECT_GT(wall, 13) << c.where << ": the wall is lost in the dark";
        EXPECT_LT(brightness(*shot, 0, 0, 1024, 576), 90) << c.where << ": not a dark place";
    }
}
