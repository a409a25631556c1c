#pragma once

// The house (Scene2) rendered at 1024x576 on a private Xvfb's software renderer, continued from
// the walkthrough save: creatures beaten and keyed doors open, so every room can be stood in
// and shows all it can. Shared by the benchmarks that time rendered frames in the house.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameRig.h"
#include "engine/app/Modules.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/WindowFrontend.h"
#include "game/GameTypes.h"
#include "game/hero/HeroMoveController.h"
#include "game/interaction/LocationManager.h"
#include "game/locations/HouseSave.h"
#include "tests/support/PrivateXvfb.h"

namespace bench {

// A continued game standing in the waking room: control at once, no waking animation.
inline void seedContinuedGame(eng::Prefs& p) {
    p.setFloat("posHeroXspace0scene2", 3.3f);
    p.setFloat("posHeroYspace0scene2", 0.52f);
    p.setFloat("posHeroZspace0scene2", -6.4f);
}

class HouseWalkthroughRig {
  public:
    // `seed` adds preferences after the save's (extra states, a start position).
    explicit HouseWalkthroughRig(const std::string& tag,
                                 const std::function<void(eng::Prefs&)>& seed = {}) {
        registerTypesOnce();
        eng::Screen::set(1024, 576);
        dir_ = std::filesystem::temp_directory_path() /
               ("gh-bench-" + tag + "-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("MESA_SHADER_CACHE_DIR", (dir_ / "mesa").c_str(), 1);
        if (!xvfb_.start(error_)) return;
        eng::Prefs::instance().openFile(dir_ / "prefs.sqlite");
        prefsOpen_ = true;
        std::vector<std::string> keys;
        if (!gh::applyHouseSave(std::string(GH_CONTENT_DIR) + "/house/saves/walkthrough.txt", keys,
                                error_))
            return;
        seedContinuedGame(eng::Prefs::instance());
        if (seed) seed(eng::Prefs::instance());
        eng::AppOptions options;
        window_ = std::make_unique<eng::WindowFrontend>();
        if (!window_->open(options, error_)) return;
        world_ = std::make_unique<eng::World>();
        eng::addEngineSystems(*world_, options);
        if (!eng::SceneManager::instance().loadNow("Scene2")) {
            error_ = "Scene2 did not load";
            return;
        }
        for (int i = 0; i < 60; ++i) frame();
        hero_ = gh::HeroMoveController::current.get();
        if (!hero_) error_ = "no hero in Scene2";
    }

    ~HouseWalkthroughRig() {
        world_.reset();
        window_.reset();
        if (prefsOpen_) eng::Prefs::instance().close();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    HouseWalkthroughRig(const HouseWalkthroughRig&) = delete;
    HouseWalkthroughRig& operator=(const HouseWalkthroughRig&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    gh::HeroMoveController& hero() { return *hero_; }

    void frame() {
        window_->pumpEvents();
        world_->frame(1.0 / 60.0);
        window_->present();
    }

    static bool heroAlive() {
        const gh::LocationManager* lm = gh::LocationManager::Instance.get();
        return lm && lm->IsHeroAlive();
    }

  private:
    test::PrivateXvfb xvfb_;
    std::filesystem::path dir_;
    std::string error_;
    bool prefsOpen_ = false;
    std::unique_ptr<eng::WindowFrontend> window_;
    std::unique_ptr<eng::World> world_;
    gh::HeroMoveController* hero_ = nullptr;
};

}  // namespace bench
