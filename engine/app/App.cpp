/*
 * Turns a command line into a running game and an exit code. runMain answers help and version by
 * itself; otherwise App::run sets up paths, preferences and the frontend, builds the world, loads
 * the first scene and enters the loop. Each pass of the loop handles window events, then typed and
 * scripted commands, then runs and presents one world frame. A quit request, a signal, the
 * frontend or the frame limit ends it, and the screenshot, statistics and last save follow.
 */
#include "engine/app/App.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include "engine/app/Allocator.h"
#include "engine/app/Modules.h"
#include "engine/content/ContentPaths.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"

#ifndef GH_CONTENT_DIR
#define GH_CONTENT_DIR "content"
#endif
#ifndef GH_ASSET_DIR
#define GH_ASSET_DIR "assets"
#endif
#ifndef GH_VERSION
#define GH_VERSION "0.0.0"
#endif

namespace eng {

namespace {
// A volatile sig_atomic_t is a type that a signal handler may write; loop reads it at the start of
// each pass.
volatile std::sig_atomic_t stopRequested = 0;
// Little is allowed in a signal handler, so it only sets the flag. The pass in progress finishes
// and run goes on to its normal save.
void onStopSignal(int) {
    stopRequested = 1;
}
}  // namespace

App::App(AppOptions options, Hooks hooks)
    : options_(std::move(options)), hooks_(std::move(hooks)) {}

App::~App() {
    // The world goes before the store so that components may still save on their way out.
    world_.reset();
    // frontend_ is destroyed only after this body, so the world goes before it too.
    Prefs::instance().close();
}

// A handler that returns false without an error text makes the console print the usage line, so a
// bare `return false` stands for a malformed call. A handler that sets io.waitUntil holds back the
// commands behind it until the condition is true.
void App::registerBuiltinCommands() {
    Console& c = Console::instance();
    c.add("echo", "echo TEXT", [](const Console::Args& a, Console::Io& io) {
        std::string s;
        for (const auto& w : a) s += (s.empty() ? "" : " ") + w;
        io.print(s);
        return true;
    });
    c.add("quit", "quit", [this](const Console::Args&, Console::Io&) {
        requestQuit();
        return true;
    });
    c.add("frames", "frames N", [](const Console::Args& a, Console::Io& io) {
        int n;
        if (a.size() != 1 || !Console::parseInt(a[0], n) || n < 0) return false;
        // At frame 10, `frames 3` holds the next command until frame 13; `frames 0` is met at
        // once.
        const auto until = World::current().clock().frameCount + static_cast<unsigned>(n);
        io.waitUntil = [until] { return World::current().clock().frameCount >= until; };
        return true;
    });
    c.add("wait", "wait SECONDS", [](const Console::Args& a, Console::Io& io) {
        float s;
        if (a.size() != 1 || !Console::parseFloat(a[0], s) || s < 0) return false;
        const double until = World::current().clock().unscaledTime + s;
        // The slack lets a time that falls short by rounding alone count as reached, instead of
        // costing one more frame.
        io.waitUntil = [until] { return World::current().clock().unscaledTime >= until - 1e-9; };
        return true;
    });
    c.add("seed", "seed N", [](const Console::Args& a, Console::Io& io) {
        if (a.size() != 1) return false;
        try {
            std::size_t used = 0;
            const unsigned long long n = std::stoull(a[0], &used);
            // stoull stops at the first character it cannot use and wraps a negative number
            // around. So `12x` is refused because only 2 of its 3 characters were used, and `-1`
            // by its sign. Empty or too large text throws and ends in the usage line as well.
            if (used != a[0].size() || a[0][0] == '-') return false;
            Random::seed(n);
        } catch (const std::exception&) {
            return false;
        }
        io.print("seed " + a[0]);
        return true;
    });
    c.add("scene", "scene NAME", [](const Console::Args& a, Console::Io& io) {
        if (a.size() != 1) return false;
        if (!SceneManager::sceneExists(a[0])) return io.error("no scene \"" + a[0] + "\"");
        // Loaded between frames, so no component is in the middle of its update.
        if (!SceneManager::instance().loadNow(a[0]))
            return io.error("scene \"" + a[0] + "\" could not be loaded");
        io.print("scene " + a[0]);
        return true;
    });
    c.add("pref", "pref KEY [VALUE int|float|string]", [](const Console::Args& a, Console::Io& io) {
        Prefs& p = Prefs::instance();
        // One argument reads a key, three write it; two are refused because the type must be
        // named.
        if (a.size() == 1) {
            const PrefValue* v = p.find(a[0]);
            io.print(v ? "pref " + a[0] + " = " + Prefs::toText(*v) : "pref " + a[0] + " absent");
            return true;
        }
        if (a.size() != 3) return false;
        if (a[2] == "int") {
            int n;
            if (!Console::parseInt(a[1], n)) return io.error("\"" + a[1] + "\" is not an integer");
            p.setInt(a[0], n);
        } else if (a[2] == "float") {
            float f;
            if (!Console::parseFloat(a[1], f)) return io.error("\"" + a[1] + "\" is not a number");
            p.setFloat(a[0], f);
        } else if (a[2] == "string") {
            p.setString(a[0], a[1]);
        } else {
            return io.error("the type is int, float or string");
        }
        // Read back from the store, so the line shows the value held and not the text typed.
        io.print("pref " + a[0] + " = " + Prefs::toText(*p.find(a[0])));
        return true;
    });
    c.add("help", "help", [](const Console::Args&, Console::Io& io) {
        for (const auto& u : Console::instance().usage()) io.print(u);
        return true;
    });
}

// Returns 0 only if no console command failed and every change was saved. A failure at start-up
// prints its reason and returns 1; the destructor then still closes the store.
int App::run() {
    log::setup(options_.verbose);
    HttpClient::setOffline(options_.offline);
    ContentPaths::set(options_.contentDir.empty() ? GH_CONTENT_DIR : options_.contentDir,
                      options_.assetDir.empty() ? GH_ASSET_DIR : options_.assetDir);
    // Must come before the first use of dataDir, since the preferences and the program cache are
    // placed below it.
    if (!options_.dataDir.empty()) Platform::setDataDir(options_.dataDir);
    // Past a file-size limit a write fails like one on a full disk, instead of killing the game.
    std::signal(SIGXFSZ, SIG_IGN);
    Prefs::instance().openFile(Platform::dataDir() / "prefs.sqlite");

    registerEngineTypes();
    if (hooks_.registerTypes) hooks_.registerTypes();

    if (options_.headless) {
        Platform::setBrowserEnabled(false);
        frontend_ = std::make_unique<HeadlessFrontend>();
    } else {
        const char* x = std::getenv("DISPLAY");
        const char* wl = std::getenv("WAYLAND_DISPLAY");
        // An empty variable counts as unset, and either display system is enough.
        if ((!x || !*x) && (!wl || !*wl)) {
            std::fprintf(stderr,
                         "grimhallow: no display found; run headless with --headless, or in a "
                         "virtual display with: xvfb-run -s '-screen 0 1024x576x24' "
                         "./build/grimhallow\n");
            return 1;
        }
        frontend_ = makeWindowFrontend();
        if (!frontend_) {
            std::fprintf(stderr,
                         "grimhallow: this build has no window support; run with --headless\n");
            return 1;
        }
    }
    std::string err;
    if (!frontend_->open(options_, err)) {
        std::fprintf(stderr, "grimhallow: %s\n", err.c_str());
        return 1;
    }

    world_ = std::make_unique<World>();
    // Set before addEngineSystems, which is handed these options.
    options_.programCacheDir = (Platform::dataDir() / "programs").string();
    addEngineSystems(*world_, options_);
    registerBuiltinCommands();
    // After the built-in commands, so a game command of the same name replaces the built-in one.
    if (hooks_.registerCommands) hooks_.registerCommands(*this);

    const std::string scene = options_.scene.empty() ? hooks_.defaultScene : options_.scene;
    if (!SceneManager::instance().loadNow(scene)) {
        std::fprintf(stderr, "grimhallow: scene \"%s\" could not be started\n", scene.c_str());
        return 1;
    }
    if (hooks_.start) hooks_.start(*this);

    Console& console = Console::instance();
    // Nothing runs yet: console.pump does that inside the loop. The exec commands come first
    // because pump reads the script only once the queue is empty.
    if (!options_.exec.empty()) console.queue(options_.exec);
    if (!options_.script.empty()) console.queueScriptFile(options_.script);

    // Handled only around the loop. Outside it the default action applies, so an interrupt can
    // still end a slow start-up or exit.
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
    const bool ok = loop();
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);

    if (!options_.screenshot.empty()) {
        std::string e;
        if (!frontend_->screenshot(options_.screenshot, e)) {
            std::fprintf(stderr, "grimhallow: screenshot failed: %s\n", e.c_str());
            return 1;
        }
    }
    if (options_.stats) printStats();
    return ok && !console.failed() && saveAtExit() ? 0 : 1;
}

bool App::saveAtExit() {
    Prefs& prefs = Prefs::instance();
    prefs.commit();
    // Counted after the commit, so it holds just what the commit could not store.
    const std::size_t lost = prefs.unsavedCount();
    if (lost == 0) return true;
    std::fprintf(stderr, "grimhallow: %zu change%s of this run could not be saved\n", lost,
                 lost == 1 ? "" : "s");
    return false;
}

void App::readTerminal() {
    // A windowed game started from a terminal takes console commands typed there, one a line.
    if (!terminalOpen_) return;
    pollfd p{STDIN_FILENO, POLLIN, 0};
    // A timeout of 0 keeps this from holding up the frame. POLLHUP is accepted too, so that read
    // gets to see the end of the input. An unfinished line waits in terminalLine_ for its rest.
    while (poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLHUP))) {
        char buf[512];
        const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
        if (n <= 0) {
            // Not looked at again, as the end of input or the error would otherwise be met on
            // every pass.
            terminalOpen_ = false;
            return;
        }
        terminalLine_.append(buf, static_cast<std::size_t>(n));
        std::size_t nl;
        while ((nl = terminalLine_.find('\n')) != std::string::npos) {
            Console::instance().queue(terminalLine_.substr(0, nl));
            terminalLine_.erase(0, nl + 1);
        }
    }
}

bool App::loop() {
    Console& console = Console::instance();
    // Input that is redirected, or belongs to a headless run, is left unread.
    terminalOpen_ = !options_.headless && isatty(STDIN_FILENO);
    while (!quit_ && !stopRequested) {
        if (!frontend_->pumpEvents()) break;
        readTerminal();
        console.pump();
        // A quit command ends the run before another frame is drawn.
        if (quit_) break;
        // Tested after the pump, so commands that waited for the last frame still run. With a
        // limit of 2, the third pass pumps and then stops; a negative limit means none.
        if (options_.frames >= 0 && framesRun_ >= options_.frames) break;
        // Taken on paused passes too, where it is dropped.
        const double dt = frontend_->frameDelta();
        if (frontend_->paused()) {
            // A paused pass runs and counts no frame, but events and commands are still handled
            // about 50 times a second.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        const long faults0 = options_.stats ? minorFaults() : 0;
        const auto t0 = std::chrono::steady_clock::now();
        world_->frame(dt);
        frontend_->present();
        const auto t1 = std::chrono::steady_clock::now();
        if (options_.stats) {
            frameMs_.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            frameFaults_.push_back(minorFaults() - faults0);
        }
        ++framesRun_;
        const std::chrono::duration<double> minFrame(frontend_->minFrameSeconds());
        // Only the rest of the minimum is slept: 11 ms after a 5 ms frame when the minimum is 16
        // ms. The sleep is not part of the measured frame time.
        if (t1 - t0 < minFrame) std::this_thread::sleep_for(minFrame - (t1 - t0));
    }
    return true;
}

void App::printStats() {
    if (frameMs_.empty()) {
        std::printf("frame_ms median 0 p95 0\n");
        return;
    }
    auto v = frameMs_;
    std::sort(v.begin(), v.end());
    const double median = v[v.size() / 2];
    // With 10 frames the median is index 5, the upper of the two middle ones, and p95 is index 9,
    // cut down from 9.5.
    const double p95 = v[std::min(v.size() - 1, static_cast<std::size_t>(v.size() * 0.95))];
    std::printf("frame_ms median %.3f p95 %.3f\n", median, p95);
    // Pages the system had to hand the game again: what a trimmed heap costs every frame.
    auto f = frameFaults_;
    std::sort(f.begin(), f.end());
    std::printf("page_faults_per_frame median %ld\n", f[f.size() / 2]);
}

// The count covers the whole process since it started, so loop takes the difference across a
// frame.
long App::minorFaults() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

// A bad command line gives 2, which a caller can tell from the 1 of a failed run.
int runMain(int argc, const char* const* argv, App::Hooks hooks) {
    tuneAllocatorForFrames();
    std::string error;
    auto options = parseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "grimhallow: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("grimhallow %s\n", GH_VERSION);
        return 0;
    }
    App app(std::move(*options), std::move(hooks));
    return app.run();
}

}  // namespace eng
