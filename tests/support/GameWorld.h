#pragma once

#include "engine/app/Modules.h"
#include "engine/app/Options.h"
#include "engine/content/Resources.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "game/GameTypes.h"
#include "game/core/GameSettings.h"

namespace test {

// Every engine and game type, registered once per test program.
inline void registerAllTypes() {
    static const bool once = [] {
        eng::registerEngineTypes();
        gh::registerGameTypes();
        return true;
    }();
    (void)once;
}

// A fresh headless game in `world`: an empty store in memory, an English device, the reference
// screen, empty resource caches, `space` current, and the engine's systems as the game has them.
inline void startHeadlessGame(eng::World& world, int space) {
    eng::Prefs::instance().openMemory();
    eng::Platform::overrideSystemLanguage("English");
    eng::Platform::setBrowserEnabled(false);
    eng::Screen::set(1024, 576);
    eng::Resources::clearCache();
    gh::GameSettings::currGameSpace = space;
    eng::AppOptions o;
    o.headless = true;
    eng::addEngineSystems(world, o);
}

}  // namespace test
