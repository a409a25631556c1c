// Runs the game in a virtual display and checks what the screenshot shows.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stb/stb_image.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "../support/TempDir.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"

// POSIX leaves this declaration to the program. runGame copies the list into the child's
// environment.
extern char** environ;

namespace {

// A decoded screenshot. Rows are stored top first but addressed from the bottom, so points from
// worldToScreenPoint can be used directly.
struct Picture {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;  // RGB, rows top first
    bool load(const std::string& file) {
        int n = 0;
        // The final 3 makes the decoder deliver RGB whatever the file holds, so px has exactly w *
        // h * 3 bytes.
        stbi_uc* p = stbi_load(file.c_str(), &w, &h, &n, 3);
        if (!p) return false;
        px.assign(p, p + static_cast<std::size_t>(w) * h * 3);
        stbi_image_free(p);
        return true;
    }
    // Screen points have their origin at the bottom left.
    const std::uint8_t* at(int x, int y) const {
        // Clamping lets a search window hang over the border: it reads edge pixels again instead
        // of memory outside. The picture must be loaded, with at least one pixel. For h = 576, y =
        // 0 is row 575.
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(h - 1 - y, 0, h - 1);
        return &px[(static_cast<std::size_t>(y) * w + x) * 3];
    }
    // The greenest pixel around a screen point (a few pixels of slack for rounding).
    std::array<int, 3> greenest(eng::Vec3 s, int r = 3) const {
        std::array<int, 3> best{0, 0, 0};
        // Below the lowest possible score of -255, so the first pixel is always taken.
        int score = -999;
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                const auto* p = at(static_cast<int>(s.x) + dx, static_cast<int>(s.y) + dy);
                // Green over the stronger of the other two, not plain green: white scores 0, while
                // (40, 220, 90) scores 130.
                const int sc = p[1] - std::max(p[0], p[2]);
                if (sc > score) {
                    score = sc;
                    best = {p[0], p[1], p[2]};
                }
            }
        return best;
    }
    // The upper bounds are exclusive. An empty rectangle gives 0, which fails the "brighter than"
    // checks.
    double meanBrightness(int x0, int y0, int x1, int y1) const {
        double sum = 0;
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const auto* p = at(x, y);
                sum += (p[0] + p[1] + p[2]) / 3.0;
                ++n;
            }
        return n ? sum / n : 0;
    }
    // Standard deviation of the pixel brightness: 0 for a flat picture, 127.5 for one half black
    // and half white. Needs a loaded picture, since it divides by the pixel count.
    double brightnessSpread() const {
        double sum = 0, sq = 0;
        const std::size_t n = px.size() / 3;
        for (std::size_t i = 0; i < n; ++i) {
            const double l = (px[i * 3] + px[i * 3 + 1] + px[i * 3 + 2]) / 3.0;
            sum += l;
            sq += l * l;
        }
        const double mean = sum / n;
        // Rounding can push the variance of a flat picture slightly below zero, and its square
        // root would be NaN.
        return std::sqrt(std::max(0.0, sq / n - mean * mean));
    }
};

// Runs the game under xvfb-run; another try covers two runs racing for a display number.
// Mesa gets a shader cache of its own: a stale shared one has been seen to hand back wrong
// programs, and this test is about our shaders.
int runGame(const std::vector<std::string>& gameArgs, const std::string& cacheDir,
            std::string& log) {
    // -a lets xvfb-run pick a free display number. The screen size must match the one in
    // expectedPlaces and checkPicture.
    std::vector<std::string> args = {"xvfb-run", "-a", "-s", "-screen 0 1024x576x24",
                                     GH_GAME_BINARY, "--offline"};
    args.insert(args.end(), gameArgs.begin(), gameArgs.end());
    int code = -1;
    for (int attempt = 0; attempt < 3; ++attempt) {
        test::TempDir out;
        const std::string logFile = (out.path() / "log.txt").string();
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        // The actions run in order, so stdout has to point at the log before stderr is made a copy
        // of it.
        posix_spawn_file_actions_adddup2(&fa, 1, 2);
        std::vector<char*> argv;
        // argv only points into args, which therefore must stay unchanged until the spawn is done.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env = {"MESA_SHADER_CACHE_DIR=" + cacheDir};
        // An inherited cache setting is dropped, so the child sees one value for the variable,
        // ours.
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("MESA_SHADER_CACHE_DIR=", 0) != 0) env.emplace_back(*e);
        // Collected only when env is complete: adding to it later could move the strings and leave
        // these pointers dangling.
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        pid_t pid = 0;
        // A failed start returns at once, as another attempt would not install the program.
        if (posix_spawnp(&pid, "xvfb-run", &fa, nullptr, argv.data(), envp.data()) != 0) {
            posix_spawn_file_actions_destroy(&fa);
            log = "xvfb-run could not be started (install xvfb: scripts/install-deps)";
            return -1;
        }
        posix_spawn_file_actions_destroy(&fa);
        int status = 0;
        waitpid(pid, &status, 0);
        // A child ended by a signal has no exit code and counts as -1.
        code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(logFile);
        log.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // Another attempt is made only if the run failed and the log lacks the game's own prefix.
        // With the prefix there, the game did start and its failure is the result. After three
        // attempts the last code and log are returned.
        if (code == 0 || log.find("grimhallow:") != std::string::npos) break;
    }
    return code;
}

// Where things of the test room land on a 1024x576 screen, from the same scene run headless.
struct Expected {
    // Screen points in pixels from the bottom left; z is the distance in front of the camera.
    eng::Vec3 orb;        // the emissive sphere on screen
    eng::Vec3 orbOnQuad;  // the sphere as the second camera shows it on the monitor
    eng::Vec3 quadMin, quadMax;
};

Expected expectedPlaces() {
    // A static initialiser runs once per process, so calling this function again does not register
    // the types twice.
    static const bool registered = [] {
        eng::Resources::registerDefaultLoaders();
        eng::registerRenderTypes();
        return true;
    }();
    (void)registered;
    // Projection depends on the aspect ratio, so the size is set before any point is projected.
    eng::Screen::set(1024, 576);
    eng::World w;
    w.addSystem<eng::NullRenderSystem>();
    Expected e{};
    // On failure all places stay zero. The caller detects this by orb.z, which is positive for an
    // orb in front of the camera.
    if (!w.requireSystem<eng::SceneManager>().loadNow("RenderTest")) return e;
    const eng::Camera* main = eng::Camera::main();
    const auto* view = eng::GameObject::find("ViewCamera")->getComponent<eng::Camera>();
    const eng::Transform& screen = eng::GameObject::find("Monitor/Screen")->transform();
    const eng::Vec3 orb = eng::GameObject::find("Orb")->transform().position();
    e.orb = main->worldToScreenPoint(orb);
    const eng::Vec3 uv = view->worldToViewportPoint(orb);
    // Viewport coordinates run from 0 to 1 and the quad's local ones from -0.5 to 0.5, so (0.75,
    // 0.5) becomes (0.25, 0) on the monitor.
    e.orbOnQuad = main->worldToScreenPoint(screen.transformPoint({uv.x - 0.5f, uv.y - 0.5f, 0}));
    // Minimum and maximum are taken per axis, since a turned monitor may put its local lower left
    // corner to the right on screen.
    e.quadMin = glm::min(main->worldToScreenPoint(screen.transformPoint({-0.5f, -0.5f, 0})),
                         main->worldToScreenPoint(screen.transformPoint({0.5f, 0.5f, 0})));
    e.quadMax = glm::max(main->worldToScreenPoint(screen.transformPoint({-0.5f, -0.5f, 0})),
                         main->worldToScreenPoint(screen.transformPoint({0.5f, 0.5f, 0})));
    // The settings are static and would outlive this world.
    eng::RenderSettings::reset();
    return e;
}

void checkPicture(const Picture& pic, const Expected& e) {
    // Checked first, because the expected places only hold for this size.
    ASSERT_EQ(pic.w, 1024);
    ASSERT_EQ(pic.h, 576);
    EXPECT_GT(pic.brightnessSpread(), 8.0) << "the picture is (nearly) blank";
    // The emissive orb glows green where the camera puts it.
    const auto orb = pic.greenest(e.orb);
    EXPECT_GT(orb[1], 200) << "orb at " << e.orb.x << "," << e.orb.y;
    // The margins over red and blue keep a merely bright spot from passing: white has green over
    // 200 but no lead.
    EXPECT_GT(orb[1], orb[0] + 80);
    EXPECT_GT(orb[1], orb[2] + 40);
    // The monitor shows the second camera's picture, not the clear colour, with the orb
    // where that camera sees it.
    const int inset = 6;
    // The inset of 6 pixels keeps the monitor's surroundings out of the average.
    EXPECT_GT(pic.meanBrightness(
                  static_cast<int>(e.quadMin.x) + inset, static_cast<int>(e.quadMin.y) + inset,
                  static_cast<int>(e.quadMax.x) - inset, static_cast<int>(e.quadMax.y) - inset),
              12.0);
    // The limits are looser than for the orb itself, 110 instead of 200, and the search window is
    // smaller, 5 by 5 pixels.
    const auto shown = pic.greenest(e.orbOnQuad, 2);
    EXPECT_GT(shown[1], 110) << "orb on the monitor at " << e.orbOnQuad.x << "," << e.orbOnQuad.y;
    EXPECT_GT(shown[1], shown[0] + 40)
        << e.orbOnQuad.x << "," << e.orbOnQuad.y << " quad " << e.quadMin.x << "," << e.quadMin.y
        << " " << e.quadMax.x << "," << e.quadMax.y;
    // The lit, textured floor is neither black nor flat.
    EXPECT_GT(pic.meanBrightness(300, 20, 700, 120), 12.0);
}

}  // namespace

TEST(Picture, TheTestRoomShowsItsLightsOrbAndMonitorInGlAndGles) {
    const Expected e = expectedPlaces();
    ASSERT_GT(e.orb.z, 0) << "the RenderTest scene did not load";
    test::TempDir dir;
    Picture pics[2];
    const char* modes[2] = {"gl", "gles"};
    for (int i = 0; i < 2; ++i) {
        const auto file = (dir.path() / (std::string(modes[i]) + ".png")).string();
        std::vector<std::string> args = {"--scene",    "RenderTest",       "--frames",
                                         "60",         "--screenshot",     file,
                                         "--data-dir", dir.path().string()};
        if (i == 1) args.push_back("--gles");
        std::string log;
        ASSERT_EQ(runGame(args, (dir.path() / "mesa-cache").string(), log), 0) << modes[i] << ":\n"
                                                                               << log;
        ASSERT_TRUE(pics[i].load(file)) << modes[i];
        // Both modes go through the same checks, so a failure needs the mode's name to tell them
        // apart.
        SCOPED_TRACE(modes[i]);
        checkPicture(pics[i], e);
    }
    // One shader source: both APIs draw the same picture.
    double diff = 0;
    for (std::size_t k = 0; k < pics[0].px.size(); ++k)
        diff += std::abs(static_cast<int>(pics[0].px[k]) - static_cast<int>(pics[1].px[k]));
    // Mean difference per colour channel, out of 255. An average tolerates a few pixels that
    // differ at edges, but not a change over the whole picture.
    EXPECT_LT(diff / static_cast<double>(pics[0].px.size()), 3.0);
}

namespace {

std::vector<std::filesystem::path> programFiles(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    // With the error code, a missing directory gives an empty list instead of an exception.
    for (const auto& e : std::filesystem::directory_iterator(dir / "programs", ec))
        if (e.path().extension() == ".bin") out.push_back(e.path());
    // Directory order is unspecified. Sorting makes two listings comparable.
    std::sort(out.begin(), out.end());
    return out;
}

int countLines(const std::string& log, const std::string& what) {
    int n = 0;
    // Counts occurrences rather than lines, and goes on one character after each match's start.
    for (std::size_t p = log.find(what); p != std::string::npos; p = log.find(what, p + 1)) ++n;
    return n;
}

}  // namespace

TEST(Picture, LinkedProgramsAreKeptBetweenRunsAndABadEntryIsBuiltAgainWithOneWarning) {
    test::TempDir dir;
    const std::string mesa = (dir.path() / "mesa-cache").string();
    // All runs share this data directory, which is what carries the programs from one run to the
    // next.
    const std::vector<std::string> args = {"--scene", "RenderTest", "--frames",
                                           "3",       "--data-dir", dir.path().string()};
    std::string log;
    ASSERT_EQ(runGame(args, mesa, log), 0) << log;
    const auto files = programFiles(dir.path());
    // Must stop the test on failure, since files[0] and files[1] are used below.
    ASSERT_GE(files.size(), 4u) << log;
    // runGame replaces the log, so each count below covers the latest run only.
    ASSERT_EQ(runGame(args, mesa, log), 0) << log;
    EXPECT_EQ(countLines(log, "program cache:"), 0) << log;

    // One entry with a flipped byte in its program, one whose format the driver does not know.
    auto edit = [](const std::filesystem::path& f, std::size_t at, char x) {
        // Opening for both reading and writing keeps the existing content; writing alone would
        // empty the file.
        std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
        io.seekg(static_cast<std::streamoff>(at));
        char c = 0;
        io.read(&c, 1);
        // The read moved the position on by one, and a stream needs a seek between reading and
        // writing.
        io.seekp(static_cast<std::streamoff>(at));
        // XOR with a nonzero value changes the byte whatever it was, which writing a fixed value
        // could not promise.
        c = static_cast<char>(c ^ x);
        io.write(&c, 1);
    };
    edit(files[0], std::filesystem::file_size(files[0]) - 1, 0x5a);
    edit(files[1], 8, 0x7f);  // the binary format
    // Bad entries must cost a warning each, not the run: the exit code is still 0.
    ASSERT_EQ(runGame(args, mesa, log), 0) << log;
    EXPECT_EQ(countLines(log, "program cache: damaged entry"), 1) << log;
    EXPECT_EQ(countLines(log, "program cache: stale entry"), 1) << log;
    // Both were built again and kept: the next run loads everything quietly.
    ASSERT_EQ(runGame(args, mesa, log), 0) << log;
    EXPECT_EQ(countLines(log, "program cache:"), 0) << log;
    // The same names as after the first run: rebuilt entries replace the bad ones and leave no
    // extra files behind.
    EXPECT_EQ(programFiles(dir.path()), files);
}
