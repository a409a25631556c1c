/*
 * Runs the built game as a separate process on a small scene written for the test, then reads the
 * poses it prints. This covers the way from scene file to physics and console in one go, which the
 * in-process tests do not.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

// The game itself, headless: a scene file with bodies, colliders and an agent, driven through
// the console.
TEST(PhysicsInTheGame, BodiesFallAndAgentsStandOnTheFloor) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("gh_phys_e2e_" + std::to_string(::getpid()));
    fs::create_directories(dir / "content" / "scenes");
    // The ball's "hero" layer is named in this file, so the scene needs it beside it.
    fs::copy_file(fs::path(GH_CONTENT_DIR) / "layers.json", dir / "content" / "layers.json");
    std::ofstream(dir / "content" / "scenes" / "PhysE2E.json") << R"({
      "objects": [
        {"name": "floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]},
        {"name": "ball", "layer": "hero", "position": [0, 4, 0], "components": [
          {"type": "SphereCollider", "radius": 0.5}, {"type": "Rigidbody", "mass": 2}]},
        {"name": "walker", "position": [3, 1, 3], "components": [{"type": "NavMeshAgent"}]}
      ]})";
    // The single quotes hand the whole console script over as one argument; without them the shell
    // would split it at the semicolons. Error output is merged in, so a failing check shows it
    // too.
    const std::string cmd =
        std::string(GH_GAME_BINARY) + " --headless --offline --content " + (dir / "content").string() +
        " --data-dir " + (dir / "data").string() +
        " --scene PhysE2E --exec 'frames 120; pose ball; pose walker; quit' 2>&1";
    // pclose is the deleter, so the pipe is closed and the process collected on every way out of
    // the test.
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
    ASSERT_TRUE(p);
    std::string out;
    char buf[512];
    while (fgets(buf, sizeof buf, p.get())) out += buf;
    // The floor's top is at -0.5 + 1/2 = 0, so the ball of radius 0.5 rests with its centre at
    // 0.5.
    EXPECT_NE(out.find("pose ball 0.000 0.500 0.000"), std::string::npos) << out;
    // Started at height 1 and without a Rigidbody, the walker has to end at floor level, 0, with x
    // and z unchanged.
    EXPECT_NE(out.find("pose walker 3.000 0.000 3.000"), std::string::npos) << out;
    fs::remove_all(dir);
}
